#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <deque>

#include "frame/objects.h"
#include "frame/startup.h"
#include "password.h"
#include "test_support.h"

namespace testsupport {
namespace {
std::deque<int> keyQueue;
int fakeKeypressed() { return keyQueue.empty() ? 0 : 1; }
int fakeReadkey() {
    if (keyQueue.empty()) return 0;
    int k = keyQueue.front();
    keyQueue.pop_front();
    return k;
}
} // namespace
void pushKey(int ascii, int scancode) { keyQueue.push_back((scancode << 8) | (ascii & 0xFF)); }
void clearKeys() { keyQueue.clear(); }
int pendingKeys() { return static_cast<int>(keyQueue.size()); }
} // namespace testsupport

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "cannot start Allegro headless\n");
        return 1;
    }
    set_color_depth(8);
    install_keyboard_hooks(testsupport::fakeKeypressed, testsupport::fakeReadkey);
    packfile_password(DATAFILE_PASSWORD);
    gameData = load_datafile(ZARNOK_TEST_DATAFILE);
    packfile_password(nullptr);
    if (!gameData) {
        std::fprintf(stderr, "cannot load %s\n", ZARNOK_TEST_DATAFILE);
        return 1;
    }
    takeFontsFromDatafile();
    backbuffer = create_bitmap(640, 480);
    restoreArea = create_bitmap(640, 480);
    screen = create_bitmap(640, 480);
    clear_bitmap(backbuffer);
    clear_bitmap(restoreArea);
    clear_bitmap(screen);
    return RUN_ALL_TESTS();
}
