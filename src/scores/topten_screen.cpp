#include "scores/topten_screen.h"

char nameEntryBuffer[TOPTEN_NAME_LENGTH + 1];
int entryPosition = 0;

void showTopTen() {}
void drawTopTenScreen() {}
void enterTopTen() {}
void drawNameEntryScreen() {}
void drawNameEntryField() {}
