/*
 * Declares the debug overlay, drawn into backbuffer, and the screenshot call.
 */
#pragma once

void drawDebugOverlay();
void writeScreenshot();
