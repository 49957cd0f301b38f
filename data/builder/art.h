#pragma once
// Every picture of the datafile, drawn by code. One function per object or animation run;
// a run comes back as its frames in datafile order.
#include <vector>

#include "picture.h"

using Frames = std::vector<Picture>;

// Fine print badges (badges.cpp).
Picture badgeAllegro(); // 0
Picture badgeAuthor();  // 1, at least 64x64
Picture badgeDumb();    // 2

// Flashes, fire and smoke (effects.cpp).
Frames explosion();     // 3..18, 16 frames; 10..18 stand alone as the building hit
Frames muzzleFlash();   // 76..87, 12
Frames hitFlash();      // 169..178, 10
Frames trailFrequent(); // 210..217, 8
Frames trailRare();     // 89..96, 8

// Saucers and what they drop (saucers.cpp).
Frames saucerSmall();  // 198..209, 12, loops both ways
Frames saucerMedium(); // 146..156, 11, ping-pong
Frames saucerBig();    // 38..45, 8, loops both ways
Frames bomb();         // 46..54, 9
Frames drillBomb();    // 119..128, 10, ping-pong
Frames shell();        // 161..168, 8
Picture crosshair();   // 88, focus (20, 20)

// Tumbling pieces, four kinds of four frames each (debris.cpp).
enum class DebrisSet { SmallSaucer, MediumSaucer, BigSaucer, Building, Cannon, Tunnel };
Frames debris(DebrisSet set); // 16 frames, or 4 for the tunnel

// The city (city.cpp).
Picture storey();        // 57, 40x20
Picture brokenTop();     // 58, 40x20
Picture topStorey();     // 59, 40x20
Picture ground();        // 100, the left half 320x180 with the intact left tunnel
Frames brokenSegments(); // 223..233, segment boxes of the left tunnel
Picture barrel();        // 101, pivot (0, 3), pointing right
Picture cannonBody();    // 118, 40 wide, pivot at (25, 15)

// Full screens and large pictures (screens.cpp, titles.cpp).
Picture gameBackground();   // 129
Picture menuBackground();   // 221
Picture screenBackground(); // 222
Picture titleEnglish();     // 56
Picture titleGerman();      // 99
Picture flagEnglish();      // 55, 80x60
Picture flagGerman();       // 98, 80x60
