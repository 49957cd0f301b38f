// The wide box rejection that spares a shell most of its hit-test calls: it must mark exactly
// the boxes the overlap test's own integer rejection lets through, wherever a search starts.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/target_boxes.h"

namespace {

bool nearByRule(float ax, float ay, int ahw, int ahh, float bx, float by, int bhw, int bhh) {
    const int dx = static_cast<int>(bx - ax);
    const int dy = static_cast<int>(by - ay);
    return !(std::abs(dx) > ahw + bhw || std::abs(dy) > ahh + bhh);
}

TEST(TargetBoxes, MarksWhatTheIntegerRejectionLetsThrough) {
    TargetBoxes boxes;
    const float cx = 100.5f, cy = 50.25f;
    const int hw = 3, hh = 2;
    // Every count from 0 to 11 covers empty lists and partly filled last blocks; the boxes sit
    // on both sides of the limits, including fractions that truncate towards zero.
    const float offsets[] = {-9.9f, -9.0f, -8.99f, -0.5f, 0.0f, 0.7f,
                             8.0f,  8.99f, 9.0f,   9.5f,  7.0f};
    for (int count = 0; count <= 11; count++) {
        boxes.clear();
        for (int k = 0; k < count; k++)
            boxes.add(40 + k, cx + offsets[k], cy + offsets[(k + 3) % 11] / 2, 5 + k % 2, 3);
        for (int from = 0; from <= count; from++) {
            boxes.markNear(from, cx, cy, hw, hh);
            int expected = from;
            while (expected < count &&
                   !nearByRule(cx, cy, hw, hh, boxes.x[expected], boxes.y[expected],
                               boxes.halfW[expected], boxes.halfH[expected]))
                expected++;
            int k = boxes.nextNear(from);
            EXPECT_EQ(k, expected) << "count " << count << " from " << from;
            // Walking on visits every near box after it and nothing else.
            while (k < count) {
                EXPECT_TRUE(nearByRule(cx, cy, hw, hh, boxes.x[k], boxes.y[k], boxes.halfW[k],
                                       boxes.halfH[k]));
                int next = k + 1;
                while (next < count && !nearByRule(cx, cy, hw, hh, boxes.x[next], boxes.y[next],
                                                   boxes.halfW[next], boxes.halfH[next]))
                    next++;
                k = boxes.nextNear(k + 1);
                EXPECT_EQ(k, next);
            }
        }
    }
}

} // namespace
