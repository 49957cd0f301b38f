#pragma once
// How the game's window meets the desktop beyond what Allegro does: its class, which the desktop
// entry's StartupWMClass names so that a taskbar matches the two, the icon for the taskbar and
// Alt+Tab, and the pointer kept inside the window while a game runs. Defined per platform.
#include <cstdint>

// The window class, as packaging/zarnok.desktop's StartupWMClass gives it.
constexpr const char* WINDOW_CLASS = "Zarnok";
constexpr const char* WINDOW_INSTANCE = "zarnok";

// The sizes of the icon the window carries, smallest first.
constexpr int WINDOW_ICON_SIZES[] = {16, 32, 48, 64};

// Gives the window the class and the icon (size x size pictures, one per WINDOW_ICON_SIZES, each
// 0xAARRGGBB row by row). Call after each change of the graphics mode.
void dressDesktopWindow(const uint32_t* const* icons);

// Keeps the pointer inside the window (true) or lets it go (false); asking twice for the same
// does nothing. Fullscreen needs no confining: there it always lets go.
void confinePointer(bool on);
// Whether the pointer is confined now.
bool pointerConfined();
