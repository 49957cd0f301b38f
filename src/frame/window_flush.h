#pragma once
// The window system may hold drawing in its queue until some later moment (Allegro's X11
// driver sends it from its own thread about every 10 ms), which the player sees as a pointer
// that lags behind the hand. Sends what was drawn on the window to the display now; does
// nothing without a window.
void flushWindow();
