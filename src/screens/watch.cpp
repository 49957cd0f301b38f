#include "screens/watch.h"

#include <cstdio>

#include "frame/debuglog.h"
#include "frame/quit_signal.h"
#include "frame/resources.h"
#include "screens/game_screen.h"
#include "game/recording_file.h"
#include "game/replay.h"
#include "music/music.h"
#include "screens/menu.h"
#include "screens/switching.h"

namespace {

void say(FILE* to, const char* text) {
    std::fprintf(to, "zarnok: %s\n", text);
    debugLog(text);
}

// Too large for the stack.
Recording watched;

} // namespace

int watchRecording(const char* path) {
    if (const char* why = readRecordingFile(path, watched)) {
        say(stderr, why);
        return 1;
    }
    enterScreen(SCREEN_GAME, repaintGameScreen, leaveGameScreen);
    if (soundInstalled && musicOn) startGameMusic();
    const ReplayMismatch m = runReplay(watched);
    if (soundInstalled && musicOn) stopGameMusic();

    char text[512];
    if (m.tick >= 0) {
        std::snprintf(text, sizeof text, "Replay of %s stopped at tick %d: %s.", path, m.tick,
                      describeMismatch(watched, m));
        say(stderr, text);
        return 1;
    }
    // replayFinished() says nothing once the replay is stopped: the ticks run tell how it ended.
    const char* how = quitRequested()                         ? "stopped by a quit signal"
                      : replayTicksRun() >= watched.tickCount ? "played to its end"
                                                              : "stopped by Escape";
    std::snprintf(text, sizeof text, "Replay of %s: score %d, wave %d, hit ratio %.4f (%s).", path,
                  score, wave, static_cast<double>(accuracy), how);
    say(stdout, text);
    return 0;
}
