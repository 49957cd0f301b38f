#include "screens/switching.h"

int currentScreen = SCREEN_LANGUAGE;
std::atomic<bool> switchedOut{false};

void onSwitchOut() {}
void onSwitchIn() {}
