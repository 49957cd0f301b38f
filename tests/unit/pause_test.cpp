// The player's pause, in the real game loop with the timer replaced by one timer call per pass:
// while paused no tick runs and none is owed, the world and the recording stand still, no frame
// is drawn; P again, or a click, goes on.
#include <gtest/gtest.h>

#include <allegro.h>

#include "frame/display_state.h"
#include "frame/input_feed.h"
#include "frame/mouse.h"
#include "frame/texts.h"
#include "game/loop.h"
#include "game/recording.h"
#include "game/world.h"
#include "screens/game_screen.h"
#include "screens/pause.h"
#include "screens/switching.h"

namespace {

enum class Resume { Key, PauseKey, Click };

struct Probe {
    Resume resume = Resume::Key;
    int frames = 0;
    int pausedPasses = 0;
    int ticksAtPause = -1;
    int owedAtPause = -1;
    WorldHash worldAtPause{};
    bool worldMoved = false;
    bool owedMore = false;
    bool recordedMore = false;
    bool holdButton = false; // the left button is down when the pause begins
    int framesAfterResume = 0;
};
Probe probe;

int pauseKey() {
    return probe.resume == Resume::PauseKey ? KEY_PAUSE : KEY_P;
}

// Drawn once per unpaused pass: the clock owes a tick, the player presses P at frame 30.
void frame() {
    probe.frames++;
    onLogicTimer();
    if (probe.pausedPasses > 0 && ++probe.framesAfterResume == 1) {
        feedMouseButtons(0); // the player lets go of what ended the pause
        feedKeyHeld(pauseKey(), false);
    }
    if (probe.frames == 30) {
        feedKeyHeld(pauseKey(), true); // as Allegro marks a key down
        if (probe.holdButton) feedMouseButtons(1);
    }
    if (probe.framesAfterResume == 20 || probe.frames > 3000) feedKeyHeld(KEY_ESC, true);
}

// Every pass while paused: the timer keeps firing; the player lets go of P, and after 100
// passes goes on by the key again or by a click.
void pausedPass() {
    if (!gamePaused()) return;
    probe.pausedPasses++;
    onLogicTimer();
    if (probe.pausedPasses == 1) {
        probe.ticksAtPause = liveRecording.tickCount;
        probe.owedAtPause = logicTicks;
        probe.worldAtPause = hashWorld();
        feedKeyHeld(KEY_P, false);
        feedKeyHeld(KEY_PAUSE, false);
    }
    probe.worldMoved |= !(hashWorld() == probe.worldAtPause);
    probe.owedMore |= logicTicks != probe.owedAtPause;
    probe.recordedMore |= liveRecording.tickCount != probe.ticksAtPause;
    if (probe.pausedPasses == 50)
        feedMouseButtons(0); // a button held since before the pause: no click
    if (probe.pausedPasses == 101) feedMouseButtons(0); // the click's release ends the pause
    if (probe.pausedPasses > 3000) feedKeyHeld(KEY_P, probe.pausedPasses % 2 != 0); // never hang
    if (probe.pausedPasses == 100) {
        if (probe.resume == Resume::Click)
            feedMouseButtons(1);
        else
            feedKeyHeld(pauseKey(), true);
    }
}

class Pause : public ::testing::TestWithParam<std::tuple<Resume, bool>> {
  protected:
    void SetUp() override {
        selectUiTexts(LANG_ENGLISH);
        probe = Probe{};
        probe.resume = std::get<0>(GetParam());
        probe.holdButton = std::get<1>(GetParam());
        savedTimer = installLogicTimer;
        savedDraw = drawGameFrame;
        installLogicTimer = [] { return 0; };
        drawGameFrame = frame;
        inputPollHook = pausedPass;
        difficulty = 1;
        enterScreen(SCREEN_GAME, repaintGameScreen, leaveGameScreen);
    }
    void TearDown() override {
        installLogicTimer = savedTimer;
        drawGameFrame = savedDraw;
        inputPollHook = nullptr;
        for (int k : {KEY_ESC, KEY_P, KEY_PAUSE})
            feedKeyHeld(k, false);
        feedMouseButtons(0);
        enterScreen(SCREEN_LANGUAGE, nullptr);
    }
    int (*savedTimer)() = nullptr;
    void (*savedDraw)() = nullptr;
};

TEST_P(Pause, NothingMovesUntilThePlayerGoesOn) {
    runGame();
    ASSERT_GE(probe.pausedPasses, 100) << "the game never paused, or went on too early";
    ASSERT_LE(probe.frames, 3000) << "the game never went on";
    EXPECT_FALSE(probe.worldMoved) << "the world moved while paused";
    EXPECT_FALSE(probe.owedMore) << "the clock owed ticks while paused";
    EXPECT_FALSE(probe.recordedMore) << "ticks were recorded while paused";
    // A key ends the pause as it goes down; a click as its button comes up, one pass later.
    EXPECT_EQ(probe.pausedPasses, probe.resume == Resume::Click ? 101 : 100)
        << "the pause did not end at the player's word";
    EXPECT_EQ(probe.framesAfterResume, 20 + 75) << "the game did not go on to its end";
    EXPECT_FALSE(gamePaused());
    EXPECT_FALSE(pausedByPlayer);
    // Every frame drawn owed one tick, and each ran and was recorded (but the last frame's, after
    // which the game was over): none was owed while paused.
    EXPECT_EQ(liveRecording.tickCount, probe.frames - 1);
}

INSTANTIATE_TEST_SUITE_P(ByKeyPauseKeyOrClick, Pause,
                         ::testing::Combine(::testing::Values(Resume::Key, Resume::PauseKey,
                                                              Resume::Click),
                                            ::testing::Bool()));

} // namespace
