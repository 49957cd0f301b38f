// Every screen outside the game, in both languages, against its golden picture: the language
// screen, the menu with each item under the pointer and with every setting shown, the story
// and mission pages, the default table and one read from a file, the name entry with a name
// typed. A change to any of them fails here with the place it changed.
#include <gtest/gtest.h>

#include <allegro.h>

#include "frame/mouse.h"

#include <functional>
#include <string>
#include <vector>

#include "screens/language.h"
#include "frame/startup.h"
#include "frame/texts.h"
#include "game/world.h"
#include "golden_support.h"
#include "scores/name_entry.h"
#include "scores/topten.h"
#include "scores/topten_file.h"
#include "scores/topten_screen.h"
#include "screens/menu.h"
#include "screens/story.h"
#include "scratch_dir.h"
#include "topten_support.h"

namespace {

struct Settings {
    int difficulty = 1;
    bool musicOn = true, swapStereo = false, debugMode = false, jokeMode = false;
};

void apply(const Settings& s) {
    difficulty = s.difficulty;
    musicOn = s.musicOn;
    swapStereo = s.swapStereo;
    debugMode = s.debugMode;
    jokeMode = s.jokeMode;
}

// The whole menu as it stands with the pointer at height `pointerY`.
void menu(const Settings& s, int pointerY) {
    apply(s);
    setGameMouseVariables(320, pointerY);
    drawMainMenu();
    menuNeedsRedraw = true;
    updateMenuHover();
}

// Rows of every kind: each difficulty and one a damaged file might hold, a name with dots
// and a short one, a score too wide for its column, hit ratios that round both ways.
void tableFromFile() {
    using topten_test::setRow;
    TopTenEntry rows[TOPTEN_ROWS] = {};
    setRow(rows[0], "Commander.Vega......", 2147483647, 3, 1.0f, 31);
    setRow(rows[1], "ANNA", 98765, 3, 0.875f, 30);
    setRow(rows[2], "...................x", 45000, 2, 0.5049f, 22);
    setRow(rows[3], "Kurt.der.Kanonier", 12345, 1, 0.6666f, 17);
    setRow(rows[4], "zz", 9000, 2, 0.005f, 12);
    setRow(rows[5], "Mila", 4500, 1, 0.995f, 9);
    setRow(rows[6], "Bert", 2000, 7, 0.25f, 5);
    setRow(rows[7], "....................", 1000, 1, 0.0f, 3);
    setRow(rows[8], "Q", 10, 2, 0.1f, 1);
    setRow(rows[9], "Last", 0, 1, 0.0f, 1);
    unsigned char bytes[TOPTEN_FILE_SIZE];
    encodeTopTen(rows, bytes);
    topten_test::writeBytes(TOPTEN_FILE_NAME,
                            std::vector<unsigned char>(bytes, bytes + sizeof bytes));
    loadTopTen();
}

void nameEntry(int finalScore, int position, const char* typed) {
    shownScore = finalScore;
    entryPosition = position;
    drawNameEntryScreen();
    startNameEntry();
    for (const char* c = typed; *c; ++c)
        applyNameEntryKey(static_cast<unsigned char>(*c));
    drawNameEntryField();
}

struct Screen {
    std::string name;
    int language;
    std::function<void()> draw;
};

// Names the screen in gtest's messages instead of dumping its bytes.
void PrintTo(const Screen& s, std::ostream* os) {
    *os << s.name;
}

std::vector<Screen> allScreens() {
    std::vector<Screen> out;
    out.push_back({"language", LANG_ENGLISH, [] { drawLanguageScreen(); }});
    constexpr int ITEM_POINTER_Y[8] = {0, 280, 315, 345, 375, 398, 410, 430};
    for (int lang : {LANG_GERMAN, LANG_ENGLISH}) {
        const std::string tag = lang == LANG_GERMAN ? "_de" : "_en";
        for (int item = 1; item <= 7; ++item)
            out.push_back({"menu_hover" + std::to_string(item) + tag, lang,
                           [item, y = ITEM_POINTER_Y[item]] { menu({}, y); }});
        out.push_back({"menu_normal" + tag, lang, [] { menu({.difficulty = 2}, 315); }});
        out.push_back({"menu_hard_all_marks" + tag, lang, [] {
                           menu({.difficulty = 3,
                                 .musicOn = false,
                                 .swapStereo = true,
                                 .debugMode = true,
                                 .jokeMode = true},
                                280);
                       }});
        out.push_back({"menu_debug_mark" + tag, lang, [] { menu({.debugMode = true}, 280); }});
        out.push_back({"menu_joke_mark" + tag, lang, [] { menu({.jokeMode = true}, 280); }});
        out.push_back({"story" + tag, lang, [] { drawStoryScreen(); }});
        out.push_back({"mission" + tag, lang, [] { drawMissionScreen(); }});
        out.push_back({"topten_default" + tag, lang, [] {
                           resetTopTen();
                           drawTopTenScreen();
                       }});
        out.push_back({"topten_file" + tag, lang, [] {
                           ScratchDir dir;
                           tableFromFile();
                           drawTopTenScreen();
                       }});
        out.push_back({"name_entry" + tag, lang, [] { nameEntry(31337, 2, "Zarnok Ace\bx"); }});
    }
    return out;
}

class GoldenScreens : public ::testing::TestWithParam<Screen> {
  protected:
    void SetUp() override {
        saved = {difficulty, musicOn, swapStereo, debugMode, jokeMode};
        savedLanguage = language;
    }
    void TearDown() override {
        apply(saved);
        selectUiTexts(savedLanguage);
        resetTopTen();
    }
    Settings saved;
    int savedLanguage = LANG_ENGLISH;
};

TEST_P(GoldenScreens, MatchTheGoldenPicture) {
    const Screen& s = GetParam();
    selectUiTexts(s.language);
    clear_to_color(screen, 1); // a screen drawn only in part shows the rest as colour 1
    s.draw();
    const std::string difference = golden::compareWithGolden(s.name.c_str(), screen);
    EXPECT_TRUE(difference.empty()) << difference;
}

INSTANTIATE_TEST_SUITE_P(Pictures, GoldenScreens, ::testing::ValuesIn(allScreens()),
                         [](const auto& info) { return info.param.name; });

} // namespace
