#include "render/pointer.h"

#include <allegro.h>

#include "frame/mouse.h"
#include "frame/resources.h"

namespace {
BITMAP* under = nullptr; // what the pointer covers, at (0, 0)
int underX = 0, underY = 0, underW = 0, underH = 0;
Box drawn; // where it stands in backbuffer; empty when it is not drawn

// Allegro draws its pointer with the target's clipping opened to the whole bitmap.
class WholeBitmapClip {
  public:
    explicit WholeBitmapClip(BITMAP* b) : b_(b) {
        get_clip_rect(b, &cl_, &ct_, &cr_, &cb_);
        was_ = get_clip_state(b);
        set_clip_rect(b, 0, 0, b->w - 1, b->h - 1);
    }
    ~WholeBitmapClip() {
        set_clip_rect(b_, cl_, ct_, cr_, cb_);
        set_clip_state(b_, was_);
    }

  private:
    BITMAP* b_;
    int cl_, ct_, cr_, cb_, was_;
};
} // namespace

Box drawPointer() {
    drawn = {};
    BITMAP* sprite = gamePointerSprite();
    if (!sprite || !mouse_on_screen()) return drawn;
    if (!under || under->w < sprite->w || under->h < sprite->h) {
        // Made once, the first time the crosshair is drawn (the sprite never changes size).
        if (under) destroy_bitmap(under);
        under = create_bitmap(sprite->w, sprite->h);
    }
    underX = gameMouseX() - gamePointerFocus();
    underY = gameMouseY() - gamePointerFocus();
    underW = sprite->w;
    underH = sprite->h;
    WholeBitmapClip whole(backbuffer);
    blit(backbuffer, under, underX, underY, 0, 0, underW, underH);
    draw_sprite(backbuffer, sprite, underX, underY);
    drawn = screenPart(underX, underY, underW, underH);
    return drawn;
}

Box takePointerOff() {
    Box was = drawn;
    if (!was.empty()) {
        WholeBitmapClip whole(backbuffer);
        blit(under, backbuffer, 0, 0, underX, underY, underW, underH);
    }
    drawn = {};
    return was;
}
