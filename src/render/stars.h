#pragma once
#include <cstdint>

struct BITMAP;
struct Star;

// The drifting star dots, all of them; restored pixel by pixel.
void drawStars(BITMAP* target);
void eraseStars(BITMAP* target, BITMAP* source);
// The stars numbered in `which` alone, as those two do it, leaving their drawing fields as
// they are.
void plotStars(BITMAP* target, const std::int16_t* which, int count);
void eraseStars(BITMAP* target, BITMAP* source, const std::int16_t* which, int count);
