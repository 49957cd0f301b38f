// A snapshot is the whole game: played on from it twice, the world takes the same course, part
// for part (the hashes of the golden recordings), and a restore undoes whatever was played since.
#include <gtest/gtest.h>

#include "game/recording.h"
#include "game/simulation.h"
#include "game/world.h"
#include "game/world_snapshot.h"

namespace {

WorldSnapshot moment; // large: kept out of the stack

// A gunner that sweeps the sky and fires often, so that saucers fall, debris flies, bombs hit
// the city and the random generator is drawn from all along.
SimInput sweep(int t) {
    SimInput in;
    in.mouseX = 25 + (t * 37) % 590;
    in.mouseY = 20 + (t * 13) % 250;
    in.buttons = t % 3 == 0 ? 0 : 3;
    return in;
}

// Plays `ticks` ticks from tick `from` of the script and returns the world's hash after them.
WorldHash playOn(int from, int ticks) {
    resetSoundRequests();
    for (int t = from; t < from + ticks; t++)
        simTick(sweep(t), t % 40 == 7 ? 3 : 1);
    return hashWorld();
}

TEST(WorldSnapshot, PlayedOnTwiceFromOneSnapshotTheWorldTakesTheSameCourse) {
    simStartGame(2, 99);
    playOn(0, 900);
    takeSnapshot(moment);
    resetSoundRequests(); // the sounds asked for so far are no part of the world
    const WorldHash atSnapshot = hashWorld();
    const WorldHash first = playOn(900, 1500);
    ASSERT_NE(firstDifferentPart(first, atSnapshot), -1) << "nothing happened in 1500 ticks";

    restoreSnapshot(moment);
    resetSoundRequests();
    const int left = firstDifferentPart(hashWorld(), atSnapshot);
    EXPECT_EQ(left, -1) << "the restore left the " << (left >= 0 ? worldPartName(left) : "");
    const WorldHash second = playOn(900, 1500);
    const int part = firstDifferentPart(first, second);
    EXPECT_EQ(part, -1) << "the second run parted in the "
                        << (part >= 0 ? worldPartName(part) : "");
}

// The renderer's benchmarks put a moment back under a picture drawn from another: the records
// and stars then keep the drawing fields that picture was drawn with.
TEST(WorldSnapshot, ARestoreForTheRendererKeepsTheDrawingFields) {
    simStartGame(1, 5);
    playOn(0, 300);
    takeSnapshot(moment);
    playOn(300, 50);
    shots[3].drawn = true;
    shots[3].drawnX = 123.5f;
    anims[7].drawnFrame = 42;
    stars[9].drawnY = 77.0f;
    const WorldHash later = hashWorld();
    restoreSnapshotKeepingDrawing(moment);
    EXPECT_TRUE(shots[3].drawn);
    EXPECT_EQ(shots[3].drawnX, 123.5f);
    EXPECT_EQ(anims[7].drawnFrame, 42);
    EXPECT_EQ(stars[9].drawnY, 77.0f);
    EXPECT_NE(firstDifferentPart(hashWorld(), later), -1) << "the game itself was not put back";
}

} // namespace
