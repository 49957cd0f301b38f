// Each text of the screens outside the game where it belongs: its words drawn with its fonts,
// alignment and colours must be found in the composed screen, front layer and back layer, and
// the badges of the menu's fine print must stand whole at their places. A text moved, aligned
// otherwise, recoloured or reworded is named here with its screen and position.
#include <gtest/gtest.h>

#include <allegro.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "frame/objects.h"
#include "frame/startup.h"
#include "frame/texts.h"
#include "game/world.h"
#include "scores/topten.h"
#include "scores/topten_screen.h"
#include "screens/menu.h"
#include "screens/story.h"

namespace {

enum class Align { Left, Centre, Right };
enum class Pair { Small, Medium, Large };

struct Placed {
    const char* what;
    Pair pair;
    Align align;
    int x, y;
    int back, front;
    std::function<std::string()> text;
};

FONT* backFont(Pair p) {
    return p == Pair::Small ? fontSmallBack : p == Pair::Medium ? fontMediumBack : fontLargeBack;
}
FONT* frontFont(Pair p) {
    return p == Pair::Small ? fontSmallFront : p == Pair::Medium ? fontMediumFront : fontLargeFront;
}

void drawMark(BITMAP* b, FONT* f, Align a, int x, int y, const std::string& text) {
    constexpr int MARK = 255;
    switch (a) {
    case Align::Left:
        textprintf_ex(b, f, x, y, MARK, -1, "%s", text.c_str());
        break;
    case Align::Centre:
        textprintf_centre_ex(b, f, x, y, MARK, -1, "%s", text.c_str());
        break;
    case Align::Right:
        textprintf_right_ex(b, f, x, y, MARK, -1, "%s", text.c_str());
        break;
    }
}

// "" when every pixel of the front layer shows the front colour and every pixel of the back
// layer outside the front layer the back colour; otherwise how many do not, and the first.
std::string textShown(BITMAP* shown, const Placed& p) {
    static BITMAP* front = create_bitmap(640, 480);
    static BITMAP* back = create_bitmap(640, 480);
    clear_bitmap(front);
    clear_bitmap(back);
    const std::string text = p.text();
    drawMark(front, frontFont(p.pair), p.align, p.x, p.y, text);
    drawMark(back, backFont(p.pair), p.align, p.x, p.y, text);
    int glyph = 0, wrong = 0, fx = -1, fy = -1, found = -1, wanted = -1;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            int want = -1;
            if (getpixel(front, x, y))
                want = p.front;
            else if (getpixel(back, x, y))
                want = p.back;
            if (want < 0) continue;
            ++glyph;
            if (getpixel(shown, x, y) == want) continue;
            if (wrong++ == 0) fx = x, fy = y, found = getpixel(shown, x, y), wanted = want;
        }
    if (glyph == 0) return std::string(p.what) + ": the text \"" + text + "\" draws nothing";
    if (wrong == 0) return "";
    char out[300];
    std::snprintf(out, sizeof out,
                  "%s \"%s\" at (%d,%d): %d of %d pixels of its letters are not there; first "
                  "at (%d,%d): colour %d, expected %d",
                  p.what, text.c_str(), p.x, p.y, wrong, glyph, fx, fy, found, wanted);
    return out;
}

std::function<std::string()> row(int r) {
    return [r] { return std::string(uiTexts[r]); };
}

struct ScreenTexts {
    const char* screen;
    std::function<void()> draw;
    std::vector<Placed> texts;
};

