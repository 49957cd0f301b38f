/*
 * Checks the text tables in German and English: the characters used, the exact wording of fixed
 * rows, the alignment of the control lines and the room the page lines take on the screen. These
 * tests read the two language tables directly and do not depend on each other. Only the selection
 * test goes through selectUiTexts, which fills uiTexts and sets language; its last case leaves
 * English selected. The width checks measure with the real small fonts, so those must be loaded
 * before they run.
 */
#include <gtest/gtest.h>

#include <allegro.h>

#include <cstring>
#include <string>

#include "frame/debuglog.h"
#include "frame/startup.h"
#include "frame/texts.h"
#include "version.h"

namespace {

// Printable ASCII is 32 to 126. A byte above that fails whether char is signed or not: as a signed
// char it is negative and misses the lower bound, as an unsigned one it misses the upper.
TEST(UiTexts, EveryRowOfBothTablesIsPlainAscii) {
    for (const auto* table : {uiTextsGerman, uiTextsEnglish}) {
        for (int row = 0; row < UI_TEXT_ROWS; ++row) {
            // Stops the test here, because the loop below would read through a null row.
            ASSERT_NE(table[row], nullptr) << "row " << row;
            for (const char* c = table[row]; *c; ++c)
                EXPECT_TRUE(*c >= 32 && *c < 127) << "row " << row << ": " << table[row];
        }
    }
}

// Every row whose words are fixed, in both languages; the story, the mission and the web
// addresses are free text and are held by the golden pictures of their screens instead.
TEST(UiTexts, EveryFixedRowReadsExactly) {
    // Each entry carries its own row number, so the list may leave gaps: rows 13 to 16 are
    // compared in FinePrintRowsAreTheSameInBothLanguages, and 39 to 71 are measured in
    // PageLinesFitTheirLimits.
    struct Row {
        int row;
        const char* german;
        const char* english;
    };
    const Row rows[] = {
        {0, "Uebrige Kleine", "Smalls left"},
        {1, "Uebrige Mittlere", "Mediums left"},
        {2, "Uebrige Grosse", "Bigs left"},
        {3, "Angriffswelle", "Attackwave"},
        {4, "Ueberlebensbonus", "Survivalbonus"},
        {5, "Genauigkeitsbonus", "Accuracybonus"},
        {6, "Welle", "Wave"},
        {7, "Punkte", "Score"},
        {8, "Trefferquote", "Hit-ratio"},
        {9, "Spiel vorbei!", "Game Over!"},
        {10, "Du hast das Spiel gewonnen!", "You've won the game!"},
        {11, "Hauptmenue", "MainMenu"},
        {12, "Zarnok", "Zarnok"},
        {17, "powered by:", "powered by:"},
        {18, "Spiel starten", "Start Game"},
        {19, "Schwierigkeit", "Difficulty"},
        {20, "Spielanleitung", "Instructions"},
        {21, "Top 10", "Top 10"},
        {22, "Name:", "Name:"},
        {23, "Punkte:", "Score:"},
        {24, "Credits", "Credits"},
        {25, "Spiel beenden", "End Game"},
        {26, "Leicht", "Easy"},
        {27, "Normal", "Normal"},
        {28, "Schwer", "Hard"},
        {29, "\"Musik\"", "\"Music\""},
        {30, "Stereo vertauschen", "Swap stereo"},
        {31, "An", "On"},
        {32, "Aus", "Off"},
        {33, "Mit deiner Punktzahl von", "With your score of"},
        {34, "Belegst du in den Top-Ten den Platz", "You've entered Top-Ten at position"},
        {35, "Verrate mir deinen Namen:", "Give me your name:"},
        {36, "Bitte <linke Maustaste> klicken", "Click <left mousebutton> please"},
        {37, "Die Geschichte", "The Story"},
        {38, "Die Mission", "The Mission"},
        {72, "Spielbedienung:", "Gamecontrols:"},
        {73, "Mausbewegung = Zielcursor bewegen", "Mousemovement = Move Crosshair"},
        {74, "Linke Taste  = Projektil aus linker Kanone abfeuern",
         "Left Button   = Fire bullet from left cannon"},
        {75, "Rechte Taste = Projektil aus rechter Kanone abfeuern",
         "Right Button  = Fire bullet from right cannon"},
        {76, "Punkteverteilung:", "Scoresystem:"},
        {77, "Kleines UFO = +10 Punkte", "Small UFO = +10 Points"},
        {78, "Mittleres UFO = +30 Punkte", "Medium UFO = +30 Points"},
        {79, "Grosses UFO = +50 Punkte", "Big UFO = +50 Points"},
        {80, "Gebaeudeteil ueberlebt Welle = +25 Punkte",
         "Buildingpart survives wave = +25 points"},
        {81, "Am Wellenende gibts Bonuspunkte basierend auf Trefferquote.",
         "You get end of wave bonus based on your Hit-ratio."},
        {82, "Alle +Punkte x2 im Normal-Modus.", "All +Points x2 in Normal-Mode."},
        {83, "Alle +Punkte x3 im Hard-Modus.", "All +Points x3 in Hard-Mode."},
        {84, "Gebaeude wird bebombt = -50 Punkte", "Building gets bombed = -50 Points"},
        {85, "Spiel vorbei, wenn beide Kanonen zerstoert.",
         "Game Over if both cannons are destroyed."},
        {86, "Spiel gewonnen, wenn 30 Angriffswellen abgewehrt.",
         "To win the game you have to repulse 30 attackwaves."},
        {87, "Viel Spass...", "Have fun..."},
        {88, "Pause", "Paused"},
        {89, "P oder Mausklick: weiterspielen", "P or a click: play on"},
    };
    for (const Row& r : rows) {
        // Compares the characters, not the pointers, and a null row counts as a failure instead of
        // crashing. A mismatch does not stop the loop, so one run reports all the wrong rows.
        EXPECT_STREQ(uiTextsGerman[r.row], r.german) << "German UiTexts row " << r.row;
        EXPECT_STREQ(uiTextsEnglish[r.row], r.english) << "English UiTexts row " << r.row;
    }
}

// Here the position in the list is the row number, so the entries must stand in the same order as
// the tables; a message inserted in the middle of them needs its entry at the same place.
TEST(StartupMessages, EveryRowReadsExactly) {
    struct Row {
        const char* german;
        const char* english;
    };
    // The size comes from the tables' own row count. One entry too many does not compile, and a
    // missing one leaves null pointers at the end, which then fail against the real text.
    const Row rows[STARTUP_MESSAGE_ROWS] = {
        {"...weiter mit Leertaste...", "...proceed with spacebar..."},
        {"Startup wird eingeleitet...", "Initialising startup..."},
        {"Startup erfolgreich.", "Startup successful."},
        {"Allegro wird initialisiert...", "Initialising Allegro..."},
        {"Fehler: Allegro konnte nicht gestartet werden!", "Error: Allegro couldn't be started!"},
        {"Allegro wurde initialisiert.", "Allegro initialised."},
        {"Maus wird initialisiert...", "Initialising mouse..."},
        {"Fehler: Kein Maustreiber geladen!", "Error: No mousedriver loaded!"},
        {"Maus wurde initialisiert.", "Mouse initialised."},
        {"Timer wird initialisiert...", "Initialising timer..."},
        {"Fehler: Timer konnte nicht gestartet werden!", "Error: Timer couldn't be started!"},
        {"Timer wurde initialisiert.", "Timer initialised."},
        {"Tastatur-Handler wird initialisiert...", "Initialising keyboard-handler..."},
        {"Fehler: Tastatur-Handler konnte nicht initialisiert werden!",
         "Error: Keyboard-handler failed!"},
        {"Tastatur-Handler wurde initialisiert.", "Keyboard-handler initialised."},
        {"Umschalten auf Grafikmodus...", "Switching to graphicsmode..."},
        {"Fehler: Grafikmodus konnte nicht gesetzt werden!",
         "Error: Graphicsmode couldn't be set!"},
        {"Grafikmodus bereit.", "Graphicsmode ready."},
        {"Soundkarte wird initialisiert...", "Initializing soundcard..."},
        {"Fehler: Keine geeignete Soundkarte gefunden!", "Error: No compatible soundcard found!"},
        {"Soundkarte bereit.", "Soundcard ready."},
        {"DEBUG.TXT wurde erfolgreich erstellt.", "DEBUG.TXT successfully created."},
        {"DEBUG SESSION beendet.", "DEBUG SESSION closed."},
        {"Datenfiles werden geladen...", "Loading datafiles..."},
        {"Fehler: Ein Datenfile konnte nicht geladen werden!",
         "Error: One of the datafiles cannot be loaded!"},
        {"Datenfiles bereit.", "Datafiles ready."},
        {"Datenfiles werden entladen...", "Unloading datafiles..."},
        {"Datenfiles entladen.", "Datafiles unloaded."},
        {"Fehler: Nicht genug Speicher!", "Error: Not enough memory!"},
        {"Hintergrundpuffer wird initialisiert...", "Creating backbuffer..."},
        {"Hintergrundpuffer steht.", "Backbuffer ready."},
        {"Wiederherstellbereich wird initialisiert...", "Creating restore area..."},
        {"Wiederherstellbereich steht.", "Restore area ready."},
        {"Speicher wird freigeraeumt...", "Freeing up memory..."},
        {"Speicher ist frei.", "Memory is free."},
    };
    for (int row = 0; row < STARTUP_MESSAGE_ROWS; ++row) {
        EXPECT_STREQ(startupMessagesGerman[row], rows[row].german)
            << "German StartupMessages row " << row;
        EXPECT_STREQ(startupMessagesEnglish[row], rows[row].english)
            << "English StartupMessages row " << row;
    }
}

// Rows 74 and 75 describe the left and right button. The sign must have the same offset in both:
// 13 in German, where the shorter "Linke Taste" is padded with an extra space, and 14 in English.
TEST(UiTexts, ControlRowsLineUpTheirEqualsSigns) {
    for (const auto* table : {uiTextsGerman, uiTextsEnglish}) {
        const char* a = std::strchr(table[74], '=');
        const char* b = std::strchr(table[75], '=');
        // A row without the sign gives a null pointer, which must not reach the subtraction below.
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a - table[74], b - table[75]) << table[74];
    }
}

