#include "game/sound.h"

#include "frame/settings.h"
#include "frame/resources.h"
#include "game/recording.h"

SampleStarter startSample = play_sample;

// The factor is the float 0.69999999; the product is kept in double precision, as the
// game's old floating-point unit kept it, so 200 gives 139.99999 and truncates to 139.
// (A float product would round to 140.0 first.)
int soundVolume(int volume) {
    return static_cast<int>(volume * static_cast<double>(SOUND_VOLUME_SCALE));
}

int soundPan(int pan) {
    return swapStereo ? 255 - pan : pan;
}

void playSound(int id, int volume, int pan, int frequency, int loop) {
    noteSoundRequest(id, volume, pan, frequency, loop);
    // Without a sound driver nothing is touched, not even the datafile.
    if (!soundInstalled) return;
    if (id < 0 || id >= SOUND_COUNT) return;
    const SAMPLE* sample = static_cast<const SAMPLE*>(gameData[SOUND_OBJECTS[id]].dat);
    startSample(sample, soundVolume(volume), soundPan(pan), frequency, loop);
}
