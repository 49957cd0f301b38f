#pragma once
// Allegro's X11 keyboard driver opens an input method for the characters typed, and the one
// Xlib opens locally first reads the locale's whole table of compose sequences (for a UTF-8
// locale about a third of the game's start-up). The game reads only plain keys (digits,
// letters, space, Enter, Backspace, Escape), which come the same without it, and the system's
// tables compose none of them; a player's own compose file might.

// Whether the player has a compose file of their own: XCOMPOSEFILE names one, or `home` (the
// HOME folder, may be null) holds a .XCompose, the places Xlib looks first.
bool ownComposeFile(const char* composeFileVariable, const char* home);

// Before install_keyboard: unless the player has a compose file of their own, tells the window
// system to open no input method for the game. Does nothing where keys come another way.
void chooseInputMethod();
