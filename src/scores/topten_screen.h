#pragma once
#include "scores/name_entry.h" // the name the entry screen shows as it is typed
#include "scores/topten.h"

extern int entryPosition;

void showTopTen();
void drawTopTenScreen();
void enterTopTen();
void drawNameEntryScreen();
void drawNameEntryField();
// The name entry drawn whole: the screen, then the field.
void repaintNameEntry();
// Handles the waiting key, if any: applies it, drops keys typed ahead, repaints the name band.
// Returns true when the key was Enter.
bool pollNameEntryKey();
