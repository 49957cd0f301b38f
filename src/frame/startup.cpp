#include "frame/startup.h"

#include <aldumb.h>

#include <algorithm>
#include <clocale>
#include <cstdio>

#include "frame/datacheck.h"
#include "frame/datafile_load.h"
#include "frame/desktop.h"
#include "frame/display_loss.h"
#include "frame/debuglog.h"
#include "frame/input_method.h"
#include "frame/objects.h"
#include "frame/options.h"
#include "frame/picture_fit.h"
#include "frame/quit_signal.h"
#include "frame/safe_file.h"
#include "frame/stderr_capture.h"
#include "frame/window_setup.h"
#include "music/module_load.h"
#include "music/music.h"
#include "music/music_player.h"
#include "password.h"
#include "render/present.h"

int startupStage = 0;
int startupErrorRow = 0;

namespace {

constexpr int SCREEN_W_PX = 640;
constexpr int SCREEN_H_PX = 480;
constexpr int COLOUR_DEPTH = 8;
// What starts each line the sound library wrote while sound was installed, as the log keeps it.
constexpr char SOUND_LIBRARY_SAYS[] = "Sound library: ";

// Logs the row that tells why start-up stops and keeps it for the player's terminal.
void logStartupError(int row) {
    logStartupMessage(row);
    startupErrorRow = row;
}

// Creates one cleared 640x480 picture, announced in the log like the backbuffer.
BITMAP* createScreenBitmap() {
    logStartupMessage(29);
    BITMAP* bmp = create_system_bitmap(SCREEN_W_PX, SCREEN_H_PX);
    // Windows' DirectX driver makes system bitmaps in the window's format (32 bits on a
    // true-colour desktop); the game draws palette indices into its pictures' 8 bits.
    if (bmp && bitmap_color_depth(bmp) != COLOUR_DEPTH) {
        destroy_bitmap(bmp);
        bmp = create_bitmap_ex(COLOUR_DEPTH, SCREEN_W_PX, SCREEN_H_PX);
    }
    if (!bmp) {
        logStartupError(28);
        return nullptr;
    }
    clear_bitmap(bmp);
    logStartupMessage(30);
    return bmp;
}

// Loads the datafile under its password and sets its palette. A file without the palette
// is as unusable as one that cannot be read, so it is refused the same way.
bool loadGameData() {
    logStartupMessage(23);
    gameData = nullptr;
    // A FIFO, a device or a directory in its place would hang or fail inside Allegro's reader:
    // it is refused at once, as a file that cannot be loaded.
    if (readRegularFile(datafilePath(), nullptr, 0) < 0) {
        logStartupError(24);
        return false;
    }
    // Allegro's loader crashes on a file that ends early or holds a damaged object: only a
    // file whose every object was looked at first is loaded.
    gameData = loadIntactDatafile(datafilePath(), DATAFILE_PASSWORD);
    // The game uses objects by index without looking at them again: the loaded file must hold
    // exactly what the object map says.
    DATAFILE* palette =
        datafileMatchesObjectMap(gameData) ? find_datafile_object(gameData, PALETTE_NAME) : nullptr;
    if (!palette) {
        if (gameData) unload_datafile(gameData);
        gameData = nullptr;
        logStartupError(24);
        return false;
    }
    logStartupMessage(25);
    set_palette(static_cast<RGB*>(palette->dat));
    RGB black = {0, 0, 0, 0};
    set_color(0, &black);
    return true;
}

// Whether the display asked for is fullscreen: by the command line, or by allegro.cfg's driver,
// whose absence lets Allegro try fullscreen first.
bool fullscreenWanted(int card) {
    if (card != GFX_AUTODETECT) return card == GFX_AUTODETECT_FULLSCREEN;
    const int configured = get_config_id("graphics", "gfx_card", GFX_AUTODETECT);
    return !windowedDriver(configured);
}

// Allegro's X11 parts take the player's locale (for the input method); the numbers the game
// prints (log, standard output, debug overlay) must read the same in every locale.
void keepNumbersPlain() {
    std::setlocale(LC_NUMERIC, "C");
}

// The depth the window is opened in: the display's own when it shows true colour, so that the
// X server takes the window's pixels as they are and the game's copy looks each game colour up
// once; the pictures' 8 bits otherwise, which the driver converts for the display.
int windowDepth(int pictureDepth) {
    const int desktop = desktop_color_depth();
    return desktop == 24 || desktop == 32 ? 32 : pictureDepth;
}

// Sets the mode in the window depth, or in the pictures' depth when that cannot be had.
bool setMode(int card, int w, int h, int pictureDepth) {
    const int depth = windowDepth(pictureDepth);
    bool set = false;
    if (depth != pictureDepth) {
        set_color_depth(depth);
        set = set_gfx_mode(card, w, h, 0, 0) == 0;
    }
    if (!set) {
        set_color_depth(pictureDepth);
        set = set_gfx_mode(card, w, h, 0, 0) == 0;
    }
    keepNumbersPlain();
    return set;
}

} // namespace