// Since rows 13 to 16 are equal in both tables, the length and version checks that follow need
// only the English one. Row 16 is compared but has no minimum length.
TEST(UiTexts, FinePrintRowsAreTheSameInBothLanguages) {
    for (int row = 13; row <= 16; ++row)
        EXPECT_STREQ(uiTextsGerman[row], uiTextsEnglish[row]) << "row " << row;
    for (int row = 13; row <= 15; ++row)
        EXPECT_GT(std::strlen(uiTextsEnglish[row]), 6u);
    // The corner of the menu names the game and the version --version reports.
    EXPECT_EQ(std::string(uiTextsEnglish[13]), std::string("Zarnok ") + ZARNOK_VERSION_STRING);
}

// Numbers that stand for no language, here 7 and -1, select English and still return 0.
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
        // Selects the opposite language first, so that a call which did nothing would be caught.
        // For 7, which must give English, German is active beforehand.
        selectUiTexts(c.expectLanguage == LANG_GERMAN ? LANG_ENGLISH : LANG_GERMAN);
        EXPECT_EQ(selectUiTexts(c.asked), 0);
        EXPECT_EQ(language, c.expectLanguage) << "asked " << c.asked;
        // Compares pointers: uiTexts has to hold the very strings of the chosen table, not equal
        // copies. The first difference ends the test.
        for (int row = 0; row < UI_TEXT_ROWS; ++row)
            ASSERT_EQ(uiTexts[row], c.table[row]) << "asked " << c.asked << " row " << row;
    }
}

