#pragma once
// Uses loaded datafile objects the way the game does, as far as that goes without a screen:
// pictures drawn (also rotated), texts written in each font, samples read, the music rendered.
#include <aldumb.h>
#include <allegro.h>

#include "music/music.h"

namespace datuse {

constexpr long DAT_IT_TYPE = DAT_ID('I', 'T', ' ', ' ');

inline void useObject(BITMAP* canvas, DATAFILE& o) {
    if (o.type == DAT_BITMAP) {
        BITMAP* b = static_cast<BITMAP*>(o.dat);
        draw_sprite(canvas, b, 320 - b->w / 2, 240 - b->h / 2);
        rotate_sprite(canvas, b, 100, 100, itofix(40));
    } else if (o.type == DAT_FONT) {
        textprintf_ex(canvas, static_cast<FONT*>(o.dat), 10, 10, 15, -1, "Zarnok 0123 %s", "Aa.z");
    } else if (o.type == DAT_SAMPLE) {
        SAMPLE* s = static_cast<SAMPLE*>(o.dat);
        volatile unsigned sum = 0;
        const unsigned long bytes = s->len * (s->bits / 8) * (s->stereo ? 2 : 1);
        for (unsigned long k = 0; k < bytes; k += 97)
            sum = sum + static_cast<unsigned char*>(s->data)[k];
    } else if (o.type == DAT_PALETTE) {
        volatile int sum = 0;
        for (int i = 0; i < PAL_SIZE; ++i)
            sum = sum + static_cast<RGB*>(o.dat)[i].r;
    } else if (o.type == DAT_IT_TYPE && o.dat) {
        DUH_SIGRENDERER* sr = duh_start_sigrenderer(static_cast<DUH*>(o.dat), 0, 2, 0);
        if (sr) {
            static short buffer[2 * 4096];
            // Eight seconds of the song at the game's own rate: the mixer's step per output
            // sample, and so what it can take, depends on the rate.
            for (int k = 0; k < 8 * MUSIC_FREQUENCY / 4096 + 1; ++k)
                duh_render(sr, 16, 0, 1.0f, 65536.0f / MUSIC_FREQUENCY, 4096, buffer);
            duh_end_sigrenderer(sr);
        }
    }
}

inline void useObjects(DATAFILE* data) {
    BITMAP* canvas = create_bitmap(640, 480);
    for (int i = 0; data[i].type != DAT_END; ++i)
        useObject(canvas, data[i]);
    destroy_bitmap(canvas);
}

} // namespace datuse
