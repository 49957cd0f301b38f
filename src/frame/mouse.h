#pragma once
// The pointer as the game sees it: in the 640x480 game picture's coordinates at every window
// scale. Allegro keeps the pointer in the window's pixels; only this file converts.
struct BITMAP;

// The pointer position in game coordinates.
int gameMouseX();
int gameMouseY();
// Keeps the pointer inside the game rectangle (x1, y1)-(x2, y2), bounds included.
void setGameMouseRange(int x1, int y1, int x2, int y2);
// Moves the pointer to game position (x, y).
void placeGameMouse(int x, int y);
// Sets the pointer's position variables to game position (x, y) without moving the real
// pointer: how recorded input is fed to the game.
void setGameMouseVariables(int x, int y);

// The pointer sprite and its focus in game pixels. Allegro, which draws the menus' pointer on
// the window, is given a copy made at the window's scale (made once per sprite).
void useGamePointer(BITMAP* sprite, int focus);
// After a change of the display: the pointer sprite, the range last set and the pointer at game
// position (x, y), all at the new scale and place of the picture.
void reapplyGamePointer(int x, int y);
// The sprite and focus given to Allegro, at the window's scale.
BITMAP* windowPointerSprite();
int windowPointerFocus();
// The sprite and focus at game size, as the renderer draws the game screen's crosshair.
BITMAP* gamePointerSprite();
int gamePointerFocus();

// Whether a button of `mask` is down (1 the left button, 2 the right one).
bool mouseButtonDown(int mask);
// Whether the pointer lies in the rectangle (x1, y1)-(x2, y2), bounds included.
bool mouseInside(int x1, int y1, int x2, int y2);
// Returns after a full press and release of the left button.
void waitForClick();

// One pass of a screen's waiting loop, run by every such loop: with pacing, the wait for the
// next input (frame/pacing.h); the display switch's repaint; then inputPollHook when one is set.
// The game never sets the hook; the unit tests use it to act as the player between two passes.
void screenLoopPass();
extern void (*inputPollHook)();
