// The 30 attack waves: their composition, the launches from the side edges, the end of a
// wave with its bonuses, and the win after the last one.
#include "game/waves.h"

#include "game/random.h"
#include "game/scoring.h"
#include "game/sound.h"
#include "game/world.h"

namespace {

struct LaunchPoint {
    int x;
    int y;
    float heading; // degrees
};

// Left and right edge, high and low; rightward launches point slightly away from the band edge.
constexpr LaunchPoint LAUNCH_POINTS[4] = {
    {-10, 30, 5.0f},
    {650, 30, 175.0f},
    {-10, 140, 355.0f},
    {650, 140, 185.0f},
};

// The biggest size that the draw allows and that still has saucers to launch, or -1.
int chooseSize(int draw) {
    int size = -1;
    if (SOS < STK) size = SAUCER_SMALL;
    if (draw <= 1 && MOS < MTK) size = SAUCER_MEDIUM;
    if (draw == 0 && BOS < BTK) size = SAUCER_BIG;
    return size;
}

void tryLaunch() {
    int s = enmyStack.peek();
    if (s < 0) return; // every saucer slot is in flight
    int size = chooseSize(randomBelow(3));
    if (size < 0) return; // nothing of the allowed sizes left: try again next tick
    const LaunchPoint& p = LAUNCH_POINTS[randomBelow(4)];
    enemies[s].start(p.x, p.y, p.heading, size, s);
    enmyStack.pop();
    spawnTimer = LAUNCH_INTERVAL;
}

} // namespace

WaveCounts waveComposition(int difficulty, int w) {
    bool third = w % 3 == 0;
    switch (difficulty) {
    case 1:
        return third ? WaveCounts{w, 0, 0} : WaveCounts{w, w / 3, w / 4};
    case 2:
        return third ? WaveCounts{0, w, 0} : WaveCounts{w, w / 2 + 2, w / 3};
    default:
        return third ? WaveCounts{0, 0, w / 2} : WaveCounts{w, w / 2 + 3, w / 3 + 3};
    }
}

void updateWave() {
    if (spawnTimer > 0) spawnTimer -= 1;
    if (spawnTimer <= 0) {
        spawnTimer = 0;
        tryLaunch();
    }
    for (Enemy& e : enemies)
        e.update();
    if (STK == 0 && MTK == 0 && BTK == 0) startNextWave();
}

void startNextWave() {
    if (gameWon) return; // a tick still owed after the win must not score or start anything
    if (wave <= WAVE_COUNT) {
        buildingBonus =
            (buildingFloors[0] + buildingFloors[1] + buildingFloors[2] + buildingFloors[3]) *
            FLOOR_BONUS;
        accuracyBonus = static_cast<int>(ACCURACY_BONUS * accuracy);
        playSound(SOUND_WAVE_START, 255, 128, 1000, 0);
        wavePause = WAVE_PAUSE_TICKS;
        wave += 1;
        WaveCounts c = waveComposition(difficulty, wave);
        STK = c.small;
        MTK = c.medium;
        BTK = c.big;
        if (wave > 1) {
            addScore(buildingBonus * difficulty);
            addScore(accuracyBonus * difficulty);
        }
    }
    if (wave > WAVE_COUNT) {
        gameWon = true;
        wave = WAVE_COUNT;
        STK = MTK = BTK = 0;
        shownScore = score;
    }
}
