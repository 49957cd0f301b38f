#pragma once

bool mouseButtonDown(int mask);
bool mouseInside(int x1, int y1, int x2, int y2);
void waitForClick();
