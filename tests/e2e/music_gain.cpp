// Finds the game's music in a capture of what it played (ALSA's file sink: 16-bit unsigned
// stereo at the music's rate) and measures the gain each stretch was played at, against the
// same module rendered here unfaded, as the game's player renders it.
// Usage: zarnok_music_gain DATAFILE CAPTURE
// Output: "start FRAME" (the capture frame where the music begins), then one line a buffer of
// the player from there on: "J OFFSET SONG GAIN SIGMA": the capture's buffer J at byte OFFSET
// holds the song's buffer SONG (the module's frames SONG * MUSIC_BUFFER onward) times GAIN,
// give or take SIGMA (the fit's standard error); SONG -1 where it holds no sound at all. The
// buffer the player stopped within is measured up to the stop.
//
// Why buffers: DUMB's Allegro player renders MUSIC_BUFFER frames at a time, each at the volume
// of the moment, into one half of a looping stream, while Allegro's mixer plays the other half
// into the sink. The sink takes frames at its own pace, so a half the game did not refill in
// time is played again: the capture is a sequence of whole player buffers, the n-th always in
// half n % 2, a new one or the last one that half held. Sound effects add on top; the fit
// leaves them in the residual, which SIGMA reflects.
#include <allegro.h>
#include <aldumb.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "frame/objects.h"
#include "headless.h"
#include "music/module_load.h"
#include "music/music.h"

namespace {

constexpr long BLOCK = MUSIC_BUFFER;
constexpr long BLOCK_SAMPLES = BLOCK * MUSIC_CHANNELS;

std::vector<short> capture; // signed samples, interleaved
std::vector<short> song;    // the module unfaded, BLOCK frames at a time
DUH_SIGRENDERER* renderer = nullptr;

bool readCapture(const char* path) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    unsigned char bytes[8192];
    std::size_t n;
    while ((n = std::fread(bytes, 1, sizeof bytes, f)) > 0)
        for (std::size_t i = 0; i + 1 < n; i += 2)
            capture.push_back(static_cast<short>((bytes[i] | bytes[i + 1] << 8) - 32768));
    std::fclose(f);
    return true;
}

// The song rendered up to and including buffer k, the way al_poll_duh renders it.
const short* songBlock(long k) {
    while (static_cast<long>(song.size()) < (k + 1) * BLOCK_SAMPLES) {
        unsigned short out[BLOCK_SAMPLES];
        long n = duh_render(renderer, 16, 1, MUSIC_VOLUME, 65536.0f / MUSIC_FREQUENCY, BLOCK, out);
        for (long i = 0; i < BLOCK_SAMPLES; ++i)
            song.push_back(static_cast<short>(i < n * MUSIC_CHANNELS ? out[i] - 32768 : 0));
    }
    return &song[k * BLOCK_SAMPLES];
}

struct Fit {
    double gain = 0, sigma = 0, corr = 0;
};

// Least squares: the capture's `frames` frames from `at` as gain times the song's buffer k.
Fit fit(long at, long k, long frames = BLOCK) {
    const short* s = songBlock(k);
    double cc = 0, ss = 0, cs = 0;
    for (long i = 0; i < frames * MUSIC_CHANNELS; ++i) {
        double c = capture[at * MUSIC_CHANNELS + i], r = s[i];
        cc += c * c;
        ss += r * r;
        cs += c * r;
    }
    Fit f;
    if (ss == 0 || cc == 0) return f;
    f.gain = cs / ss;
    f.corr = cs / std::sqrt(cc * ss);
    double residual = cc - cs * cs / ss;
    f.sigma = std::sqrt((residual > 0 ? residual : 0) / (frames * MUSIC_CHANNELS - 1) / ss);
    return f;
}

// The frames up to the last one with sound in the capture's `frames` frames from `at`.
long soundFrames(long at, long frames) {
    while (frames > 0 && capture[(at + frames - 1) * MUSIC_CHANNELS] == 0 &&
           capture[(at + frames - 1) * MUSIC_CHANNELS + 1] == 0)
        --frames;
    return frames;
}

// The frame where the player's stream started: the first sound, lined up exactly with the
// song's first buffer.
long findStart(long frames) {
    long first = 0;
    while (first < frames && capture[first * 2] == 0 && capture[first * 2 + 1] == 0)
        ++first;
    const short* s = songBlock(0);
    long lead = 0;
    while (lead < BLOCK && s[lead * 2] == 0 && s[lead * 2 + 1] == 0)
        ++lead;
    long best = -1;
    double bestCorr = 0.5;
    for (long at = first - lead - 64; at <= first - lead + 64; ++at) {
        if (at < 0 || at + BLOCK > frames) continue;
        Fit f = fit(at, 0);
        if (f.corr > bestCorr) bestCorr = f.corr, best = at;
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATAFILE CAPTURE\n", argv[0]);
        return 2;
    }
    if (!startAllegroHeadless()) return 1;
    registerMusicLoader();
    packfile_password(DATAFILE_PASSWORD);
    DATAFILE* data = load_datafile(argv[1]);
    packfile_password(nullptr);
    if (!data || data[OBJ_MUSIC].type != DUMB_DAT_IT || !data[OBJ_MUSIC].dat) {
        std::fprintf(stderr, "no music in %s\n", argv[1]);
        return 1;
    }
    if (!readCapture(argv[2])) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 1;
    }
    renderer = duh_start_sigrenderer(static_cast<DUH*>(data[OBJ_MUSIC].dat), 0, MUSIC_CHANNELS,
                                     MUSIC_START);
    const long frames = static_cast<long>(capture.size()) / MUSIC_CHANNELS;
    const long start = findStart(frames);
    if (start < 0) {
        std::fprintf(stderr, "the song's start is not in %s\n", argv[2]);
        return 1;
    }
    std::printf("start %ld\n", start);
    // The two halves hold the newest buffer and the one before it; a half about to play holds
    // one of those or, refilled meanwhile, the next: of those, the one of its parity that fits.
    long newest = 0;
    for (long j = 0; start + (j + 1) * BLOCK <= frames; ++j) {
        const long at = start + j * BLOCK;
        // Stopped within this buffer (silence follows it): measured up to the stop.
        const bool last = start + (j + 2) * BLOCK <= frames && soundFrames(at + BLOCK, BLOCK) == 0;
        const long length = last ? soundFrames(at, BLOCK) : BLOCK;
        long held = -1;
        Fit best;
        for (long k = newest - 1; k <= newest + 1 && length > 0; ++k) {
            if (k < 0 || (k - j) % 2 != 0) continue;
            Fit f = fit(at, k, length);
            if (held < 0 || f.corr > best.corr) held = k, best = f;
        }
        if (best.corr == 0) held = -1;
        if (held > newest) newest = held;
        std::printf("%ld %ld %ld %.6f %.6f\n", j, at * MUSIC_CHANNELS * 2, held, best.gain,
                    best.sigma);
    }
    duh_end_sigrenderer(renderer);
    unload_datafile(data);
    return 0;
}
