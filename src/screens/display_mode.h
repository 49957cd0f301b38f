#pragma once
// Alt+Enter (and F11) switches between the window and fullscreen on any screen: the current
// screen is painted again in the other mode, the palette and the pointer's place kept, a game
// going on where it was. The mode chosen holds for the rest of the run.

// One look at the keys, from the display switch's pass of every loop: switches on a new press.
// True when the display changed (the caller repaints the current screen).
bool serviceDisplayMode();
