// Recording a game and replaying it: the generator's state, the file's round trip and its
// refusals, the checkpoints catching a game that took another course, and the recordings kept
// with the rows of the table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frame/texts.h"
#include "game/random.h"
#include "game/recording_file.h"
#include "game/replay.h"
#include "game/simulation.h"
#include "gunner.h"
#include "scores/topten.h"
#include "scores/topten_recordings.h"
#include "screens/menu.h"
#include "topten_support.h"
#include "version.h"

namespace {

using topten_test::readBytes;
using topten_test::ScratchDir;

constexpr int EVERY = 25;

// Too large for the stack.
Recording recorded;
Recording loaded;

// A short game on normal by the soak's gunner with a stall of five owed ticks now and then, a
// checkpoint every second, ended with Escape.
void recordShortGame(int ticks, unsigned seed = 77) {
    jokeMode = false;
    debugMode = true;
    selectUiTexts(LANG_GERMAN);
    simStartGame(2, seed, EVERY);
    Gunner gunner(seed, 4);
    for (int t = 0; !simGameEnded(); ++t) {
        SimInput in = gunner.next();
        in.escape = t >= ticks;
        simTick(in, t % 60 == 59 ? 5 : 1);
    }
    finishRecording();
    recorded = liveRecording;
    debugMode = false;
    selectUiTexts(LANG_ENGLISH);
}

std::vector<unsigned char> encoded(const Recording& rec) {
    static unsigned char image[RECORDING_MAX_FILE_SIZE];
    const std::size_t n = encodeRecording(rec, image, sizeof image);
    return {image, image + n};
}

TEST(Replay, GeneratorStateComesBackWithTheSameDraws) {
    seedRandom(4242);
    for (int i = 0; i < 57; ++i)
        randomBelow(1000); // mid-sequence, as a second game of a run starts
    const RandomSnapshot saved = captureRandomState();
    std::vector<int> first;
    for (int i = 0; i < 200; ++i)
        first.push_back(randomBelow(100000));
    ASSERT_TRUE(restoreRandomState(saved));
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(first[i], randomBelow(100000)) << "draw " << i;

    // Taps outside the table or not three words apart are no state of this generator.
    auto withTaps = [&](uint32_t front, uint32_t rear) {
        RandomSnapshot s = saved;
        for (int i = 0; i < 4; ++i) {
            s.bytes[128 + i] = static_cast<unsigned char>(front >> (8 * i));
            s.bytes[132 + i] = static_cast<unsigned char>(rear >> (8 * i));
        }
        return s;
    };
    EXPECT_TRUE(randomStateValid(withTaps(4, 1)));
    EXPECT_TRUE(randomStateValid(withTaps(1, 29)));
    for (auto [front, rear] : {std::pair{0u, 29u}, {32u, 29u}, {5u, 1u}, {4u, 0u}, {~0u, 1u}})
        EXPECT_FALSE(restoreRandomState(withTaps(front, rear))) << front << " " << rear;
}

TEST(Replay, RecordedGameReplaysToTheSameEndThroughItsFile) {
    recordShortGame(700);
    const int endScore = score, endWave = wave;
    const float endRatio = accuracy;
    ASSERT_GT(shotsHit, 0) << "the gunner must have hit something for this to mean much";
    ASSERT_EQ(recorded.checkpointCount, recorded.tickCount / EVERY);
    EXPECT_EQ(recorded.difficulty, 2);
    EXPECT_TRUE(recorded.debugMode);
    EXPECT_EQ(recorded.language, LANG_GERMAN);

    const std::vector<unsigned char> file = encoded(recorded);
    ASSERT_FALSE(file.empty());
    ASSERT_EQ(decodeRecording(file.data(), file.size(), loaded), nullptr);
    ASSERT_EQ(loaded.tickCount, recorded.tickCount);
    for (int i = 0; i < loaded.tickCount; ++i) {
        const TickInput &a = loaded.ticks[i], &b = recorded.ticks[i];
        ASSERT_TRUE(a.owed == b.owed && a.mouseX == b.mouseX && a.mouseY == b.mouseY &&
                    a.buttons == b.buttons && a.escape == b.escape && a.f12 == b.f12)
            << "tick " << i;
    }
    int stalled = 0;
    for (int i = 0; i < loaded.tickCount; ++i)
        stalled += loaded.ticks[i].owed > 1;
    EXPECT_GT(stalled, 0);

    // Another game in between: the replay must not depend on what the world held before.
    simStartGame(3, 9);
    simRun(300, [](int t) {
        SimInput in;
        in.mouseX = 30 + t;
        in.buttons = 3;
        return in;
    });

    replayStart(loaded);
    EXPECT_EQ(replayRunTo(200), 200);
    EXPECT_FALSE(replayFinished());
    replayRunTo(loaded.tickCount);
    EXPECT_TRUE(replayFinished());
    EXPECT_EQ(replayMismatch().tick, -1) << worldPartName(replayMismatch().part);
    EXPECT_TRUE(simGameEnded());
    EXPECT_EQ(score, endScore);
    EXPECT_EQ(wave, endWave);
    EXPECT_EQ(accuracy, endRatio);
    EXPECT_EQ(difficulty, 2);
    EXPECT_TRUE(debugMode);
    EXPECT_EQ(language, LANG_GERMAN);
    replayStop();
    debugMode = false;
    selectUiTexts(LANG_ENGLISH);
}

// A recording that does not match the game any more is caught at the first checkpoint after
// the change, naming the part that differs.
TEST(Replay, ChangedCourseIsNamedAtItsFirstCheckpoint) {
    recordShortGame(400, 5);
    struct Case {
        const char* what;
        void (*change)(Recording&);
        int tick;
        int part; // -1: any part
    };
    const Case cases[] = {
        {"a checkpoint's city hash", [](Recording& r) { r.checkpoints[3].parts[PART_CITY] ^= 1; },
         4 * EVERY, PART_CITY},
        {"a checkpoint's sound hash",
         [](Recording& r) { r.checkpoints[7].parts[PART_SOUNDS] ^= 0x100; }, 8 * EVERY,
         PART_SOUNDS},
        {"a shot fired that was not",
         [](Recording& r) {
             for (int i = 30; i < r.tickCount; ++i)
                 if (r.ticks[i].buttons == 0) {
                     r.ticks[i].buttons = 1;
                     r.ticks[i].mouseX = 100;
                     r.ticks[i].mouseY = 40;
                     break;
                 }
         },
         -1, -1},
        {"a stall that was not",
         [](Recording& r) {
             // The tick after a shot, with a warm barrel, is made one of two owed: it does not
             // cool, and the heat differs from then on.
             for (int i = 100; i + 1 < r.tickCount; ++i)
                 if (r.ticks[i].buttons != 0 && r.ticks[i + 1].owed == 1) {
                     r.ticks[i + 1].owed = 2;
                     break;
                 }
         },
         -1, PART_CANNONS},
    };
    for (const Case& c : cases) {
        loaded = recorded;
        c.change(loaded);
        int changedAt = 0;
        while (changedAt < loaded.tickCount &&
               std::memcmp(&loaded.ticks[changedAt], &recorded.ticks[changedAt],
                           sizeof(TickInput)) == 0)
            ++changedAt;
        replayStart(loaded);
        replayRunTo(loaded.tickCount);
        const ReplayMismatch m = replayMismatch();
        replayStop();
        ASSERT_GE(m.tick, 0) << c.what;
        if (c.tick >= 0)
            EXPECT_EQ(m.tick, c.tick) << c.what;
        else
            EXPECT_EQ(m.tick, (changedAt / EVERY + 1) * EVERY) << c.what;
        if (c.part >= 0) {
            EXPECT_STREQ(worldPartName(m.part), worldPartName(c.part)) << c.what;
        }
        EXPECT_EQ(replayTicksRun(), m.tick) << c.what << ": the replay stops there";
    }
}

std::string refusal(const std::vector<unsigned char>& bytes) {
    const char* why = decodeRecording(bytes.data(), bytes.size(), loaded);
    return why ? why : "";
}

TEST(Replay, DamagedOrForeignFilesAreRefusedWithTheirReason) {
    recordShortGame(150);
    const std::vector<unsigned char> good = encoded(recorded);
    ASSERT_EQ(refusal(good), "");
    auto cut = [&](std::size_t n) {
        return std::vector<unsigned char>(good.begin(), good.begin() + n);
    };
    auto patched = [&](std::size_t at, unsigned char v) {
        std::vector<unsigned char> b = good;
        b[at] = v;
        return b;
    };
    std::vector<unsigned char> longer = good;
    longer.push_back(0);
    std::vector<unsigned char> huge(RECORDING_MAX_FILE_SIZE + 1, 0);
    std::memcpy(huge.data(), good.data(), 200);
    std::vector<unsigned char> noise(good.size());
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<unsigned char>(i * 2654435761u >> 13);

    const std::string olderFormat = std::string("recorded by zarnok ") + ZARNOK_VERSION_STRING +
                                    " in recording format 0; zarnok " + ZARNOK_VERSION_STRING +
                                    " plays format 1 only";
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        const char* says;
    };
    const Case cases[] = {
        {"empty", {}, "not a Zarnok recording"},
        {"random bytes", noise, "not a Zarnok recording"},
        {"the top-ten table", std::vector<unsigned char>(TOPTEN_FILE_SIZE, 'K'),
         "not a Zarnok recording"},
        {"cut in the header", cut(40), "cut short in its header"},
        {"cut in the body", cut(good.size() - 9), "damaged"},
        {"one byte more", longer, "damaged"},
        {"oversized", huge, "longer than any recording"},
        {"older format", patched(8, 0), olderFormat.c_str()},
        {"newer format", patched(8, 2), "in recording format 2"},
        {"a flipped tick", patched(good.size() - 20, good[good.size() - 20] ^ 0x40), "damaged"},
    };
    for (const Case& c : cases)
        EXPECT_NE(refusal(c.bytes).find(c.says), std::string::npos)
            << c.what << ": " << refusal(c.bytes);
}

// A busy gunner moves the pointer every tick: about 80 seconds of it, checkpoints included.
TEST(Replay, RecordingOfAGameIsSmall) {
    recordShortGame(2000);
    const std::size_t size = encoded(recorded).size();
    std::printf("%d ticks recorded in %zu bytes (%.1f bytes a second of play)\n",
                recorded.tickCount, size, 25.0 * static_cast<double>(size) / recorded.tickCount);
    EXPECT_LT(size, 25u * 1024); // a checkpoint a second; the game keeps one every two
}

} // namespace
