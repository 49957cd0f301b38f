#pragma once
#include "scores/topten.h"

extern char nameEntryBuffer[TOPTEN_NAME_LENGTH + 1];
extern int entryPosition;

void showTopTen();
void drawTopTenScreen();
void enterTopTen();
void drawNameEntryScreen();
void drawNameEntryField();
// The name entry drawn whole: the screen, then the field.
void repaintNameEntry();
