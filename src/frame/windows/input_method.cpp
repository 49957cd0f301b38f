#include "frame/input_method.h"

// Allegro's Windows keyboard driver takes keys from DirectInput and characters from the
// window's messages: there is no input method to choose.

bool ownComposeFile(const char*, const char*) {
    return false;
}

void chooseInputMethod() {}
