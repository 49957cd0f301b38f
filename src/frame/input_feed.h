#pragma once
// Input handed to Allegro's own state as if the player had given it, for the scripted players of
// the tests: the menus and the mouse helpers then read it where they read the real devices. The
// game screen's logic takes its input as a TickInput instead (screens/game_screen.h); the
// pointer's position is set with setGameMouseVariables (frame/mouse.h).

// The buttons held down, as mouse_b: bit 0 the left button, bit 1 the right one.
void feedMouseButtons(int buttons);
// Whether the key with scancode `scancode` (KEY_ESC, KEY_2, ...) is held down.
void feedKeyHeld(int scancode, bool held);
