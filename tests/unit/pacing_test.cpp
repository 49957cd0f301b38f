// Pacing: a loop with nothing to do sleeps until something wakes it, and a pause sleeps until
// the window is back. Wake-ups come from other threads, as Allegro's timer and input do.
#include <gtest/gtest.h>

#include <allegro.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "frame/pacing.h"

namespace {

using std::chrono::milliseconds;

// Wakes the loop `count` times, `gap` apart, and says when it is done.
struct Waker {
    std::atomic<bool> done{false};
    std::thread thread;
    Waker(int count, milliseconds gap) {
        thread = std::thread([this, count, gap] {
            for (int i = 0; i < count; i++) {
                std::this_thread::sleep_for(gap);
                if (i == count - 1) done = true;
                wakeLoop();
            }
        });
    }
    ~Waker() { thread.join(); }
};

TEST(PacingTest, APacedLoopSleepsBetweenWakeUpsInsteadOfPassingAgain) {
    pacingOn = true;
    int passes = 0;
    {
        Waker waker(4, milliseconds(40)); // 160 ms; a spinning loop passes millions of times
        while (!waker.done) {
            waitForWork();
            passes++;
        }
    }
    pacingOn = false;
    // Each wake-up gives a pass and a second look; the longest sleep adds one every 100 ms.
    EXPECT_GE(passes, 1);
    EXPECT_LT(passes, 40);
}

std::atomic<bool> back{false};
std::atomic<int> looks{0};

TEST(PacingTest, ARestSleepsUntilItsConditionHoldsWhetherOrNotPacingIsOn) {
    back = false;
    looks = 0;
    {
        std::thread comesBack([] {
            std::this_thread::sleep_for(milliseconds(150));
            back = true;
            wakeLoop();
        });
        restUntil([] {
            looks++;
            return back.load();
        });
        comesBack.join();
    }
    EXPECT_TRUE(back);
    EXPECT_LT(looks.load(), 20);
}

TEST(PacingTest, TheSettingComesFromAllegroCfgOrTheCommandLine) {
    struct Case {
        int configured; // -1: no key in the file
        bool commandLine;
        bool paced;
    };
    const Case cases[] = {
        {-1, false, false}, {0, false, false}, {1, false, true}, {-1, true, true}, {0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.configured << " " << c.commandLine);
        if (c.configured < 0)
            set_config_string("zarnok", "pacing", nullptr);
        else
            set_config_int("zarnok", "pacing", c.configured);
        setUpPacing(c.commandLine);
        EXPECT_EQ(pacingOn, c.paced);
        // Paced, input wakes the loop; otherwise Allegro's hooks are left alone.
        EXPECT_EQ(mouse_callback != nullptr, c.paced);
        EXPECT_EQ(keyboard_lowlevel_callback != nullptr, c.paced);
        pacingOn = false;
        mouse_callback = nullptr;
        keyboard_lowlevel_callback = nullptr;
    }
    set_config_string("zarnok", "pacing", nullptr);
}

} // namespace
