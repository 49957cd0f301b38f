#pragma once

enum SoundId : int {
    SOUND_FIRE = 0,
    SOUND_HIT = 1,
    SOUND_SMALL_EXPLOSION = 2,
    SOUND_MEDIUM_EXPLOSION = 3,
    SOUND_BIG_EXPLOSION = 4,
    SOUND_DEMOLITION = 5,
    SOUND_WAVE_START = 6,
};
inline constexpr float SOUND_VOLUME_SCALE = 0.7f;

void playSound(int id, int volume, int pan, int frequency, int loop);
