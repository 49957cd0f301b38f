#include "frame/input_method.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

namespace {

// No input method server goes by this name, so XOpenIM opens none, and Allegro's driver reads
// the keys with XLookupString, as wherever Xlib has no input method. An @im of the player's
// XMODIFIERS comes after the game's and does not count (Allegro never read it).
constexpr char NO_INPUT_METHOD[] = "@im=zarnok-none";

} // namespace

bool ownComposeFile(const char* composeFileVariable, const char* home) {
    if (composeFileVariable && *composeFileVariable) return true;
    if (!home || !*home) return false;
    char path[4096];
    const int n = std::snprintf(path, sizeof path, "%s/.XCompose", home);
    return n > 0 && n < static_cast<int>(sizeof path) && access(path, F_OK) == 0;
}

void chooseInputMethod() {
    if (ownComposeFile(std::getenv("XCOMPOSEFILE"), std::getenv("HOME"))) return;
    // Xlib keeps the modifiers with the locale they were set in, and the driver sets the
    // player's (setlocale(LC_ALL, "")) before it opens the method: set in that one.
    std::setlocale(LC_CTYPE, "");
    XSetLocaleModifiers(NO_INPUT_METHOD);
}
