#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <allegro.h>

#include <cstring>
#include <string>
#include <functional>
#include <vector>

#include "screens/language.h"
#include "frame/quit_signal.h"
#include "frame/startup.h"
#include "frame/texts.h"
#include "game/loop.h"
#include "screens/game_screen.h"
#include "game/simulation.h"
#include "game/world.h"
#include "render/render.h"
#include "render_support.h"
#include "screens_player.h"
#include "scores/topten_screen.h"
#include "screens/menu.h"
#include "screens/story.h"
#include "screens/switching.h"

namespace {

constexpr int JUNK = 7;

struct Repaint {
    int screenId;
    void (*handedOver)();            // the repaint the screen hands to the switching module
    std::function<void()> freshDraw; // what the screen itself draws when it is shown
};

void freshGameFrame() {
    fullRedrawRequested = true;
    renderFrame();
}

const Repaint kScreens[] = {
    {SCREEN_LANGUAGE, drawLanguageScreen, [] { drawLanguageScreen(); }},
    {SCREEN_MAIN_MENU, repaintMainMenu,
     [] {
         drawMainMenu();
         drawMenuItems();
     }},
    {SCREEN_STORY, drawStoryScreen, [] { drawStoryScreen(); }},
    {SCREEN_INSTRUCTIONS, drawMissionScreen, [] { drawMissionScreen(); }},
    {SCREEN_TOP_TEN_ENTRY, repaintNameEntry,
     [] {
         drawNameEntryScreen();
         drawNameEntryField();
     }},
    {SCREEN_TOP_TEN, drawTopTenScreen, [] { drawTopTenScreen(); }},
    {SCREEN_GAME, repaintGameScreen, freshGameFrame},
};

// The player's input to the game screen in these tests: nothing, until Escape is held.
bool escapeHeld = false;
TickInput playerInput() {
    TickInput in;
    in.escape = escapeHeld;
    return in;
}

class DisplaySwitch : public ::testing::Test {
  protected:
    void SetUp() override {
        selectUiTexts(LANG_ENGLISH);
        simStartGame(2, 11);
        for (int t = 0; t < 200; t++)
            simTick(SimInput{});
        resetTopTen();
        std::strcpy(nameEntryBuffer, "Ab.c................");
        entryPosition = 3;
        switchedOut = false;
    }
    void TearDown() override {
        switchedOut = false;
        enterScreen(SCREEN_LANGUAGE, nullptr);
        readTickInput = savedRead;
        escapeHeld = false;
    }
    TickInput (*savedRead)() = readTickInput;
    static void junk() {
        clear_to_color(screen, JUNK);
        clear_to_color(backbuffer, JUNK);
    }
};

TEST_F(DisplaySwitch, CallbacksDrawNothingAndTheNextPassRepaintsTheCurrentScreen) {
    BITMAP* gotScreen = create_bitmap(640, 480);
    BITMAP* gotBack = create_bitmap(640, 480);
    for (const Repaint& r : kScreens) {
        SCOPED_TRACE(r.screenId);
        enterScreen(r.screenId, r.handedOver);
        junk();
        onSwitchOut();
        EXPECT_TRUE(switchedOut);
        onSwitchIn();
        // The callbacks run on Allegro's thread: they must leave the bitmaps alone.
        EXPECT_EQ(rendertest::countNot(screen, 0, 0, 639, 479, JUNK), 0);
        EXPECT_EQ(rendertest::countNot(backbuffer, 0, 0, 639, 479, JUNK), 0);
        EXPECT_TRUE(switchedOut) << "cleared before the screen was repainted";

        serviceDisplaySwitch();
        EXPECT_FALSE(switchedOut);
        blit(screen, gotScreen, 0, 0, 0, 0, 640, 480);
        blit(backbuffer, gotBack, 0, 0, 0, 0, 640, 480);
        EXPECT_GT(rendertest::countNot(gotScreen, 0, 0, 639, 479, JUNK), 640 * 480 / 2);

        junk();
        r.freshDraw();
        EXPECT_EQ(rendertest::compareBitmaps(gotScreen, screen), "");
        EXPECT_EQ(rendertest::compareBitmaps(gotBack, backbuffer), "");
    }
    destroy_bitmap(gotScreen);
    destroy_bitmap(gotBack);
}

TEST_F(DisplaySwitch, UnknownScreenRepaintsNothingButLetsTheClockRun) {
    enterScreen(42, nullptr);
    junk();
    onSwitchOut();
    onSwitchIn();
    serviceDisplaySwitch();
    EXPECT_FALSE(switchedOut);
    EXPECT_EQ(rendertest::countNot(screen, 0, 0, 639, 479, JUNK), 0);
}

// X may report one focus change twice. A second switch-out that comes while the screen is
// already away must not pause it again after the switch-in has resumed it (the game's music
// then stayed silent for the rest of the game).
TEST_F(DisplaySwitch, ARepeatedSwitchIsOneSwitch) {
    static std::vector<char> calls;
    calls.clear();
    enterScreen(
        SCREEN_GAME, [] { calls.push_back('r'); }, [] { calls.push_back('a'); });
    onSwitchOut();
    std::thread allegro([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        onSwitchOut();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        onSwitchIn();
        onSwitchIn();
    });
    serviceDisplaySwitch(); // away, rests, then back
    allegro.join();
    for (int pass = 0; pass < 3; pass++)
        serviceDisplaySwitch();
    EXPECT_EQ(std::string(calls.begin(), calls.end()), "ar");
    EXPECT_FALSE(switchedOut);
}

// Each screen, while its own loop waits, hands over the repaint that draws it: a switch away
// and back in the middle of the loop shows the screen as it draws itself.
TEST_F(DisplaySwitch, EveryWaitingScreenIsRepaintedByItsOwnDrawing) {
    struct Case {
        const char* name;
        void (*run)();
        std::vector<screenstest::Step> end; // what ends the screen's loop
        std::function<void()> freshDraw;
    };
    const Case cases[] = {
        {"language", runLanguageSelection, {{.keyChar = '2'}}, [] { drawLanguageScreen(); }},
        {"menu",
         runMainMenu,
         {{.keyChar = 27}},
         [] {
             drawMainMenu();
             drawMenuItems();
         }},
        {"story",
         showStoryAndMission,
         {{.buttons = 1}, {.buttons = 0}, {.buttons = 1}, {.buttons = 0}},
         [] { drawStoryScreen(); }},
        {"top ten", showTopTen, {{.buttons = 1}, {.buttons = 0}}, [] { drawTopTenScreen(); }},
    };
    BITMAP* seen = create_bitmap(640, 480);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selectUiTexts(LANG_ENGLISH);
        screenstest::Player p;
        p.steps = {{.buttons = 0,
                    .also =
                        [] {
                            junk();
                            onSwitchOut();
                            onSwitchIn();
                        }},
                   {.also = [&] { blit(screen, seen, 0, 0, 0, 0, 640, 480); }}};
        p.steps.insert(p.steps.end(), c.end.begin(), c.end.end());
        {
            screenstest::PlayerScope scope(p);
            c.run();
        }
        EXPECT_GT(rendertest::countNot(seen, 0, 0, 639, 479, JUNK), 640 * 480 / 2);
        junk();
        c.freshDraw();
        EXPECT_EQ(rendertest::compareBitmaps(seen, screen), "");
    }
    destroy_bitmap(seen);
    selectUiTexts(LANG_ENGLISH);
}

