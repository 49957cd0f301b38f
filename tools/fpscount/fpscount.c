/* A measuring instrument, not part of the game: preloaded into the unchanged game with
 * LD_PRELOAD, it counts the frames the game screen draws. The game draws its crosshair itself,
 * and its renderFrame takes Allegro's pointer off the screen once per frame with
 * show_mouse(NULL); menus and pages call it only when they redraw, each time followed by
 * show_mouse(screen), which is not counted. Every second the running count is appended, with
 * a monotonic time stamp, to the file named by ZARNOK_FPS_LOG. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef void (*ShowMouse)(void*);

static unsigned long frames;
static double lastWrite = -1.0;

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

void show_mouse(void* bmp) {
    static ShowMouse real;
    static void** screenPtr;
    if (!real) {
        real = (ShowMouse)dlsym(RTLD_NEXT, "show_mouse");
        screenPtr = (void**)dlsym(RTLD_DEFAULT, "screen");
    }
    if (screenPtr && bmp != *screenPtr) {
        frames++;
        double t = now();
        if (t - lastWrite >= 1.0) {
            const char* path = getenv("ZARNOK_FPS_LOG");
            FILE* f = path ? fopen(path, "a") : NULL;
            if (f) {
                fprintf(f, "%.3f %lu\n", t, frames);
                fclose(f);
            }
            lastWrite = t;
        }
    }
    real(bmp);
}
