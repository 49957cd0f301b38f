#pragma once

// Player settings, alive for the whole run.
extern int menuHover;
extern bool menuNeedsRedraw;
extern bool musicOn;
extern bool swapStereo;
extern bool debugMode;
extern bool jokeMode;

void runMainMenu();
void drawMainMenu();
void drawMenuItems();
void updateMenuHover();

// The item under mouse y: 1..7, or -1 above the first item.
int menuItemAt(int y);
