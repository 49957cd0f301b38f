#include "frame/input_feed.h"

#include <allegro.h>

void feedMouseButtons(int buttons) {
    mouse_b = buttons;
}

// A held key reads -1 in key[], as Allegro's own drivers leave it.
void feedKeyHeld(int scancode, bool held) {
    key[scancode] = held ? -1 : 0;
}
