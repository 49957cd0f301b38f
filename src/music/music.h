#pragma once
#include <aldumb.h>

extern DUH* musicDuh;
extern AL_DUH_PLAYER* musicPlayer;

void startGameMusic();
// The music step of a logic tick: the fade of a lost game, then a poll.
void musicTick();
void stopGameMusic();
// Entry points for the display switch.
void pauseGameMusic();
void resumeGameMusic();