int startup() {
    startupStage = 0;
    startupErrorRow = 0;
    if (initAllegro() != 0) return 1;
    startupStage = 1;
    if (initGraphics(SCREEN_W_PX, SCREEN_H_PX, COLOUR_DEPTH) != 0) return 2;
    startupStage = 2;
    backbuffer = createScreenBitmap();
    if (!backbuffer) return 3;
    startupStage = 3;
    restoreArea = createScreenBitmap();
    if (!restoreArea) return 4;
    startupStage = 4;
    // The music object must be loaded as a DUH, so its loader comes first.
    if (soundInstalled) registerMusicLoader();
    if (!loadGameData()) return 5;
    startupStage = 5;
    dressWindow();
    return 0;
}

int initAllegro() {
    if (!startupMessagesSelected) selectStartupMessages(LANG_ENGLISH);
    openDebugLog();
    logStartupMessage(1);
    logStartupMessage(3);
    if (allegro_init() != 0) {
        logStartupError(4);
        return 1;
    }
    logStartupMessage(5);
    keepNumbersPlain();
    installQuitSignals();
    installDisplayLossHandler();

    logStartupMessage(9);
    if (install_timer() != 0) {
        logStartupError(10);
        return 3;
    }
    logStartupMessage(11);

    logStartupMessage(6);
    if (install_mouse() == -1) {
        logStartupError(7);
        return 2;
    }
    logStartupMessage(8);

    logStartupMessage(12);
    chooseInputMethod();
    if (install_keyboard() != 0) {
        logStartupError(13);
        return 4;
    }
    keepNumbersPlain();
    logStartupMessage(14);

    logStartupMessage(18);
    if (options.noSound) {
        debugLogf("Sound switched off on the command line.");
        soundInstalled = false;
        logStartupMessage(2);
        return 0;
    }
    // Allegro falls back to its silent driver when no device answers; that is no sound card.
    // The sound library's own complaints (ALSA's about a missing card) go to the log after the
    // outcome and its reason, not to the player's terminal.
    const bool holding = beginStderrCapture();
    int result = install_sound(DIGI_AUTODETECT, MIDI_NONE, ".");
    if (result != 0 || digi_card == DIGI_NONE) {
        logStartupMessage(19);
        debugLogf("%s", allegro_error);
        if (result == 0) remove_sound();
        soundInstalled = false;
    } else {
        logStartupMessage(20);
        soundInstalled = true;
    }
    if (holding)
        endStderrCapture([](const char* text) { debugLogf("%s%s", SOUND_LIBRARY_SAYS, text); });

    logStartupMessage(2);
    return 0;
}