TEST_F(DisplaySwitch, APassWithoutASwitchDoesNothing) {
    enterScreen(SCREEN_MAIN_MENU, repaintMainMenu);
    junk();
    serviceDisplaySwitch();
    EXPECT_EQ(rendertest::countNot(screen, 0, 0, 639, 479, JUNK), 0);
}

TEST_F(DisplaySwitch, LogicClockCountsNothingWhileSwitchedOut) {
    logicTicks = 0;
    onSwitchOut();
    for (int i = 0; i < 5; i++)
        onLogicTimer();
    EXPECT_EQ(logicTicks.load(), 0);
    enterScreen(SCREEN_MAIN_MENU, repaintMainMenu);
    onSwitchIn();
    onLogicTimer();
    EXPECT_EQ(logicTicks.load(), 0) << "the clock runs again only once the screen is repainted";
    serviceDisplaySwitch();
    onLogicTimer();
    EXPECT_EQ(logicTicks.load(), 1);
    logicTicks = 0;
}

// The real game loop, with the timer replaced by one timer call per frame. The switch-in comes
// from another thread, as Allegro's does: while away the loop sleeps (no frame is drawn) and the
// world stands still; afterwards the game resumes and ends.
TEST_F(DisplaySwitch, GameRestsWhileAwayAndResumes) {
    struct Probe {
        int frames = 0;
        int framesWhenBack = -1;
        float starXAtSwitch = 0;
        float starXBeforeReturn = 0;
        int spawnTimerAtSwitch = 0;
        int spawnTimerBeforeReturn = 0;
        std::thread comesBack;
    };
    static Probe probe;
    probe.frames = 0;
    probe.framesWhenBack = -1;
    auto savedTimer = installLogicTimer;
    auto savedDraw = drawGameFrame;
    installLogicTimer = [] { return 0; };
    readTickInput = playerInput;
    drawGameFrame = [] {
        probe.frames++;
        onLogicTimer();
        if (probe.frames == 40) {
            onSwitchOut();
            probe.starXAtSwitch = stars[0].x;
            probe.spawnTimerAtSwitch = spawnTimer;
            probe.comesBack = std::thread([] {
                std::this_thread::sleep_for(std::chrono::milliseconds(60));
                probe.framesWhenBack = probe.frames;
                probe.starXBeforeReturn = stars[0].x;
                probe.spawnTimerBeforeReturn = spawnTimer;
                onSwitchIn();
            });
        }
        if (probe.frames == 200) escapeHeld = true;
        if (probe.frames > 2000) escapeHeld = true; // never hang the suite
    };
    difficulty = 1;
    enterScreen(SCREEN_GAME, repaintGameScreen, leaveGameScreen);
    runGame();
    probe.comesBack.join();
    installLogicTimer = savedTimer;
    drawGameFrame = savedDraw;

    EXPECT_EQ(probe.framesWhenBack, 40) << "frames were drawn while switched away";
    EXPECT_EQ(probe.starXBeforeReturn, probe.starXAtSwitch);
    EXPECT_EQ(probe.spawnTimerBeforeReturn, probe.spawnTimerAtSwitch);
    EXPECT_FALSE(switchedOut);
    // 40 frames before, none while away, the rest until Escape plus the 75-tick countdown.
    EXPECT_GE(probe.frames, 200 + 75);
    EXPECT_LT(probe.frames, 2000);
}

