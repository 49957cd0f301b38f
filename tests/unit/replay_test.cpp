// Recording a game and replaying it: the generator's state, the file's round trip and its
// refusals, the checkpoints catching a game that took another course, and what a replay leaves
// alone.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frame/build_info.h"
#include "frame/texts.h"
#include "game/random.h"
#include "game/recording_file.h"
#include "game/replay.h"
#include "game/simulation.h"
#include "game/world.h"
#include "gunner.h"
#include "scores/topten.h"
#include "scores/topten_recordings.h"
#include "screens/menu.h"
#include "topten_support.h"
#include "version.h"

namespace {

using topten_test::readBytes;
using topten_test::ScratchDir;

// The spacing is in ticks and is handed to simStartGame. checkpoints[k] therefore belongs to tick
// (k + 1) * EVERY: index 3 is tick 100, index 7 is tick 200.
constexpr int EVERY = 25;

// Too large for the stack.
Recording recorded;
// Shared target of every decode here. refusal() writes to it as well, so a test must not count on
// its contents after calling that.
Recording loaded;

// A short game on normal by the soak's gunner with a stall of five owed ticks now and then, a
// checkpoint every second, ended with Escape.
void recordShortGame(int ticks, unsigned seed = 77) {
    // Debug mode and German are put back after the copy below, so a replay that shows them again
    // must have taken them from the recording.
    jokeMode = false;
    debugMode = true;
    selectUiTexts(LANG_GERMAN);
    simStartGame(2, seed, EVERY);
    Gunner gunner(seed, 4);
    // Escape is held from tick index `ticks` on, and the loop runs until the game reports its end.
    // A game that is over sooner gives a shorter recording.
    for (int t = 0; !simGameEnded(); ++t) {
        SimInput in = gunner.next();
        in.escape = t >= ticks;
        // The stalls fall on tick indices 59, 119, 179 and so on, so a game needs at least 60
        // ticks to contain one.
        simTick(in, t % 60 == 59 ? 5 : 1);
    }
    // The recording is closed first and then copied by value, so later games and replays leave
    // `recorded` as it is.
    finishRecording();
    recorded = liveRecording;
    debugMode = false;
    selectUiTexts(LANG_ENGLISH);
}

// Only the n bytes written are copied out of the static buffer. If encodeRecording returns 0 the
// vector is empty, which the replay test checks for.
std::vector<unsigned char> encoded(const Recording& rec) {
    static unsigned char image[RECORDING_MAX_FILE_SIZE];
    const std::size_t n = encodeRecording(rec, image, sizeof image);
    return {image, image + n};
}

TEST(Replay, GeneratorStateComesBackWithTheSameDraws) {
    seedRandom(4242);
    for (int i = 0; i < 57; ++i)
        randomBelow(1000); // mid-sequence, as a second game of a run starts
    // The draws after this point are the reference. Restoring must bring back the middle of the
    // sequence, which seeding with 4242 again would not do.
    const RandomSnapshot saved = captureRandomState();
    std::vector<int> first;
    for (int i = 0; i < 200; ++i)
        first.push_back(randomBelow(100000));
    ASSERT_TRUE(restoreRandomState(saved));
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(first[i], randomBelow(100000)) << "draw " << i;

    // Taps outside the table or not three words apart are no state of this generator.
    auto withTaps = [&](uint32_t front, uint32_t rear) {
        // Overwrites the two tap indices, stored as 32-bit values with the low byte first at
        // offsets 128 and 132, and keeps the rest of the saved state.
        RandomSnapshot s = saved;
        for (int i = 0; i < 4; ++i) {
            s.bytes[128 + i] = static_cast<unsigned char>(front >> (8 * i));
            s.bytes[132 + i] = static_cast<unsigned char>(rear >> (8 * i));
        }
        return s;
    };
    // Both pairs are three apart. In the second the front tap has wrapped: 29 + 3 = 32, less the
    // 31 usable words, is 1.
    EXPECT_TRUE(randomStateValid(withTaps(4, 1)));
    EXPECT_TRUE(randomStateValid(withTaps(1, 29)));
    // In order: front on word 0, which is not used; front past word 31; four words apart; rear on
    // word 0 although the distance is three; front far outside.
    for (auto [front, rear] : {std::pair{0u, 29u}, {32u, 29u}, {5u, 1u}, {4u, 0u}, {~0u, 1u}})
        EXPECT_FALSE(restoreRandomState(withTaps(front, rear))) << front << " " << rear;
}

TEST(Replay, RecordedGameReplaysToTheSameEndThroughItsFile) {
    recordShortGame(700);
    // The replay runs in the same globals and overwrites them, so the end of the recorded game is
    // kept here.
    const int endScore = score, endWave = wave;
    const float endRatio = accuracy;
    ASSERT_GT(shotsHit, 0) << "the gunner must have hit something for this to mean much";
    // Integer division: a last stretch shorter than EVERY gets no checkpoint, so 701 ticks would
    // have 28.
    ASSERT_EQ(recorded.checkpointCount, recorded.tickCount / EVERY);
    EXPECT_EQ(recorded.difficulty, 2);
    EXPECT_TRUE(recorded.debugMode);
    EXPECT_EQ(recorded.language, LANG_GERMAN);

    const std::vector<unsigned char> file = encoded(recorded);
    ASSERT_FALSE(file.empty());
    // A null pointer means the file was accepted; otherwise the result is the text of the reason.
    ASSERT_EQ(decodeRecording(file.data(), file.size(), loaded), nullptr);
    ASSERT_EQ(loaded.tickCount, recorded.tickCount);
    for (int i = 0; i < loaded.tickCount; ++i) {
        const TickInput &a = loaded.ticks[i], &b = recorded.ticks[i];
        ASSERT_TRUE(a.owed == b.owed && a.mouseX == b.mouseX && a.mouseY == b.mouseY &&
                    a.buttons == b.buttons && a.escape == b.escape && a.f12 == b.f12)
            << "tick " << i;
    }
    // Without a stalled tick in the recording, the comparison above would only have shown that an
    // owed count of one survives the file.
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

    // Run in two parts to show that a replay can pause at tick 200 and go on from there to the
    // same end.
    replayStart(loaded);
    EXPECT_EQ(replayRunTo(200), 200);
    EXPECT_FALSE(replayFinished());
    replayRunTo(loaded.tickCount);
    EXPECT_TRUE(replayFinished());
    // A mismatch tick of -1 means that no checkpoint differed.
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

// A recording that does not match the game any more is caught in the tick where the worlds
// parted, naming the part that differed first, even where the difference heals before the next
// checkpoint; the checkpoints still catch what the tick digests happen to miss.
TEST(Replay, ChangedCourseIsNamedAtTheTickAndPartWhereTheWorldsParted) {
    recordShortGame(400, 5);
    ASSERT_TRUE(recorded.hasTickDigests);
    constexpr int CHANGED_TICK = -1; // the tick that runs the first changed input
    struct Case {
        const char* what;
        void (*change)(Recording&);
        int tick;
        int part;
        bool atCheckpoint;
    };
    const Case cases[] = {
        {"a checkpoint's city hash", [](Recording& r) { r.checkpoints[3].parts[PART_CITY] ^= 1; },
         4 * EVERY, PART_CITY, true},
        {"a checkpoint's sound hash",
         [](Recording& r) { r.checkpoints[7].parts[PART_SOUNDS] ^= 0x100; }, 8 * EVERY, PART_SOUNDS,
         true},
        {"the saucers' bits of a tick digest",
         [](Recording& r) { r.tickDigests[56][1 + PART_SAUCERS / 2] ^= 0x10; }, 57, PART_SAUCERS,
         false},
        {"the whole world's bits of a tick digest alone",
         [](Recording& r) { r.tickDigests[89][0] ^= 1; }, 90, -1, false},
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
         CHANGED_TICK, PART_SHOTS, false},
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
         CHANGED_TICK, PART_CANNONS, false},
        {"the pointer elsewhere for one tick, which heals at once",
         [](Recording& r) {
             // No button down then nor on the next tick, away from a checkpoint: the barrels
             // turn for one tick and back, and nothing else follows from it.
             for (int i = 60; i + 1 < r.tickCount; ++i)
                 if (r.ticks[i].buttons == 0 && r.ticks[i + 1].buttons == 0 &&
                     (i + 1) % EVERY > 2 && (i + 1) % EVERY < EVERY - 2) {
                     r.ticks[i].mouseX = (r.ticks[i].mouseX + 200) % 640;
                     break;
                 }
         },
         CHANGED_TICK, PART_CANNONS, false},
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
        EXPECT_EQ(m.tick, c.tick == CHANGED_TICK ? changedAt + 1 : c.tick) << c.what;
        EXPECT_EQ(m.part, c.part) << c.what << ": " << worldPartName(m.part);
        EXPECT_EQ(m.atCheckpoint, c.atCheckpoint) << c.what;
        if (c.part >= 0)
            EXPECT_EQ(replayTicksRun(), m.tick) << c.what << ": the replay stops there";
        else
            EXPECT_EQ(replayTicksRun(), loaded.tickCount) << c.what << ": looked for the part";
        const std::string said = describeMismatch(loaded, m);
        const std::string where =
            m.atCheckpoint ? "differ at the checkpoint of tick " : "parted in tick ";
        EXPECT_NE(said.find(where + std::to_string(m.tick) + ", in "), std::string::npos) << said;
    }