std::vector<ScreenTexts> screens() {
    const int h0 = FRAME_BITMAP(OBJ_BADGE_ALLEGRO)->h;
    const int h2 = FRAME_BITMAP(OBJ_BADGE_DUMB)->h;
    std::vector<ScreenTexts> out;

    out.push_back(
        {"menu",
         [] {
             drawMainMenu();
             drawMenuItems();
         },
         {{"powered by", Pair::Small, Align::Left, 20, 460 - h0 - h2 - 40, 79, 64, row(17)},
          {"Allegro address", Pair::Small, Align::Left, 20, 460, 79, 64, row(14)},
          {"DUMB address", Pair::Small, Align::Left, 20, 460 - h0 - 20, 79, 64, row(15)},
          {"author's address", Pair::Small, Align::Right, 620, 460, 79, 64, row(13)}}});

    std::vector<Placed> story = {
        {"story title", Pair::Large, Align::Centre, 320, 10, 135, 71, row(37)},
        {"story footer", Pair::Medium, Align::Centre, 320, 460, 31, 71, row(36)}};
    for (int i = 0; i < 28; ++i)
        story.push_back(
            {"story line", Pair::Small, Align::Centre, 320, 50 + 14 * i, 31, 15, row(39 + i)});
    out.push_back({"story page", [] { drawStoryScreen(); }, story});

    std::vector<Placed> mission = {
        {"mission title", Pair::Large, Align::Centre, 320, 10, 135, 71, row(38)},
        {"mission footer", Pair::Medium, Align::Centre, 320, 460, 31, 71, row(36)}};
    for (int i = 0; i < 5; ++i)
        mission.push_back({"mission line", Pair::Small, Align::Centre, 320, 50 + 14 * i, 31,
                           i == 4 ? 33 : 15, row(67 + i)});
    constexpr int INSTRUCTION_FRONT[16] = {71, 15, 15, 15, 71, 33, 86, 122,
                                           15, 15, 15, 15, 15, 15, 15, 15};
    for (int i = 0; i < 16; ++i)
        mission.push_back({"instruction line", Pair::Small, Align::Left, 20, 150 + 14 * i, 31,
                           INSTRUCTION_FRONT[i], row(72 + i)});
    out.push_back({"mission page", [] { drawMissionScreen(); }, mission});

    out.push_back(
        {"top-ten table",
         [] {
             resetTopTen();
             drawTopTenScreen();
         },
         {{"table title", Pair::Large, Align::Centre, 320, 15, 135, 71, row(21)},
          {"name header", Pair::Large, Align::Left, 10, 50, 135, 86, row(22)},
          {"score header", Pair::Large, Align::Left, 490, 50, 135, 86, row(23)},
          {"table footer", Pair::Medium, Align::Centre, 320, 460, 31, 71, row(36)},
          {"rank 1", Pair::Large, Align::Right, 48, 84, 31, 33, [] { return "1."; }},
          {"rank 10", Pair::Large, Align::Right, 48, 84 + 315, 31, 33, [] { return "10."; }}}});

    out.push_back({"name entry",
                   [] {
                       shownScore = 4321;
                       entryPosition = 4;
                       drawNameEntryScreen();
                       std::snprintf(nameEntryBuffer, sizeof nameEntryBuffer, "%s",
                                     "Ace.................");
                       drawNameEntryField();
                   },
                   {{"entry title", Pair::Large, Align::Centre, 320, 15, 135, 71, row(21)},
                    {"entry score", Pair::Large, Align::Centre, 320, 50, 31, 86,
                     [] { return std::string(uiTexts[33]) + " 4321"; }},
                    {"entry place", Pair::Large, Align::Centre, 320, 80, 31, 86,
                     [] { return std::string(uiTexts[34]) + " 5"; }},
                    {"entry prompt", Pair::Large, Align::Centre, 320, 140, 31, 71, row(35)},
                    {"entry name", Pair::Large, Align::Centre, 320, 240, 31, 15,
                     [] { return std::string("Ace................."); }}}});
    return out;
}

TEST(ScreenTexts, EveryTextStandsInItsPlaceWithItsColours) {
    const int savedLanguage = language;
    for (int lang : {LANG_GERMAN, LANG_ENGLISH}) {
        selectUiTexts(lang);
        for (const ScreenTexts& s : screens()) {
            clear_to_color(screen, 1);
            s.draw();
            for (const Placed& p : s.texts) {
                const std::string fault = textShown(screen, p);
                EXPECT_TRUE(fault.empty())
                    << s.screen << (lang == LANG_GERMAN ? " (German): " : " (English): ") << fault;
            }
        }
    }
    selectUiTexts(savedLanguage);
    resetTopTen();
}

// The three badges of the fine print, each whole at its place.
TEST(ScreenTexts, MenuBadgesStandWhole) {
    drawMainMenu();
    drawMenuItems();
    BITMAP* allegro = FRAME_BITMAP(OBJ_BADGE_ALLEGRO);
    BITMAP* dumb = FRAME_BITMAP(OBJ_BADGE_DUMB);
    BITMAP* author = FRAME_BITMAP(OBJ_BADGE_AUTHOR);
    struct Badge {
        const char* what;
        BITMAP* picture;
        int x, y, w, h;
        bool sprite; // colour 0 lets the background through
    };
    const Badge badges[] = {
        {"Allegro badge", allegro, 20, 480 - allegro->h - 20, allegro->w, allegro->h, true},
        {"DUMB badge", dumb, 20, 480 - allegro->h - dumb->h - 40, dumb->w, dumb->h, true},
        {"author's badge", author, 556, 396, 64, 64, false},
    };
    for (const Badge& b : badges) {
        int opaque = 0, wrong = 0;
        for (int y = 0; y < b.h; ++y)
            for (int x = 0; x < b.w; ++x) {
                const int c = getpixel(b.picture, x, y);
                if (b.sprite && c == 0) continue;
                ++opaque;
                wrong += getpixel(screen, b.x + x, b.y + y) != c;
            }
        EXPECT_GT(opaque, 0) << b.what;
        EXPECT_EQ(wrong, 0) << b.what << " at (" << b.x << "," << b.y << "): " << wrong << " of "
                            << opaque << " pixels differ";
    }
}

} // namespace
