// The sounds of the datafile as the game gets them: the seven effect samples and the music
// module, which DUMB must load and render.
#include <gtest/gtest.h>

#include <aldumb.h>
#include <allegro.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

#include "frame/objects.h"
#include "frame/startup.h"

namespace {

struct EffectLimit {
    int object;
    double maxSeconds;
};

// Shots must be short enough to fire in quick succession; explosions must not drag on.
constexpr EffectLimit kEffects[] = {
    {OBJ_SAMPLE_BIG_EXPLOSION, 2.0},    {OBJ_SAMPLE_DEMOLITION, 2.0}, {OBJ_SAMPLE_FIRE, 0.4},
    {OBJ_SAMPLE_MEDIUM_EXPLOSION, 2.0}, {OBJ_SAMPLE_WAVE_START, 2.0}, {OBJ_SAMPLE_HIT, 0.4},
    {OBJ_SAMPLE_SMALL_EXPLOSION, 2.0},
};

std::vector<int> signedPcm(const SAMPLE* s) {
    // Allegro holds 16-bit samples unsigned in memory.
    const uint16_t* p = static_cast<const uint16_t*>(s->data);
    std::vector<int> out(s->len);
    for (unsigned long i = 0; i < s->len; i++)
        out[i] = static_cast<int>(p[i]) - 32768;
    return out;
}

TEST(EffectSamples, AreShortMonoLoudCleanAndStartAndEndAtZero) {
    for (const EffectLimit& e : kEffects) {
        SCOPED_TRACE(e.object);
        ASSERT_EQ(gameData[e.object].type, DAT_SAMPLE);
        const SAMPLE* s = static_cast<const SAMPLE*>(gameData[e.object].dat);
        EXPECT_EQ(s->bits, 16);
        EXPECT_FALSE(s->stereo);
        EXPECT_TRUE(s->freq == 22050 || s->freq == 44100) << s->freq;
        const double seconds = static_cast<double>(s->len) / s->freq;
        EXPECT_GT(seconds, 0.1);
        EXPECT_LT(seconds, e.maxSeconds);

        std::vector<int> pcm = signedPcm(s);
        double sum = 0;
        int peak = 0;
        for (int v : pcm) {
            sum += static_cast<double>(v) * v;
            peak = std::max(peak, std::abs(v));
        }
        const double rms = std::sqrt(sum / pcm.size());
        EXPECT_GT(rms, 1500.0) << "too quiet";            // about -27 dBFS
        EXPECT_LT(peak, 32000) << "no headroom, clipped"; // under -0.2 dBFS
        // A fade at each end: no step from or to silence.
        EXPECT_LE(std::abs(pcm.front()), 64);
        EXPECT_LE(std::abs(pcm.back()), 64);
        for (size_t i = 1; i < 16; i++)
            EXPECT_LT(std::abs(pcm[i]), 12000) << "hard onset at " << i;
    }
}

TEST(EffectSamples, SoundDifferentFromEachOther) {
    // Length and zero-crossing rate (a rough brightness) together tell every pair apart.
    struct Print {
        double seconds, crossings;
    };
    std::vector<Print> prints;
    for (const EffectLimit& e : kEffects) {
        const SAMPLE* s = static_cast<const SAMPLE*>(gameData[e.object].dat);
        std::vector<int> pcm = signedPcm(s);
        int zc = 0;
        for (size_t i = 1; i < pcm.size(); i++)
            zc += (pcm[i - 1] < 0) != (pcm[i] < 0);
        double seconds = static_cast<double>(s->len) / s->freq;
        prints.push_back({seconds, zc / seconds});
    }
    for (size_t a = 0; a < prints.size(); a++)
        for (size_t b = a + 1; b < prints.size(); b++) {
            bool lengthDiffers = std::fabs(prints[a].seconds - prints[b].seconds) > 0.05;
            bool colourDiffers = std::fabs(prints[a].crossings - prints[b].crossings) >
                                 0.1 * std::max(prints[a].crossings, prints[b].crossings);
            EXPECT_TRUE(lengthDiffers || colourDiffers)
                << kEffects[a].object << " and " << kEffects[b].object << " are alike";
        }
}

double rmsDb(const std::vector<int>& pcm) {
    double sum = 0;
    for (int v : pcm)
        sum += static_cast<double>(v) * v;
    return 10.0 * std::log10(sum / pcm.size() / (32768.0 * 32768.0));
}

// Two one-pole low-passes in a row at `hz`: what is left is the body under an effect.
std::vector<int> lowBand(const std::vector<int>& pcm, int freq, double hz) {
    const double a = 1.0 - std::exp(-2.0 * 3.14159265358979 * hz / freq);
    double y1 = 0, y2 = 0;
    std::vector<int> out(pcm.size());
    for (size_t i = 0; i < pcm.size(); i++) {
        y1 += a * (pcm[i] - y1);
        y2 += a * (y1 - y2);
        out[i] = static_cast<int>(y2);
    }
    return out;
}

TEST(EffectSamples, StandAtOneLevelAndExplosionsHaveBody) {
    // The effects are heard side by side: none may stand far above the others (a held tone
    // scaled to the explosions' peak would), and each explosion keeps a deep thump under its
    // noise instead of a thin crackle.
    double quietest = 0, loudest = -100;
    for (const EffectLimit& e : kEffects) {
        const SAMPLE* s = static_cast<const SAMPLE*>(gameData[e.object].dat);
        const double level = rmsDb(signedPcm(s));
        quietest = std::min(quietest, level);
        loudest = std::max(loudest, level);
        SCOPED_TRACE(e.object);
        EXPECT_LT(level, -16.0) << "far louder than the rest";
    }
    EXPECT_LT(loudest - quietest, 4.0);
    for (int object :
         {OBJ_SAMPLE_BIG_EXPLOSION, OBJ_SAMPLE_MEDIUM_EXPLOSION, OBJ_SAMPLE_SMALL_EXPLOSION}) {
        const SAMPLE* s = static_cast<const SAMPLE*>(gameData[object].dat);
        const std::vector<int> pcm = signedPcm(s);
        EXPECT_GT(rmsDb(lowBand(pcm, s->freq, 120.0)) - rmsDb(pcm), -7.0)
            << "object " << object << " has no low end";
    }
}

TEST(EffectSamples, FireIsPunchy) {
    // The loudest moment of a shot comes right at its start.
    const SAMPLE* s = static_cast<const SAMPLE*>(gameData[OBJ_SAMPLE_FIRE].dat);
    std::vector<int> pcm = signedPcm(s);
    size_t loudest = 0;
    for (size_t i = 0; i < pcm.size(); i++)
        if (std::abs(pcm[i]) > std::abs(pcm[loudest])) loudest = i;
    EXPECT_LT(static_cast<double>(loudest) / s->freq, 0.03);
}

// The module loaded straight from the object's bytes, as DUMB's datafile loader would.
struct Module {
    DUH* duh = nullptr;
    Module() {
        const DATAFILE& o = gameData[OBJ_MUSIC];
        DUMBFILE* f = dumbfile_open_memory(static_cast<const char*>(o.dat), o.size);
        if (!f) return;
        duh = dumb_read_it(f);
        dumbfile_close(f);
    }
    ~Module() {
        if (duh) unload_duh(duh);
    }
};

int countLoop(void* data) {
    ++*static_cast<int*>(data);
    return 0; // keep playing
}

TEST(Music, DumbRendersOverAMinuteOfCleanMusicThatLoops) {
    ASSERT_EQ(gameData[OBJ_MUSIC].type, DUMB_DAT_IT);
    Module m;
    ASSERT_NE(m.duh, nullptr) << "DUMB cannot read the module";
    dumb_it_do_initial_runthrough(m.duh);
    const double length = duh_get_length(m.duh) / 65536.0;
    EXPECT_GE(length, 60.0);
    EXPECT_LT(length, 180.0);

    DUH_SIGRENDERER* sr = duh_start_sigrenderer(m.duh, 0, 2, 0);
    ASSERT_NE(sr, nullptr);
    DUMB_IT_SIGRENDERER* it = duh_get_it_sigrenderer(sr);
    ASSERT_NE(it, nullptr);
    int loops = 0;
    dumb_it_set_loop_callback(it, countLoop, &loops);

    // Render past the end of the order list in tenths of a second, checking every second
    // for sound and clipping and noting which channels and samples were heard.
    const int rate = 44100, chunk = rate / 10;
    const int seconds = static_cast<int>(length) + 6;
    std::vector<short> buf(static_cast<size_t>(chunk) * 2);
    std::set<int> channelsHeard, samplesHeard;
    double firstLoopAt = -1;
    int peak = 0;
    double quietest = 1e9, loudest = 0, total = 0;
    for (int s = 0; s < seconds; s++) {
        double sum = 0;
        for (int c = 0; c < 10; c++) {
            long got = duh_render(sr, 16, 0, 1.0f, 65536.0f / rate, chunk, buf.data());
            ASSERT_EQ(got, chunk) << "rendering stopped at " << s << " s";
            for (short v : buf) {
                sum += static_cast<double>(v) * v;
                peak = std::max(peak, std::abs(static_cast<int>(v)));
            }
            for (int ch = 0; ch < DUMB_IT_N_CHANNELS; ch++) {
                DUMB_IT_CHANNEL_STATE st;
                dumb_it_sr_get_channel_state(it, ch, &st);
                if (st.sample > 0 && st.volume > 0) {
                    channelsHeard.insert(ch);
                    samplesHeard.insert(st.sample);
                }
            }
            if (loops > 0 && firstLoopAt < 0) firstLoopAt = s + c / 10.0;
        }
        const double second = std::sqrt(sum / (10.0 * buf.size()));
        quietest = std::min(quietest, second);
        loudest = std::max(loudest, second);
        total += sum;
    }
    duh_end_sigrenderer(sr);

    EXPECT_GT(quietest, 1000.0) << "a silent second";
    EXPECT_LT(peak, 32767) << "the mix clips";
    // Loud enough to carry under the effects, and not one flat level for a whole game: the
    // loudest second stands well above the quietest.
    const double level = std::sqrt(total / (10.0 * seconds * buf.size()));
    EXPECT_GT(20.0 * std::log10(level / 32768.0), -17.0);
    EXPECT_GT(20.0 * std::log10(loudest / quietest), 6.0);
    EXPECT_GE(channelsHeard.size(), 4u);
    EXPECT_GE(samplesHeard.size(), 8u); // drums, bass, pad, lead and pluck all sound
    // It repeats only after the whole piece, and goes on playing afterwards.
    EXPECT_EQ(loops, 1);
    EXPECT_GE(firstLoopAt, 60.0);
    EXPECT_NEAR(firstLoopAt, length, 0.2);
}

} // namespace
