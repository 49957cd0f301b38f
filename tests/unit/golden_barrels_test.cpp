// The cannon barrels at 65 aims each, from level to straight up, against their golden picture:
// the turned barrel's pixels, its rounding and its holes, as the game screen draws them.
#include <gtest/gtest.h>

#include <allegro.h>

#include "frame/resources.h"
#include "game/world.h"
#include "golden_support.h"
#include "render/cannon_draw.h"

namespace {

constexpr int CELL = 48;
constexpr int COLUMNS = 13;
constexpr int AIMS = 65; // 0 to 90 degrees in steps of 90/64
constexpr int BACKGROUND = 7;

// Left barrels fill the upper five rows of cells, right barrels the lower five; each pivot sits
// near the bottom corner the barrel turns away from.
void drawAllAims(Side side, Cannon& c, int firstRow) {
    for (int k = 0; k < AIMS; k++) {
        const int cellX = k % COLUMNS * CELL, cellY = (firstRow + k / COLUMNS) * CELL;
        c.x = side == Side::Left ? cellX + 6 : cellX + CELL - 6;
        c.y = cellY + CELL - 6;
        c.deg = static_cast<float>(k) * 90.0f / 64.0f;
        drawBarrel(side);
    }
}

TEST(GoldenBarrels, EveryAimMatchesTheGoldenPicture) {
    const Cannon savedLeft = leftCannon, savedRight = rightCannon;
    leftCannon.alive = rightCannon.alive = true;
    clear_to_color(backbuffer, BACKGROUND);
    drawAllAims(Side::Left, leftCannon, 0);
    drawAllAims(Side::Right, rightCannon, 5);
    leftCannon = savedLeft;
    rightCannon = savedRight;
    const std::string difference = golden::compareWithGolden("barrels", backbuffer);
    EXPECT_TRUE(difference.empty()) << difference;
}

} // namespace
