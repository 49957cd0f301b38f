#pragma once
struct BITMAP;
struct Star;

// The drifting star dots, all of them; restored pixel by pixel.
void drawStars(BITMAP* target);
void eraseStars(BITMAP* target, BITMAP* source);
// One star alone, as those two do it, leaving its drawing fields as they are.
void plotStar(BITMAP* target, const Star& s);
void eraseStar(BITMAP* target, BITMAP* source, const Star& s);
