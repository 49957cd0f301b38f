#include <gtest/gtest.h>

#include <allegro.h>

#include <cstring>
#include <string>

#include "frame/startup.h"
#include "frame/texts.h"
#include "version.h"

namespace {

TEST(UiTexts, EveryRowOfBothTablesIsPlainAscii) {
    for (const auto* table : {uiTextsGerman, uiTextsEnglish}) {
        for (int row = 0; row < UI_TEXT_ROWS; ++row) {
            ASSERT_NE(table[row], nullptr) << "row " << row;
            for (const char* c = table[row]; *c; ++c)
                EXPECT_TRUE(*c >= 32 && *c < 127) << "row " << row << ": " << table[row];
        }
    }
}

TEST(UiTexts, SampleRowsReadExactly) {
    struct Row {
        int row;
        const char* german;
        const char* english;
    };
    const Row rows[] = {
        {0, "Uebrige Kleine", "Smalls left"},
        {10, "Du hast das Spiel gewonnen!", "You've won the game!"},
        {11, "Hauptmenue", "MainMenu"},
        {17, "powered by:", "powered by:"},
        {18, "Spiel starten", "Start Game"},
        {25, "Spiel beenden", "End Game"},
        {28, "Schwer", "Hard"},
        {29, "\"Musik\"", "\"Music\""},
        {34, "Belegst du in den Top-Ten den Platz", "You've entered Top-Ten at position"},
        {36, "Bitte <linke Maustaste> klicken", "Click <left mousebutton> please"},
        {38, "Die Mission", "The Mission"},
        {72, "Spielbedienung:", "Gamecontrols:"},
        {74, "Linke Taste  = Projektil aus linker Kanone abfeuern",
         "Left Button   = Fire bullet from left cannon"},
        {75, "Rechte Taste = Projektil aus rechter Kanone abfeuern",
         "Right Button  = Fire bullet from right cannon"},
        {81, "Am Wellenende gibts Bonuspunkte basierend auf Trefferquote.",
         "You get end of wave bonus based on your Hit-ratio."},
        {86, "Spiel gewonnen, wenn 30 Angriffswellen abgewehrt.",
         "To win the game you have to repulse 30 attackwaves."},
        {87, "Viel Spass...", "Have fun..."},
    };
    for (const Row& r : rows) {
        EXPECT_STREQ(uiTextsGerman[r.row], r.german) << "row " << r.row;
        EXPECT_STREQ(uiTextsEnglish[r.row], r.english) << "row " << r.row;
    }
}

TEST(UiTexts, ControlRowsLineUpTheirEqualsSigns) {
    for (const auto* table : {uiTextsGerman, uiTextsEnglish}) {
        const char* a = std::strchr(table[74], '=');
        const char* b = std::strchr(table[75], '=');
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a - table[74], b - table[75]) << table[74];
    }
}

TEST(UiTexts, FinePrintRowsAreTheSameInBothLanguages) {
    for (int row = 13; row <= 16; ++row)
        EXPECT_STREQ(uiTextsGerman[row], uiTextsEnglish[row]) << "row " << row;
    for (int row = 13; row <= 15; ++row)
        EXPECT_GT(std::strlen(uiTextsEnglish[row]), 6u);
    // The corner of the menu names the game and the version --version reports.
    EXPECT_EQ(std::string(uiTextsEnglish[13]), std::string("Zarnok ") + ZARNOK_VERSION_STRING);
}

TEST(UiTexts, SelectCopiesOneVersionAndSetsTheLanguage) {
    struct Case {
        int asked;
        int expectLanguage;
        const char* const* table;
    };
    const Case cases[] = {{LANG_GERMAN, LANG_GERMAN, uiTextsGerman},
                          {LANG_ENGLISH, LANG_ENGLISH, uiTextsEnglish},
                          {7, LANG_ENGLISH, uiTextsEnglish},
                          {-1, LANG_ENGLISH, uiTextsEnglish}};
    for (const Case& c : cases) {
        selectUiTexts(c.expectLanguage == LANG_GERMAN ? LANG_ENGLISH : LANG_GERMAN);
        EXPECT_EQ(selectUiTexts(c.asked), 0);
        EXPECT_EQ(language, c.expectLanguage) << "asked " << c.asked;
        for (int row = 0; row < UI_TEXT_ROWS; ++row)
            ASSERT_EQ(uiTexts[row], c.table[row]) << "asked " << c.asked << " row " << row;
    }
}

// The story, mission and instruction lines must stay inside the 640-pixel screen in the real
// small fonts (both layers), and inside the line lengths the pages were laid out for.
TEST(UiTexts, PageLinesFitTheirLimits) {
    struct Block {
        int first, count;
        size_t maxGerman, maxEnglish;
        int left; // x of a left-aligned block, -1 when centred
    };
    const Block blocks[] = {{39, 28, 56, 64, -1}, {67, 5, 59, 59, -1}, {72, 16, 100, 100, 20}};
    for (const Block& b : blocks) {
        for (int row = b.first; row < b.first + b.count; ++row) {
            for (int lang : {LANG_GERMAN, LANG_ENGLISH}) {
                const char* line = lang == LANG_GERMAN ? uiTextsGerman[row] : uiTextsEnglish[row];
                ASSERT_NE(line, nullptr);
                EXPECT_GT(std::strlen(line), 0u) << "row " << row;
                EXPECT_LE(std::strlen(line), lang == LANG_GERMAN ? b.maxGerman : b.maxEnglish)
                    << line;
                const int room = b.left < 0 ? 640 : 640 - b.left;
                EXPECT_LE(text_length(fontSmallFront, line), room) << line;
                EXPECT_LE(text_length(fontSmallBack, line), room) << line;
            }
        }
    }
}

} // namespace