    // The healed difference is one that the checkpoints alone do not see.
    loaded = recorded;
    cases[6].change(loaded);
    loaded.hasTickDigests = false;
    replayStart(loaded);
    replayRunTo(loaded.tickCount);
    EXPECT_EQ(replayMismatch().tick, -1) << "it did not heal, so that case shows nothing";
    replayStop();
}

// Without tick digests (format 1, before them) a changed course shows at the checkpoint after
// it, and the message says how far back the worlds may have parted.
TEST(Replay, RecordingWithoutTickDigestsNamesTheCheckpointAfter) {
    recordShortGame(400, 5);
    loaded = recorded;
    loaded.hasTickDigests = false;
    int i = 100;
    while (loaded.ticks[i].buttons != 0 || loaded.ticks[i + 1].owed != 1)
        ++i;
    loaded.ticks[i].buttons = 1;
    replayStart(loaded);
    replayRunTo(loaded.tickCount);
    const ReplayMismatch m = replayMismatch();
    replayStop();
    EXPECT_EQ(m.tick, (i / EVERY + 1) * EVERY);
    EXPECT_TRUE(m.atCheckpoint);
    const std::string said = describeMismatch(loaded, m);
    EXPECT_NE(said.find("at the checkpoint of tick " + std::to_string(m.tick)), std::string::npos)
        << said;
    EXPECT_NE(said.find("at most 25 ticks before"), std::string::npos) << said;
}

