#include <gtest/gtest.h>

#include <allegro.h>

#include "frame/objects.h"
#include "frame/startup.h"

namespace {

struct ObjectRun {
    int first;
    int count;
    int type;
    int w; // 0: any size
    int h;
};

// Every object of the map with its type and, where the game depends on it, its size.
constexpr ObjectRun kMap[] = {
    {0, 3, DAT_BITMAP, 0, 0},
    {3, 16, DAT_BITMAP, 0, 0},
    {19, 3, DAT_FONT, 0, 0},
    {22, 16, DAT_BITMAP, 0, 0},
    {38, 8, DAT_BITMAP, 0, 0},
    {46, 9, DAT_BITMAP, 0, 0},
    {55, 1, DAT_BITMAP, 80, 60},
    {56, 1, DAT_BITMAP, 0, 0},
    {57, 3, DAT_BITMAP, 40, 20},
    {60, 16, DAT_BITMAP, 0, 0},
    {76, 12, DAT_BITMAP, 0, 0},
    {88, 1, DAT_BITMAP, 0, 0},
    {89, 8, DAT_BITMAP, 0, 0},
    {97, 1, DAT_PALETTE, 0, 0},
    {98, 1, DAT_BITMAP, 80, 60},
    {99, 3, DAT_BITMAP, 0, 0},
    {102, 16, DAT_BITMAP, 0, 0},
    {118, 11, DAT_BITMAP, 0, 0},
    {129, 1, DAT_BITMAP, 640, 480},
    {130, 16, DAT_BITMAP, 0, 0},
    {146, 11, DAT_BITMAP, 0, 0},
    {157, 4, DAT_BITMAP, 0, 0},
    {161, 8, DAT_BITMAP, 0, 0},
    {169, 10, DAT_BITMAP, 0, 0},
    {179, 3, DAT_FONT, 0, 0},
    {182, 16, DAT_BITMAP, 0, 0},
    {198, 12, DAT_BITMAP, 0, 0},
    {210, 8, DAT_BITMAP, 0, 0},
    {218, 3, DAT_FONT, 0, 0},
    {221, 2, DAT_BITMAP, 640, 480},
    {223, 10, DAT_BITMAP, 40, 40},
    {233, 1, DAT_BITMAP, 40, 10},
    {235, 7, DAT_SAMPLE, 0, 0},
};

TEST(Datafile, EveryObjectHasItsIndexTypeAndSize) {
    int n = 0;
    while (gameData[n].type != DAT_END) n++;
    ASSERT_EQ(n, OBJ_COUNT);
    int covered = 0;
    for (const ObjectRun& run : kMap) {
        for (int i = run.first; i < run.first + run.count; i++) {
            SCOPED_TRACE(i);
            EXPECT_EQ(gameData[i].type, run.type);
            covered++;
            if (run.type == DAT_BITMAP) {
                BITMAP* b = FRAME_BITMAP(i);
                EXPECT_EQ(bitmap_color_depth(b), 8);
                if (run.w) {
                    EXPECT_EQ(b->w, run.w);
                    EXPECT_EQ(b->h, run.h);
                }
            }
        }
    }
    EXPECT_EQ(covered, OBJ_COUNT - 1); // all but the music, checked by the sound tests
    EXPECT_EQ(gameData[OBJ_MUSIC].type, DAT_ID('I', 'T', ' ', ' '));
    ASSERT_NE(find_datafile_object(gameData, PALETTE_NAME), nullptr);
    EXPECT_EQ(find_datafile_object(gameData, PALETTE_NAME)->type, DAT_PALETTE);
    EXPECT_GE(FRAME_BITMAP(OBJ_BADGE_AUTHOR)->w, 64);
    EXPECT_GE(FRAME_BITMAP(OBJ_BADGE_AUTHOR)->h, 64);
}

TEST(Datafile, WrongPasswordFailsCleanly) {
    packfile_password("wrong!");
    DATAFILE* d = load_datafile(ZARNOK_TEST_DATAFILE);
    packfile_password(nullptr);
    EXPECT_EQ(d, nullptr);
}

} // namespace
