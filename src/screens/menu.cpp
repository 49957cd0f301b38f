#include "screens/menu.h"

#include <allegro.h>

#include "screens/language.h"
#include "frame/mouse.h"
#include "frame/objects.h"
#include "frame/quit_signal.h"
#include "frame/resources.h"
#include "frame/texts.h"
#include "screens/game_screen.h"
#include "game/world.h"
#include "music/music.h"
#include "scores/topten.h"
#include "scores/topten_recordings.h"
#include "scores/topten_screen.h"
#include "screens/story.h"
#include "screens/switching.h"
#include "render/present.h"

int menuHover = 1;
bool menuNeedsRedraw = true;

namespace {
constexpr int KEY_ESCAPE_CHAR = 27;

// The item panel: everything that changes with the hover item lies inside it.
constexpr int PANEL_X = 135;
constexpr int PANEL_Y = 240;
constexpr int PANEL_W = 370;
constexpr int PANEL_H = 210;

struct MenuItem {
    int y;      // text y, also the top of its hover band
    bool large; // large or small font pair
    int key;    // the key that does what a click on the item does
};

// Items 1..7; the hover bands run from one item's y to the next one's.
constexpr MenuItem MENU_ITEMS[8] = {
    {0, false, 0},    {270, true, '1'},  {300, true, '2'},  {330, true, '3'},
    {360, true, '4'}, {390, false, 'm'}, {402, false, 's'}, {420, true, KEY_ESCAPE_CHAR},
};

void finePrint(int x, int y, const char* text) {
    textprintf_ex(backbuffer, fontSmallBack, x, y, 79, -1, "%s", text);
    textprintf_ex(backbuffer, fontSmallFront, x, y, 64, -1, "%s", text);
}

int badgeHeight(int object) {
    return FRAME_BITMAP(object)->h;
}

// Rows 17, 14 and 15: "powered by:" with the Allegro and DUMB addresses under their badges.
void drawPoweredBy() {
    const int h0 = badgeHeight(OBJ_BADGE_ALLEGRO);
    const int h2 = badgeHeight(OBJ_BADGE_DUMB);
    finePrint(20, 460 - h0 - h2 - 40, uiTexts[17]);
    finePrint(20, 460, uiTexts[14]);
    finePrint(20, 460 - h0 - 20, uiTexts[15]);
}

void drawItem(int item, const char* text) {
    const MenuItem& m = MENU_ITEMS[item];
    FONT* back = m.large ? fontLargeBack : fontSmallBack;
    FONT* front = m.large ? fontLargeFront : fontSmallFront;
    const int colour = item == menuHover ? 16 : 25;
    textprintf_centre_ex(backbuffer, back, 320, m.y, 31, -1, "%s", text);
    textprintf_centre_ex(backbuffer, front, 320, m.y, colour, -1, "%s", text);
}

void drawJoinedItem(int item, const char* left, const char* right) {
    char text[128];
    uszprintf(text, sizeof text, "%s-%s", left, right);
    drawItem(item, text);
}

void limitMouseToMenu() {
    setGameMouseRange(135, 270, 505, 450);
}

void playOneGame() {
    enterScreen(SCREEN_GAME, repaintGameScreen, leaveGameScreen);
    if (soundInstalled && musicOn) startGameMusic();
    runGame();
    if (soundInstalled && musicOn) stopGameMusic();
    saveLastGame();
    enterTopTen();
    drawMainMenu();
    limitMouseToMenu(); // the game sets its own range
    placeGameMouse(320, 270);
    drawMenuItems();
    clear_keybuf(); // keys typed during the game are not menu keys
}

void nextDifficulty() {
    difficulty = difficulty >= 3 ? 1 : difficulty + 1;
    placeGameMouse(320, 315);
    drawMenuItems();
    // Auto-repeat of a held key 2 must not run through the difficulties. Polled only where the
    // driver needs it: a first poll_keyboard() turns Allegro's X11 keyboard into polling
    // emulation for good, where keys no longer wake the loop (each key then waited up to the
    // loop's longest sleep, 100 ms, in every screen after).
    if (keyboard_needs_poll()) poll_keyboard();
    while (key[KEY_2] && !quitRequested()) {
        clear_keybuf();
        screenLoopPass();
        if (keyboard_needs_poll()) poll_keyboard();
    }
}

// Runs the action of `pending`; returns false for a key that means nothing here.
bool actOnKey(int pending) {
    switch (pending) {
    case '1':
        playOneGame();
        return true;
    case '2':
        nextDifficulty();
        return true;
    case '3':
        showStoryAndMission();
        drawMainMenu();
        placeGameMouse(320, 345);
        drawMenuItems();
        return true;
    case '4':
        loadTopTen();
        showTopTen();
        drawMainMenu();
        placeGameMouse(320, 375);
        drawMenuItems();
        return true;
    case 'd':
    case 'j': {
        bool& flag = pending == 'd' ? debugMode : jokeMode;
        flag = !flag;
        drawMainMenu();
        drawMenuItems();
        return true;
    }
    case 'l':
        runLanguageSelection();
        drawMainMenu();
        limitMouseToMenu();
        drawMenuItems();
        return true;
    case 'm':
        musicOn = !musicOn;
        placeGameMouse(320, 398);
        drawMenuItems();
        return true;
    case 's':
        swapStereo = !swapStereo;
        placeGameMouse(320, 410);
        drawMenuItems();
        return true;
    default:
        return false;
    }
}
} // namespace

