#pragma once
#include <allegro.h>

// Datafile pictures kept mirrored left to right, so that the right-hand ground and the right
// tunnel's broken segments are drawn by the fast masked copy instead of Allegro's per-pixel
// flipped sprite: draw_sprite_h_flip(target, pic, x, y) draws what drawMasked(target,
// flippedPicture(object), x, y) draws. The copies are made by prepareFlippedPictures at
// start-up and made again only if the datafile object was replaced.
BITMAP* flippedPicture(int object);
void prepareFlippedPictures();
// For code that replaces datafile pictures (the tests): the copies are made again when next used.
void forgetFlippedPictures();