// A recording names the build that made it; a mismatch names both builds.
TEST(Replay, RecordingNamesItsBuildAndAMismatchNamesBoth) {
    recordShortGame(200);
    EXPECT_STREQ(recorded.gameVersion, ZARNOK_VERSION_STRING);
    EXPECT_STREQ(recorded.platform, BUILD_PLATFORM);
    EXPECT_STREQ(recorded.compiler, BUILD_COMPILER);
    EXPECT_NE(std::string(BUILD_PLATFORM).find('/'), std::string::npos) << BUILD_PLATFORM;
    EXPECT_EQ(std::string(BUILD_PLATFORM).find("unknown"), std::string::npos) << BUILD_PLATFORM;
    EXPECT_EQ(std::string(BUILD_COMPILER).find("unknown"), std::string::npos) << BUILD_COMPILER;

    // As another build would have written it: its names travel through the file.
    Recording& other = recorded;
    std::memset(other.platform, 0, sizeof other.platform);
    std::memset(other.compiler, 0, sizeof other.compiler);
    std::memcpy(other.platform, "linux/arm64", 11);
    std::memcpy(other.compiler, "GCC 99.1.0-longer-name-x", BUILD_COMPILER_LENGTH); // full: no 0
    other.ticks[50].buttons ^= 2;
    const std::vector<unsigned char> file = encoded(other);
    ASSERT_EQ(decodeRecording(file.data(), file.size(), loaded), nullptr);
    EXPECT_EQ(std::memcmp(loaded.platform, other.platform, BUILD_PLATFORM_LENGTH), 0);
    EXPECT_EQ(std::memcmp(loaded.compiler, other.compiler, BUILD_COMPILER_LENGTH), 0);
    replayStart(loaded);
    replayRunTo(loaded.tickCount);
    const ReplayMismatch m = replayMismatch();
    replayStop();
    ASSERT_EQ(m.tick, 51);
    const std::string said = describeMismatch(loaded, m);
    const std::string want = std::string("recorded by zarnok ") + ZARNOK_VERSION_STRING +
                             " on linux/arm64 with GCC 99.1.0-longer-name-x, replayed by zarnok " +
                             ZARNOK_VERSION_STRING + " on " + BUILD_PLATFORM + " with " +
                             BUILD_COMPILER;
    EXPECT_NE(said.find(want), std::string::npos) << said;
}

