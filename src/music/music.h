#pragma once
#include <aldumb.h>

#include "music/music_player.h"

// Playback parameters of al_start_duh; the log lines always print these constants.
constexpr int MUSIC_CHANNELS = 2;
constexpr long MUSIC_START = 0;
constexpr float MUSIC_VOLUME = 1.0f;
constexpr long MUSIC_BUFFER = 4096;
constexpr int MUSIC_FREQUENCY = 44100;

// Called by the menu right before and after a game, only with sound and music on.
void startGameMusic();
void stopGameMusic();
// The music step of a logic tick: with sound and music on, the fade of a lost game,
// then a poll.
void musicTick();
// For the display switch (the caller checks that the game screen is showing); they act
// only with sound and music on and a player running.
void pauseGameMusic();
void resumeGameMusic();

// The volume of the fade during the end countdown, in single precision.
float musicFadeVolume(int endCountdown);

// The DUMB player calls, in one table so that tests can watch them.
struct MusicPlayerCalls {
    AL_DUH_PLAYER* (*start)(DUH*, int, long, float, long, int);
    void (*setVolume)(AL_DUH_PLAYER*, float);
    int (*poll)(AL_DUH_PLAYER*);
    void (*pause)(AL_DUH_PLAYER*);
    void (*resume)(AL_DUH_PLAYER*);
    void (*stop)(AL_DUH_PLAYER*);
};
extern MusicPlayerCalls musicCalls;
