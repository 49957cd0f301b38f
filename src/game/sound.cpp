#include "game/sound.h"

// Stand-in until the sound effects land.
void playSound(int, int, int, int, int) {}
