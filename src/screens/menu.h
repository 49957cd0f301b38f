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
