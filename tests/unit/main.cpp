#include <gtest/gtest.h>

#include <deque>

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
    gameData = startHeadless(ZARNOK_TEST_DATAFILE);
    if (!gameData) return 1;
    install_keyboard_hooks(testsupport::fakeKeypressed, testsupport::fakeReadkey);
    takeFontsFromDatafile();
    makeMemoryScreens(backbuffer, restoreArea);
    return RUN_ALL_TESTS();
}
