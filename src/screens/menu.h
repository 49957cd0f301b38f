#pragma once
#include "frame/settings.h" // the settings the menu changes

extern int menuHover;
extern bool menuNeedsRedraw;

void runMainMenu();
void drawMainMenu();
void drawMenuItems();
// The menu drawn whole: the page, then the items.
void repaintMainMenu();
void updateMenuHover();

// The item under mouse y: 1..7, or -1 above the first item.
int menuItemAt(int y);
