// playSound: the guard, the id range, the scaled volume, the mirrored pan and the sample
// each effect plays, observed through a recorder in place of Allegro's play_sample.
#include <gtest/gtest.h>

#include <vector>

#include "frame/objects.h"
#include "frame/startup.h"
#include "game/sound.h"
#include "screens/menu.h"

namespace {

// The arguments of one call that reached startSample. The sample is kept as a pointer only and is
// compared by address.
struct Played {
    const SAMPLE* sample;
    int volume, pan, frequency, loop;
};
// Shared by the recorder and the tests, so it must be emptied before a test counts calls.
std::vector<Played> played;

// Takes the same arguments as play_sample but makes no sound. The 0 it returns reads as a valid
// voice number, whereas Allegro reports failure with a negative one.
int recordSample(const SAMPLE* s, int volume, int pan, int frequency, int loop) {
    played.push_back({s, volume, pan, frequency, loop});
    return 0;
}

// Installs the recorder and turns sound on, so that a test sees silence only when playSound itself
// declines to play.
class PlaySound : public ::testing::Test {
  protected:
    void SetUp() override {
        played.clear();
        startSample = recordSample;
        soundInstalled = true;
        swapStereo = false;
    }
    // Runs even after a failed assertion, so the recorder does not stay installed for other tests
    // in the executable. It sets fixed values and does not bring back earlier ones.
    void TearDown() override {
        startSample = play_sample;
        soundInstalled = false;
        swapStereo = false;
    }
    static const SAMPLE* sampleOf(int object) {
        return static_cast<const SAMPLE*>(gameData[object].dat);
    }
};

TEST_F(PlaySound, WithoutSoundTouchesNoDatafileObject) {
    soundInstalled = false;
    DATAFILE* saved = gameData;
    gameData = nullptr; // any look-up of a sample would fault here
    for (int id = -1; id <= SOUND_COUNT; id++)
        playSound(id, 255, 128, 1000, 0);
    // Must be put back before other tests look up samples through sampleOf. Only a non-fatal
    // expectation follows the calls, so no early return can skip it.
    gameData = saved;
    EXPECT_TRUE(played.empty());
}

TEST_F(PlaySound, VolumeAndPanAsTheGameCallsIt) {
    struct Case {
        int id, volume, pan;
        bool swap;
        int object, playedVolume, playedPan;
    };
    // Volume is scaled by 0.7 and truncated: 255 gives 178.5, hence 178. Swapping turns the pan
    // into 255 - pan, so 10 becomes 245 and the middle value 128 becomes 127.
    const Case cases[] = {
        {SOUND_FIRE, 255, 10, false, OBJ_SAMPLE_FIRE, 178, 10},
        {SOUND_FIRE, 255, 245, false, OBJ_SAMPLE_FIRE, 178, 245},
        {SOUND_FIRE, 255, 10, true, OBJ_SAMPLE_FIRE, 178, 245},
        {SOUND_FIRE, 255, 245, true, OBJ_SAMPLE_FIRE, 178, 10},
        {SOUND_HIT, 200, 128, false, OBJ_SAMPLE_HIT, 139, 128},
        {SOUND_HIT, 200, 128, true, OBJ_SAMPLE_HIT, 139, 127},
        {SOUND_SMALL_EXPLOSION, 255, 128, false, OBJ_SAMPLE_SMALL_EXPLOSION, 178, 128},
        {SOUND_MEDIUM_EXPLOSION, 255, 128, false, OBJ_SAMPLE_MEDIUM_EXPLOSION, 178, 128},
        {SOUND_BIG_EXPLOSION, 255, 128, true, OBJ_SAMPLE_BIG_EXPLOSION, 178, 127},
        {SOUND_DEMOLITION, 255, 128, false, OBJ_SAMPLE_DEMOLITION, 178, 128},
        {SOUND_WAVE_START, 255, 128, false, OBJ_SAMPLE_WAVE_START, 178, 128},
        {SOUND_WAVE_START, 0, 0, true, OBJ_SAMPLE_WAVE_START, 0, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << " vol " << c.volume << " pan " << c.pan
                                        << " swap " << c.swap);
        // Empties the record for each case, so the size of one checked below counts this call
        // alone.
        played.clear();
        swapStereo = c.swap;
        playSound(c.id, c.volume, c.pan, 1000, 0);
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0].sample, sampleOf(c.object));
        EXPECT_EQ(played[0].volume, c.playedVolume);
        EXPECT_EQ(played[0].pan, c.playedPan);
        EXPECT_EQ(played[0].frequency, 1000);
        EXPECT_EQ(played[0].loop, 0);
    }
}

// The fixture has sound switched on, so it is the id check and not the sound guard that has to
// stop these calls.
TEST_F(PlaySound, IdsOutsideTheTableAreIgnored) {
    for (int id : {-1, 7, 8, 255, -1000})
        playSound(id, 255, 128, 1000, 0);
    EXPECT_TRUE(played.empty());
}

// Uses values other than the 1000 and 0 of the table above, so constants in their place would be
// noticed.
TEST_F(PlaySound, FrequencyAndLoopPassThrough) {
    playSound(SOUND_DEMOLITION, 255, 128, 1500, 1);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].frequency, 1500);
    EXPECT_EQ(played[0].loop, 1);
}

TEST(SoundVolume, TruncatesTheSinglePrecisionProduct) {
    // 0.7f is a hair below 0.7, so exact multiples of ten fall just short and truncate down.
    EXPECT_EQ(soundVolume(255), 178);
    // 200 times 0.7f is about 139.999998, which truncates to 139. Rounding that product to a float
    // before truncating would give 140 and fail.
    EXPECT_EQ(soundVolume(200), 139);
    EXPECT_EQ(soundVolume(100), 69);
    EXPECT_EQ(soundVolume(10), 6);
    EXPECT_EQ(soundVolume(0), 0);
    for (int v = 0; v <= 255; v++) {
        // The small addend keeps a double product just under a whole number from lowering the
        // upper limit. The lower limit allows one step less, which 200 needs: 139 against 140.
        EXPECT_LE(soundVolume(v), static_cast<int>(v * 0.7 + 1e-9));
        EXPECT_GE(soundVolume(v), static_cast<int>(v * 0.7) - 1);
    }
}

} // namespace