namespace {

bool scaleNoted = false; // the line about a scale too large is said once a run

// Opens the display on `card` at the picture's size: fullscreen at the desktop's own
// resolution, the picture centred, or a window of the scale asked for as far as the desktop can
// show it. Sets pictureFit and prepares the copy into it. False when no mode could be set.
bool openDisplay(int card, int width, int height, int colourDepth) {
    const int asked = std::clamp(
        options.scale ? options.scale : get_config_int("zarnok", "scale", 0), 0, MOST_SCALE);
    int desktopW = width, desktopH = height;
    if (get_desktop_resolution(&desktopW, &desktopH) != 0) desktopW = width, desktopH = height;

    // Fullscreen keeps the desktop's own resolution: no mode switch, the picture centred.
    bool set = false;
    if (fullscreenWanted(card) && setMode(card, desktopW, desktopH, colourDepth)) {
        if (!is_windowed_mode()) {
            const int s = largestScaleWithin(SCREEN_W, SCREEN_H);
            pictureFit = centredFit(SCREEN_W, SCREEN_H, asked ? std::min(asked, s) : s);
            set = true;
        }
    }
    if (!set) {
        const int s = windowScaleFor(asked, desktopW, desktopH);
        if (asked > s && !scaleNoted) {
            // A window larger than the desktop would cut the city off: the largest that fits.
            char line[160];
            std::snprintf(
                line, sizeof line,
                "Scale %d does not fit the desktop (%dx%d): the window opens at scale %d.", asked,
                desktopW, desktopH, s);
            std::fprintf(stderr, "zarnok: %s\n", line);
            debugLogf("%s", line);
            scaleNoted = true;
        }
        if (!setMode(card, width * s, height * s, colourDepth)) return false;
        pictureFit =
            centredFit(SCREEN_W, SCREEN_H, std::min(s, largestScaleWithin(SCREEN_W, SCREEN_H)));
    }
    // Every picture the game makes, and the datafile loaded next, keeps the pictures' depth
    // whatever the window's: Allegro makes bitmaps, and converts what it loads, in this one.
    set_color_depth(colourDepth);
    if (!preparePresent()) {
        pictureFit = centredFit(SCREEN_W, SCREEN_H, 1);
        preparePresent();
    }
    return true;
}

} // namespace

int initGraphics(int width, int height, int colourDepth) {
    debugLogf("%s (%ix%ix%ibpp)", startupMessages[15], width, height, colourDepth);
    int card = GFX_AUTODETECT;
    if (options.display == DisplayChoice::Window) card = GFX_AUTODETECT_WINDOWED;
    if (options.display == DisplayChoice::Fullscreen) card = GFX_AUTODETECT_FULLSCREEN;
    if (!openDisplay(card, width, height, colourDepth)) {
        logStartupError(16);
        return -1;
    }
    logStartupMessage(17);
    return 0;
}

bool switchDisplayMode() {
    const bool windowed = is_windowed_mode();
    const int to = windowed ? GFX_AUTODETECT_FULLSCREEN : GFX_AUTODETECT_WINDOWED;
    bool switched = openDisplay(to, SCREEN_W_PX, SCREEN_H_PX, COLOUR_DEPTH);
    // Without the other mode, the one the game had, which worked before.
    const int back = windowed ? GFX_AUTODETECT_WINDOWED : GFX_AUTODETECT_FULLSCREEN;
    if (!switched && !openDisplay(back, SCREEN_W_PX, SCREEN_H_PX, COLOUR_DEPTH)) return false;
    switched = switched && is_windowed_mode() != windowed;
    debugLogf("Display: %s.", is_windowed_mode() ? "window" : "fullscreen");
    // The new mode starts with Allegro's default palette; the window's class and icon are set
    // on the window again (fullscreen is another window).
    if (DATAFILE* palette = gameData ? find_datafile_object(gameData, PALETTE_NAME) : nullptr) {
        set_palette(static_cast<RGB*>(palette->dat));
        RGB black = {0, 0, 0, 0};
        set_color(0, &black);
    }
    dressWindow();
    return switched;
}

int shutdown() {
    if (startupStage >= 5) {
        logStartupMessage(26);
        unload_datafile(gameData);
        gameData = nullptr;
        logStartupMessage(27);
    }
    if (startupStage >= 4) {
        logStartupMessage(33);
        destroy_bitmap(restoreArea);
        restoreArea = nullptr;
        logStartupMessage(34);
    }
    if (startupStage >= 3) {
        logStartupMessage(33);
        destroy_bitmap(backbuffer);
        backbuffer = nullptr;
        logStartupMessage(34);
    }
    if (startupStage >= 2) set_gfx_mode(GFX_TEXT, 80, 25, 80, 25);
    if (soundInstalled) {
        al_stop_duh(musicPlayer); // stopping no player does nothing
        musicPlayer = nullptr;
        dumb_exit();
    }
    exitAllegro();
    return 0;
}

void reportStartupFailure(FILE* out) {
    if (startupErrorRow <= 0 || startupErrorRow >= STARTUP_MESSAGE_ROWS) return;
    const char* text = startupMessages[startupErrorRow];
    std::fprintf(out, "zarnok: %s\n", text ? text : "start-up failed");
}

void exitAllegro() {
    closeDebugLog();
    allegro_exit();
}
