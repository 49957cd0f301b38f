#include <gtest/gtest.h>

#include <deque>

#include "frame/datafile_load.h"
#include "frame/objects.h"
#include "frame/startup.h"
#include "headless.h"
#include "test_support.h"

namespace testsupport {
namespace {
std::deque<int> keyQueue;
int fakeKeypressed() {
    return keyQueue.empty() ? 0 : 1;
}
int fakeReadkey() {
    if (keyQueue.empty()) return 0;
    int k = keyQueue.front();
    keyQueue.pop_front();
    return k;
}
} // namespace
void pushKey(int ascii, int scancode) {
    keyQueue.push_back((scancode << 8) | (ascii & 0xFF));
}
void clearKeys() {
    keyQueue.clear();
}
int pendingKeys() {
    return static_cast<int>(keyQueue.size());
}
} // namespace testsupport

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Loaded as start-up loads it, so that every test of the pictures and the games sees the
    // objects of the one read.
    if (!startAllegroHeadless()) return 1;
    gameData = loadIntactDatafile(ZARNOK_TEST_DATAFILE, DATAFILE_PASSWORD);
    if (!gameData) {
        std::fprintf(stderr, "cannot load %s\n", ZARNOK_TEST_DATAFILE);
        return 1;
    }
    install_keyboard_hooks(testsupport::fakeKeypressed, testsupport::fakeReadkey);
    takeFontsFromDatafile();
    makeMemoryScreens(backbuffer, restoreArea);
    return RUN_ALL_TESTS();
}
