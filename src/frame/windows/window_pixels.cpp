#include "frame/window_pixels.h"

#include <allegro.h>

// A Windows window's pixels are the display driver's: only Allegro's own routines draw there.
bool windowRowsWritable() {
    return screen && is_memory_bitmap(screen);
}

void windowRowsWritten(int, int, int, int) {}
