#pragma once
// The loaded tune and its player: start-up loads the one and shutdown stops the other, without
// needing the rest of the music.
#include <aldumb.h>

extern DUH* musicDuh;
extern AL_DUH_PLAYER* musicPlayer;
