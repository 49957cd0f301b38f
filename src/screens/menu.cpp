#include "screens/menu.h"

int menuHover = 1;
bool menuNeedsRedraw = true;
bool musicOn = true;
bool swapStereo = false;
bool debugMode = false;
bool jokeMode = false;

void runMainMenu() {}
void drawMainMenu() {}
void drawMenuItems() {}
void updateMenuHover() {}
