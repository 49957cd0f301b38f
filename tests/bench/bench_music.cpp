#include "bench_music.h"

#include <aldumb.h>

#include <array>

#include "frame/objects.h"
#include "frame/startup.h"
#include "music/music.h"
#include "screens/menu.h"

namespace {

constexpr int SAMPLES_PER_TICK = MUSIC_FREQUENCY / 25;
DUH_SIGRENDERER* renderer = nullptr;
// One short per channel for each sample position: 1764 * 2 = 3528 in stereo.
std::array<short, SAMPLES_PER_TICK * MUSIC_CHANNELS> buffer;
MusicPlayerCalls savedCalls;

int renderTickShare(AL_DUH_PLAYER*) {
    // 16-bit unsigned samples at the player's volume and rate, as it fills its stream.
    return static_cast<int>(duh_render(renderer, 16, 1, MUSIC_VOLUME, 65536.0f / MUSIC_FREQUENCY,
                                       SAMPLES_PER_TICK, buffer.data()));
}

void keepVolume(AL_DUH_PLAYER*, float) {}

} // namespace

void startBenchMusic() {
    DUH* duh = static_cast<DUH*>(gameData[OBJ_MUSIC].dat);
    renderer = duh_start_sigrenderer(duh, 0, MUSIC_CHANNELS, MUSIC_START);
    savedCalls = musicCalls;
    musicCalls.poll = renderTickShare;
    musicCalls.setVolume = keepVolume;
    musicPlayer = reinterpret_cast<AL_DUH_PLAYER*>(&renderer); // never used as a player
    soundInstalled = true;
    musicOn = true;
}

void stopBenchMusic() {
    duh_end_sigrenderer(renderer);
    renderer = nullptr;
    musicCalls = savedCalls;
    musicPlayer = nullptr;
    soundInstalled = false;
}
