#pragma once
#include <allegro.h>

#include "frame/objects.h"

enum SoundId : int {
    SOUND_FIRE = 0,
    SOUND_HIT = 1,
    SOUND_SMALL_EXPLOSION = 2,
    SOUND_MEDIUM_EXPLOSION = 3,
    SOUND_BIG_EXPLOSION = 4,
    SOUND_DEMOLITION = 5,
    SOUND_WAVE_START = 6,
};
constexpr int SOUND_COUNT = 7;
inline constexpr float SOUND_VOLUME_SCALE = 0.7f;

// The datafile sample of each effect, by id.
inline constexpr int SOUND_OBJECTS[SOUND_COUNT] = {OBJ_SAMPLE_FIRE,
                                                   OBJ_SAMPLE_HIT,
                                                   OBJ_SAMPLE_SMALL_EXPLOSION,
                                                   OBJ_SAMPLE_MEDIUM_EXPLOSION,
                                                   OBJ_SAMPLE_BIG_EXPLOSION,
                                                   OBJ_SAMPLE_DEMOLITION,
                                                   OBJ_SAMPLE_WAVE_START};

void playSound(int id, int volume, int pan, int frequency, int loop);

// The volume and pan playSound hands on: the volume scaled by the single-precision factor
// and truncated, the pan mirrored when the player swapped the speakers.
int soundVolume(int volume);
int soundPan(int pan);

// What starts a sample: Allegro's play_sample; tests put a recorder here.
using SampleStarter = int (*)(const SAMPLE* sample, int volume, int pan, int frequency, int loop);
extern SampleStarter startSample;