void drawMainMenu() {
    BITMAP* allegroBadge = FRAME_BITMAP(OBJ_BADGE_ALLEGRO);
    BITMAP* dumbBadge = FRAME_BITMAP(OBJ_BADGE_DUMB);
    const int h0 = allegroBadge->h;
    const int h2 = dumbBadge->h;

    blit(FRAME_BITMAP(OBJ_MENU_BACKGROUND), backbuffer, 0, 0, 0, 0, 640, 480);
    blit(FRAME_BITMAP(OBJ_BADGE_AUTHOR), backbuffer, 0, 0, 556, 396, 64, 64);
    draw_sprite(backbuffer, dumbBadge, 20, 480 - h0 - h2 - 40);
    draw_sprite(backbuffer, allegroBadge, 20, 480 - h0 - 20);
    drawPoweredBy();
    textprintf_right_ex(backbuffer, fontSmallBack, 620, 460, 79, -1, "%s", uiTexts[13]);
    textprintf_right_ex(backbuffer, fontSmallFront, 620, 460, 64, -1, "%s", uiTexts[13]);

    BITMAP* title = FRAME_BITMAP(language == LANG_GERMAN ? OBJ_TITLE_GERMAN : OBJ_TITLE_ENGLISH);
    draw_sprite(backbuffer, title, 320 - title->w / 2, 0);

    if (debugMode) textprintf_ex(backbuffer, font, 0, 0, 15, -1, "%s", "DEBUG");
    if (jokeMode) textprintf_ex(backbuffer, font, 0, 8, 15, -1, "%s", "JOKE MODE");

    // Hidden while the picture changes under it, so the pointer keeps no stale background.
    scare_mouse();
    presentWhole();
    unscare_mouse();
}

void drawMenuItems() {
    blit(FRAME_BITMAP(OBJ_MENU_BACKGROUND), backbuffer, PANEL_X, PANEL_Y, PANEL_X, PANEL_Y, PANEL_W,
         PANEL_H);
    drawPoweredBy(); // their text may reach into the panel

    drawItem(1, uiTexts[18]);
    if (difficulty >= 1 && difficulty <= 3)
        drawJoinedItem(2, uiTexts[19], uiTexts[25 + difficulty]);
    drawItem(3, uiTexts[20]);
    drawItem(4, uiTexts[21]);
    drawJoinedItem(5, uiTexts[29], uiTexts[musicOn ? 31 : 32]);
    drawJoinedItem(6, uiTexts[30], uiTexts[swapStereo ? 31 : 32]);
    drawItem(7, uiTexts[25]);

    show_mouse(nullptr);
    presentArea(PANEL_X, PANEL_Y, PANEL_W, PANEL_H);
    show_mouse(screen);
}

int menuItemAt(int y) {
    int h = -1;
    for (int item = 1; item <= 7; ++item)
        if (y >= MENU_ITEMS[item].y) h = item;
    return h;
}

void updateMenuHover() {
    const int h = menuItemAt(gameMouseY());
    if (h != menuHover) menuNeedsRedraw = true;
    if (menuNeedsRedraw) {
        menuHover = h;
        drawMenuItems();
        menuNeedsRedraw = false;
    }
}

void repaintMainMenu() {
    drawMainMenu();
    drawMenuItems();
}

void runMainMenu() {
    int pending = 0;
    enterScreen(SCREEN_MAIN_MENU, repaintMainMenu);
    drawMainMenu();
    limitMouseToMenu();
    placeGameMouse(320, 270);
    drawMenuItems();

    while (pending != KEY_ESCAPE_CHAR && !quitRequested()) {
        enterScreen(SCREEN_MAIN_MENU,
                    repaintMainMenu); // the screens called from here set their own
        screenLoopPass();
        if (keypressed()) pending = readkey() & 0xFF;
        if (mouseButtonDown(1)) {
            if (menuHover >= 1 && menuHover <= 7) pending = MENU_ITEMS[menuHover].key;
            while (mouseButtonDown(1) && !quitRequested())
                screenLoopPass();
        }
        // An unknown key does nothing and stays pending until the next key replaces it.
        if (actOnKey(pending)) pending = 0;
        updateMenuHover();
    }
}
