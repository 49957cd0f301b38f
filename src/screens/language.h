#pragma once

void runLanguageSelection();
void drawLanguageScreen();
