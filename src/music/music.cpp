#include "music/music.h"

DUH* musicDuh = nullptr;
AL_DUH_PLAYER* musicPlayer = nullptr;

void startGameMusic() {}
void musicTick() {}
void stopGameMusic() {}
void pauseGameMusic() {}
void resumeGameMusic() {}
