#pragma once
// What changed on the game screen since the last frame, and where. The game loop draws many
// frames between two logic ticks, most of them of a world that did not move; and the copy to
// the window is the dear part of a frame, so it gets only the boxes that changed.
//
// Every piece a frame draws is compared with how the last frame drew it: a saucer, shot or
// animation by its drawing fields (where and which frame it was drawn), a star by the pixel it
// was plotted at and its colour, a cannon by whether it stands and its barrel's angle, a text or
// heat bar of the display by its mark (hud.h). A piece that differs lists the box it covered
// and the box it covers now. Outside those boxes the new frame is the old one.
#include "render/box.h"
#include "render/hud.h"

// Compares every piece with the last frame and lists the boxes of those that differ; false when
// none does. The display must be laid out (layoutHud).
bool findChanges();

// Lists one more thing that moved from `was` to `now`, as the pieces are listed (the pointer).
void addMove(const Box& was, const Box& now);

// The boxes listed since findChanges.
const Box* changedBoxes();
int changedBoxCount();

// The display's pieces as the last frame drew them, in drawing order.
const HudMark* lastHudMarks();

// Keeps what this frame drew for the next one to compare with; call after drawing it.
void rememberLooks();