// The format before the build names and tick digests: a recording of it still plays, and says
// that it does not name its build.
TEST(Replay, RecordingOfTheFormerFormatStillPlays) {
    const std::string path = std::string(ZARNOK_SOURCE_DIR) + "/tests/replays/format1/normal.zrp";
    const std::vector<unsigned char> bytes = readBytes(path.c_str());
    ASSERT_GT(bytes.size(), 12u);
    ASSERT_EQ(bytes[8], 1) << "the fixture is of format 1";
    ASSERT_EQ(decodeRecording(bytes.data(), bytes.size(), loaded), nullptr);
    EXPECT_FALSE(loaded.hasTickDigests);
    EXPECT_EQ(loaded.platform[0], 0);
    EXPECT_EQ(loaded.compiler[0], 0);
    ASSERT_GT(loaded.checkpointCount, 0);
    replayStart(loaded);
    replayRunTo(loaded.tickCount);
    EXPECT_EQ(replayMismatch().tick, -1) << describeMismatch(loaded, replayMismatch());
    EXPECT_TRUE(replayFinished());
    replayStop();
    loaded.checkpoints[2].parts[PART_SCORE] ^= 4;
    replayStart(loaded);
    replayRunTo(loaded.tickCount);
    const std::string said = describeMismatch(loaded, replayMismatch());
    replayStop();
    EXPECT_NE(said.find("recorded by zarnok 1.0.0 (platform and compiler not recorded)"),
              std::string::npos)
        << said;
    selectUiTexts(LANG_ENGLISH);
    debugMode = false;
    jokeMode = false;
}

// Turns the null pointer of an accepted file into a string, since std::string must not be built
// from null.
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
                                    " plays formats 1 to 2 only";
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
        {"newer format", patched(8, 3), "in recording format 3"},
        {"format 2 read as format 1", patched(8, 1), "damaged"},
        {"a build name cut off by the end", cut(8 + 4 + 16 + 20), "cut short in its header"},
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
    // 25600 bytes over 2000 ticks allow 12.8 bytes a tick, or 320 for each second of play.
    EXPECT_LT(size, 25u * 1024); // a checkpoint a second; the game keeps one every two
}

// The recorded player's F12 presses were theirs: a replay asks for no screenshot of its own.
TEST(Replay, RecordedF12PressesAskForNoScreenshot) {
    simStartGame(1, 31, EVERY);
    int pressed = 0;
    for (int t = 0; t < 200; ++t) {
        SimInput in;
        in.f12 = t % 20 == 5;
        simTick(in);
        if (screenshotRequested) ++pressed;
        screenshotRequested = false;
    }
    finishRecording();
    recorded = liveRecording;
    ASSERT_GT(pressed, 0) << "the game itself asks for a screenshot on F12";
    replayStart(recorded);
    for (int t = 1; t <= recorded.tickCount; ++t) {
        replayRunTo(t);
        ASSERT_FALSE(screenshotRequested) << "tick " << t;
    }
    EXPECT_TRUE(replayFinished());
    EXPECT_LT(replayMismatch().tick, 0);
    replayStop();
}

} // namespace