// The story, mission and instruction lines must stay inside the 640-pixel screen in the real
// small fonts (both layers), and inside the line lengths the pages were laid out for.
TEST(UiTexts, PageLinesFitTheirLimits) {
    // A run of consecutive rows that share limits. The maxima count characters, while left decides
    // how many pixels a line may take.
    struct Block {
        int first, count;
        size_t maxGerman, maxEnglish;
        int left; // x of a left-aligned block, -1 when centred
    };
    // The blocks join without a gap: 39 to 66 is the story, 67 to 71 the mission and 72 to 87 the
    // instructions. A row added to one of them shifts the first row of those after it.
    const Block blocks[] = {{39, 28, 56, 64, -1}, {67, 5, 59, 59, -1}, {72, 16, 100, 100, 20}};
    for (const Block& b : blocks) {
        for (int row = b.first; row < b.first + b.count; ++row) {
            for (int lang : {LANG_GERMAN, LANG_ENGLISH}) {
                const char* line = lang == LANG_GERMAN ? uiTextsGerman[row] : uiTextsEnglish[row];
                // Has to come before strlen, which may not be given a null pointer.
                ASSERT_NE(line, nullptr);
                EXPECT_GT(std::strlen(line), 0u) << "row " << row;
                EXPECT_LE(std::strlen(line), lang == LANG_GERMAN ? b.maxGerman : b.maxEnglish)
                    << line;
                // A centred line may fill all 640 pixels; one that starts at x 20 has 620 left
                // before the right edge.
                const int room = b.left < 0 ? 640 : 640 - b.left;
                // The character limits alone do not settle the width, which depends on the glyphs.
                // Both layers are measured because either font could be the wider one for a given
                // line.
                EXPECT_LE(text_length(fontSmallFront, line), room) << line;
                EXPECT_LE(text_length(fontSmallBack, line), room) << line;
            }
        }
    }
}

} // namespace
