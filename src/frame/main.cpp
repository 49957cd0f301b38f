#include <allegro.h>

#include "frame/debuglog.h"
#include "frame/desktop.h"
#include "screens/language.h"
#include "frame/mouse.h"
#include "frame/objects.h"
#include "frame/options.h"
#include "frame/pacing.h"
#include "frame/quit_signal.h"
#include "frame/startup.h"
#include "game/world.h"
#include "render/render.h"
#include "screens/display_mode.h"
#include "screens/menu.h"
#include "screens/switching.h"
#include "screens/watch.h"

int main(int argc, char** argv) {
    enterPlayerFolder();
    if (int bad = parseOptions(argc, argv, options, stderr)) return bad;
    if (options.showHelp) {
        printHelp(stdout);
        return 0;
    }
    if (options.showVersion) {
        printVersion(stdout);
        return 0;
    }
    debugLogEnabled = true;
    int status = 0;
    int result = startup();
    if (result == 0) {
        takeFontsFromDatafile();
        prepareRenderCaches();
        setUpPacing(options.pacing);
        difficulty = 1;
        // X11 accepts only background mode; the game then keeps polling while switched away.
        set_display_switch_mode(SWITCH_PAUSE);
        // The first screen is current before a switch can come, so that no switch-in finds
        // nothing to repaint (a recording being watched enters the game's screen first thing).
        if (!options.replayFile) enterScreen(SCREEN_LANGUAGE, drawLanguageScreen);
        handDisplayModeService(serviceDisplayMode);
        set_display_switch_callback(SWITCH_IN, onSwitchIn);
        set_display_switch_callback(SWITCH_OUT, onSwitchOut);
        useGamePointer(FRAME_BITMAP(OBJ_POINTER), 20);
        if (options.replayFile) {
            status = watchRecording(options.replayFile);
        } else {
            runLanguageSelection();
            runMainMenu();
        }
    }
    shutdown();
    // A start-up that stopped is a failure: its stage's code is the exit status, and the row
    // that says why goes to the terminal too (or to the launcher's dialog).
    if (result != 0) {
        reportStartupFailure(stderr);
        if (startupErrorRow > 0) showStartupFailure(startupMessages[startupErrorRow]);
        return result;
    }
    // A quit signal ends the program as the player would, with 128 + the signal.
    if (int quit = quitExitStatus()) return quit;
    return status;
}
END_OF_MAIN()
