#pragma once
// Where the 640x480 game picture stands in the window: every game pixel becomes a scale x scale
// block, the picture's top left corner at (x, y). A window is exactly the scaled picture; a
// fullscreen display keeps its own resolution and shows the picture centred in black.

struct PictureFit {
    int scale = 1;
    int x = 0, y = 0;
};

// Scale 1 at (0, 0) until the graphics mode is set.
extern PictureFit pictureFit;

constexpr int GAME_W = 640;
constexpr int GAME_H = 480;
constexpr int MOST_SCALE = 8;

// The largest scale (at least 1) at which the picture fits in w x h.
int largestScaleWithin(int w, int h);

// The default window scale on a desktop of w x h: the largest that leaves room for the desktop's
// panels and the window's title bar.
int defaultWindowScale(int desktopW, int desktopH);

// The window scale for a scale asked for (0: none) on a desktop of w x h: the default when none
// was asked, the asked one when the desktop can show it, the largest it can show otherwise.
int windowScaleFor(int asked, int desktopW, int desktopH);

// The picture at `scale` centred on a screen of w x h (at (0, 0) when it does not fit).
PictureFit centredFit(int screenW, int screenH, int scale);
