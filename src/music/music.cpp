#include "music/music.h"

#include <cinttypes>
#include <cstdint>

#include "frame/debuglog.h"
#include "frame/objects.h"
#include "frame/settings.h"
#include "frame/resources.h"
#include "game/world.h"

DUH* musicDuh = nullptr;
AL_DUH_PLAYER* musicPlayer = nullptr;

MusicPlayerCalls musicCalls = {al_start_duh, al_duh_set_volume, al_poll_duh,
                               al_pause_duh, al_resume_duh,     al_stop_duh};

namespace {

// Lines a), b) and c) differ only in their letter; addresses in lower-case hex, 0 for none.
void logMusicLine(char letter, const AL_DUH_PLAYER* player, const DUH* duh) {
    debugLogf("%c) DUMB plyr: %" PRIxPTR " | DUMB duh: %" PRIxPTR
              " | ch: %i | vol: %2.4f | buf: %i | freq: %i",
              letter, reinterpret_cast<uintptr_t>(player), reinterpret_cast<uintptr_t>(duh),
              MUSIC_CHANNELS, static_cast<double>(MUSIC_VOLUME), static_cast<int>(MUSIC_BUFFER),
              MUSIC_FREQUENCY);
}

bool musicActive() {
    return soundInstalled && musicOn;
}

} // namespace

float musicFadeVolume(int endCountdown) {
    return static_cast<float>(endCountdown) * (1.0f / 75);
}

void startGameMusic() {
    const DATAFILE& object = gameData[OBJ_MUSIC];
    musicDuh = static_cast<DUH*>(object.dat);
    // Only an object that DUMB's loader turned into a module may reach the player.
    bool isModule = object.type == DUMB_DAT_IT && musicDuh;
    musicPlayer = isModule ? musicCalls.start(musicDuh, MUSIC_CHANNELS, MUSIC_START, MUSIC_VOLUME,
                                              MUSIC_BUFFER, MUSIC_FREQUENCY)
                           : nullptr;
    logMusicLine('a', musicPlayer, musicDuh);
}

void musicTick() {
    if (!musicActive()) return;
    // A lost or abandoned game fades out over its countdown; a won one keeps full volume.
    if (gameOver && musicPlayer) musicCalls.setVolume(musicPlayer, musicFadeVolume(endCountdown));
    if (musicPlayer) musicCalls.poll(musicPlayer);
}

void stopGameMusic() {
    logMusicLine('b', musicPlayer, musicDuh);
    if (musicPlayer) musicCalls.stop(musicPlayer);
    musicPlayer = nullptr;
    musicDuh = nullptr;
    logMusicLine('c', nullptr, nullptr);
}

void pauseGameMusic() {
    if (!musicActive() || !musicPlayer) return;
    musicCalls.pause(musicPlayer);
    musicCalls.poll(musicPlayer);
}

void resumeGameMusic() {
    if (!musicActive() || !musicPlayer) return;
    musicCalls.resume(musicPlayer);
}
