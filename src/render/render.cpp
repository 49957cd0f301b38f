#include "render/render.h"
#include "render/debug_overlay.h"
#include "render/hud.h"

bool fullRedrawRequested = false;

void renderFrame() {}
void drawHud() {}
void drawDebugOverlay() {}
void writeScreenshot() {}
