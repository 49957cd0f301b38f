#include "screens/language.h"

#include <allegro.h>

#include "frame/mouse.h"
#include "frame/objects.h"
#include "frame/quit_signal.h"
#include "frame/resources.h"
#include "frame/texts.h"
#include "screens/switching.h"
#include "render/present.h"

namespace {
// Large text, outlined: back layer in colour 22, front layer in colour 15.
void languageText(const char* text, int y) {
    textprintf_centre_ex(backbuffer, fontLargeBack, 320, y, 22, -1, "%s", text);
    textprintf_centre_ex(backbuffer, fontLargeFront, 320, y, 15, -1, "%s", text);
}
} // namespace

void drawLanguageScreen() {
    blit(FRAME_BITMAP(OBJ_SCREEN_BACKGROUND), backbuffer, 0, 0, 0, 0, 640, 480);
    languageText("-1 Waehle deine Sprache-", 50);
    languageText("-2 Select your language-", 80);
    rect(backbuffer, 279, 169, 360, 230, 15);
    rect(backbuffer, 279, 309, 360, 370, 15);
    draw_sprite(backbuffer, FRAME_BITMAP(OBJ_FLAG_GERMAN), 280, 170);
    draw_sprite(backbuffer, FRAME_BITMAP(OBJ_FLAG_ENGLISH), 280, 310);
    languageText("1", 185);
    languageText("2", 325);
    // A repaint after a display switch comes while the pointer is shown.
    scare_mouse();
    presentWhole();
    unscare_mouse();
}

void runLanguageSelection() {
    enterScreen(SCREEN_LANGUAGE, drawLanguageScreen);
    int pending = 0;
    const int w = FRAME_BITMAP(OBJ_FLAG_GERMAN)->w;
    const int h = FRAME_BITMAP(OBJ_FLAG_GERMAN)->h;
    // The pointer stays on the column of the two pictures.
    setGameMouseRange(280, 170, 280 + w, 310 + h);
    show_mouse(nullptr);
    drawLanguageScreen();
    show_mouse(screen);

    while (pending != '1' && pending != '2' && !quitRequested()) {
        screenLoopPass();
        if (keypressed()) pending = readkey() & 0xFF;
        // Both hot zones have the size of the German picture; the choice counts on button-down.
        if (mouseButtonDown(1) && mouseInside(280, 170, 280 + w, 170 + h)) pending = '1';
        if (mouseButtonDown(1) && mouseInside(280, 310, 280 + w, 310 + h)) pending = '2';
    }
    selectUiTexts(pending == '1' ? LANG_GERMAN : LANG_ENGLISH);

    // The choosing click must not also act on the next screen.
    while (mouseButtonDown(1) && !quitRequested())
        screenLoopPass();
    show_mouse(nullptr);
}