// A quit signal that comes while the window is away must not wait for the window to come back:
// the resting loop ends and the game loop leaves through its normal end.
TEST_F(DisplaySwitch, QuitSignalWhileAwayEndsTheRest) {
    installQuitSignals();
    clearQuitSignal();
    static std::thread signaller;
    static int frames;
    frames = 0;
    auto savedTimer = installLogicTimer;
    auto savedDraw = drawGameFrame;
    installLogicTimer = [] { return 0; };
    readTickInput = playerInput;
    drawGameFrame = [] {
        frames++;
        onLogicTimer();
        if (frames == 20) {
            onSwitchOut();
            signaller = std::thread([] {
                std::this_thread::sleep_for(std::chrono::milliseconds(60));
                raise(SIGTERM);
            });
        }
        if (frames > 2000) escapeHeld = true; // never hang the suite
    };
    difficulty = 1;
    currentScreen = SCREEN_GAME;
    const auto start = std::chrono::steady_clock::now();
    runGame();
    const auto took = std::chrono::steady_clock::now() - start;
    signaller.join();
    installLogicTimer = savedTimer;
    drawGameFrame = savedDraw;
    const int status = quitExitStatus();
    clearQuitSignal();
    onSwitchIn();
    serviceDisplaySwitch();

    EXPECT_EQ(status, 128 + SIGTERM);
    EXPECT_LE(frames, 21) << "the game went on drawing after the signal";
    // Not a speed check: without the signal in the rest's condition the loop would sleep forever.
    EXPECT_LT(took, std::chrono::seconds(30));
}

} // namespace
