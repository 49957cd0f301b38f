/*
 * Keeps one mirrored copy per object number, remade when the datafile's bitmap pointer differs
 * from the remembered one.
 */
#include "render/flipped.h"

#include <array>

#include "frame/objects.h"
#include "frame/resources.h"

namespace {

struct Mirror {
    BITMAP* source = nullptr; // the picture it was made from
    BITMAP* picture = nullptr;
};

constexpr int FIRST = OBJ_BROKEN_SEGMENT < OBJ_GROUND ? OBJ_BROKEN_SEGMENT : OBJ_GROUND;
// Ten past the first segment takes in all eleven that prepareFlippedPictures asks for.
constexpr int LAST = OBJ_BROKEN_SEGMENT + 10 > OBJ_GROUND ? OBJ_BROKEN_SEGMENT + 10 : OBJ_GROUND;
std::array<Mirror, LAST - FIRST + 1> mirrors;

} // namespace

BITMAP* flippedPicture(int object) {
    Mirror& m = mirrors[object - FIRST];
    BITMAP* source = FRAME_BITMAP(object);
    if (m.source != source) {
        if (m.picture) destroy_bitmap(m.picture);
        m.picture = create_bitmap_ex(8, source->w, source->h);
        // The flip skips colour 0, so those pixels must be cleared beforehand.
        clear_to_color(m.picture, 0);
        draw_sprite_h_flip(m.picture, source, 0, 0);
        m.source = source;
    }
    return m.picture;
}

// Leaves the old pictures allocated; flippedPicture destroys each one when it next remakes it.
void forgetFlippedPictures() {
    for (Mirror& m : mirrors)
        m.source = nullptr;
}

void prepareFlippedPictures() {
    flippedPicture(OBJ_GROUND);
    for (int i = 0; i < 11; i++)
        flippedPicture(OBJ_BROKEN_SEGMENT + i);
}
