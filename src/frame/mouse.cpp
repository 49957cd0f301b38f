#include "frame/mouse.h"

bool mouseButtonDown(int) { return false; }
bool mouseInside(int, int, int, int) { return false; }
void waitForClick() {}
