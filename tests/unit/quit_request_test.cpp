// The window's close button asks the program to end through the same flag as a quit signal:
// every loop ends, but the exit status stays 0, since the player asked for it.
#include <gtest/gtest.h>

#include <csignal>

#include "frame/quit_signal.h"

namespace {

TEST(QuitRequest, EndsTheLoopsWithStatusZero) {
    clearQuitSignal();
    EXPECT_FALSE(quitRequested());
    requestQuit();
    EXPECT_TRUE(quitRequested());
    EXPECT_EQ(0, quitSignal());
    EXPECT_EQ(0, quitExitStatus());
    clearQuitSignal();
    EXPECT_FALSE(quitRequested());
}

// Whichever comes first decides the status: a signal then the close button keeps 128 + signal,
// the close button then a signal keeps 0.
TEST(QuitRequest, TheFirstOfSignalAndRequestWins) {
    struct sigaction old;
    sigaction(SIGTERM, nullptr, &old);
    installQuitSignals();
    clearQuitSignal();
    raise(SIGTERM);
    requestQuit();
    EXPECT_EQ(128 + SIGTERM, quitExitStatus());
    clearQuitSignal();
    requestQuit();
    raise(SIGTERM);
    EXPECT_TRUE(quitRequested());
    EXPECT_EQ(0, quitExitStatus());
    clearQuitSignal();
    sigaction(SIGTERM, &old, nullptr);
}

} // namespace
