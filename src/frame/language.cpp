#include "frame/language.h"

void runLanguageSelection() {}
void drawLanguageScreen() {}
