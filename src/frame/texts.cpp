/*
 * Holds the game's wording in two languages and the table the rest of the program reads it from.
 * Each language is a constant array of 90 string pointers, and selectUiTexts() copies one of them
 * over uiTexts, so a reader looks a text up by row number without asking which language is on.
 * That makes the row number the contract: a row must mean the same thing in both arrays. Row 13 is
 * put together by the compiler from the game's name and the version string, so it needs no
 * formatting at run time.
 */
#include "frame/texts.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "version.h"

// Tells which table uiTexts was last filled from. Assigning it directly changes no text;
// selectUiTexts() sets both together, which keeps them in step.
int language = LANG_ENGLISH;
// Every row is a null pointer until the first selectUiTexts() call, although language already says
// English by then. That call has to come before anything reads a row.
const char* uiTexts[UI_TEXT_ROWS];

namespace {
// Two C strings joined at compile time into one array with a single terminator.
template <std::size_t A, std::size_t B>
constexpr std::array<char, A + B - 1> joined(const char (&a)[A], const char (&b)[B]) {
    // A and B each count their string's terminator, and the result needs just one, hence the minus
    // 1. The braces zero the array: before C++20 a constexpr function may not leave a local
    // uninitialised.
    std::array<char, A + B - 1> out{};
    // Stops one short of A to leave the first string's terminator out. "Zarnok " has A = 8, so
    // indices 0 to 6 are copied, the last of them the space.
    for (std::size_t i = 0; i + 1 < A; ++i)
        out[i] = a[i];
    // Starts on the place where the first terminator would have been, index 7 after "Zarnok ", and
    // copies all B characters. The last of them is the second string's terminator, which ends the
    // joined text.
    for (std::size_t i = 0; i < B; ++i)
        out[A - 1 + i] = b[i];
    return out;
}
// Both language tables keep a pointer into this array, so it has to live as long as they do; at
// namespace scope it lasts for the whole run. joined() takes arrays by reference, so the version
// must be a string literal or a constant char array, not a pointer.
constexpr auto kNameAndVersion = joined("Zarnok ", ZARNOK_VERSION_STRING);
} // namespace

// Rows 13..15 are the fine print of the main menu: the game's name and version, then the
// Allegro and DUMB projects' addresses. Row 16 is kept empty; nothing draws it.
#define ZARNOK_NAME_VERSION kNameAndVersion.data()
// Used by both tables, so a change here reaches row 14 in either language.
#define ALLEGRO_WEB "liballeg.org"
#define DUMB_WEB "dumb.sourceforge.net"

// Rows are found by position alone. Too many strings fail to compile, but too few do not: a
// forgotten comma joins two neighbouring literals, moves every later row up by one and leaves row
// 89, UI_TEXT_PAUSE_HINT, null. Umlauts and the sharp s are spelt ae, oe, ue and ss, which keeps
// every row plain ASCII, one byte to a character.
const char* const uiTextsGerman[UI_TEXT_ROWS] = {
    "Uebrige Kleine",              // 0
    "Uebrige Mittlere",            // 1
    "Uebrige Grosse",              // 2
    "Angriffswelle",               // 3
    "Ueberlebensbonus",            // 4
    "Genauigkeitsbonus",           // 5
    "Welle",                       // 6
    "Punkte",                      // 7
    "Trefferquote",                // 8
    "Spiel vorbei!",               // 9
    "Du hast das Spiel gewonnen!", // 10
    "Hauptmenue",                  // 11
    "Zarnok",                      // 12
    ZARNOK_NAME_VERSION,           // 13
    ALLEGRO_WEB,                   // 14
    DUMB_WEB,                      // 15
    "",                            // 16
    "powered by:",                 // 17
    "Spiel starten",               // 18
    "Schwierigkeit",               // 19
    "Spielanleitung",              // 20
    "Top 10",                      // 21
    "Name:",                       // 22
    "Punkte:",                     // 23
    "Credits",                     // 24
    "Spiel beenden",               // 25
    "Leicht",                      // 26
    "Normal",                      // 27
    "Schwer",                      // 28
    "\"Musik\"",                   // 29
    "Stereo vertauschen",          // 30
    "An",                          // 31
    "Aus",                         // 32
    "Mit deiner Punktzahl von",    // 33
    "Belegst du in den Top-Ten den Platz",
    "Verrate mir deinen Namen:",
    "Bitte <linke Maustaste> klicken",
    "Die Geschichte",
    "Die Mission",
    // 39..66: the story
    "Ferne Zukunft. Seit Jahrhunderten liegt die Erde wuest.",
    "Die grossen Kriege der Vorzeit haben alles verbrannt,",
    "nur wenige hundert Menschen ueberlebten den Winter.",
    "Sie sammelten, was die Ruinen noch hergaben,",
    "und bauten Stein um Stein eine neue Stadt auf der Asche:",
    "eine Prachtstadt aus glaesernen Tuermen und Gaerten,",
    "in der keiner hungern und keiner sich fuerchten musste.",
    "Generation um Generation wuchs dort in Frieden auf.",
    "Keiner hatte je einen Krieg oder eine Waffe gesehen,",
    "und keiner konnte sich vorstellen, je eine zu brauchen.",
    "So blickte niemand sorgenvoll zum Nachthimmel ...",
    "... bis zu der Nacht, in der die fremden Lichter kamen.",
    "Ausserirdische Untertassen stiegen zu Hunderten herab,",
    "und Bomben fielen auf die wehrlose Stadt.",
    "Sie hatten keine Mauern, kein Heer und keinen Plan.",
    "Nur ein einziger Mann hatte den Angriff kommen sehen.",
    "Jahrelang hatte er gewarnt, jahrelang wurde er verlacht.",
    "Als Junge hatte er weit draussen eine Hoehle entdeckt",
    "und darin eine uralte Maschine mit flackerndem Schirm:",
    "ein Videospiel aus der Zeit vor dem Untergang.",
    "Nacht fuer Nacht spielte er es, und es lehrte ihn,",
    "dass gegen Angreifer aus dem Himmel zwei Kanonen",
    "an den Grenzen einer Stadt die beste Verteidigung sind.",
    "Aus Schrott und Fundstuecken baute er sie heimlich,",
    "eine am linken Rand der Stadt, eine am rechten.",
    "Es sind arme Kanonen, rostig, laut und schnell heiss,",
    "doch sie sind alles, was zwischen den Untertassen",
    "und der letzten Stadt der Menschheit steht.",
    // 67..71: the mission
    "Du bist dieser Mann. Das Schicksal der Stadt liegt bei dir.",
    "Uebernimm das Kommando ueber die beiden Kanonen",
    "und schlage Welle um Welle des Angriffs zurueck.",
    "Schuetze die Gebaeude und die Menschen darin.",
    "\"Zerstoere alles!\"",
    // 72..87: controls and scoring
    "Spielbedienung:",
    "Mausbewegung = Zielcursor bewegen",
    "Linke Taste  = Projektil aus linker Kanone abfeuern",
    "Rechte Taste = Projektil aus rechter Kanone abfeuern",
    "Punkteverteilung:",
    "Kleines UFO = +10 Punkte",
    "Mittleres UFO = +30 Punkte",
    "Grosses UFO = +50 Punkte",
    "Gebaeudeteil ueberlebt Welle = +25 Punkte",
    "Am Wellenende gibts Bonuspunkte basierend auf Trefferquote.",
    "Alle +Punkte x2 im Normal-Modus.",
    "Alle +Punkte x3 im Hard-Modus.",
    "Gebaeude wird bebombt = -50 Punkte",
    "Spiel vorbei, wenn beide Kanonen zerstoert.",
    "Spiel gewonnen, wenn 30 Angriffswellen abgewehrt.",
    "Viel Spass...",
    // 88, 89: the mark of a paused game
    "Pause",
    "P oder Mausklick: weiterspielen",
};

// Must follow the German table row for row: the story takes 28 rows in both, 39 to 66, and a
// translation that needs a line more or less has to be fitted into the same count. The extra
// spaces in rows 74 and 75 put their equals signs under the one in row 73, at the fifteenth
// character.
const char* const uiTextsEnglish[UI_TEXT_ROWS] = {
    "Smalls left",          // 0
    "Mediums left",         // 1
    "Bigs left",            // 2
    "Attackwave",           // 3
    "Survivalbonus",        // 4
    "Accuracybonus",        // 5
    "Wave",                 // 6
    "Score",                // 7
    "Hit-ratio",            // 8
    "Game Over!",           // 9
    "You've won the game!", // 10
    "MainMenu",             // 11
    "Zarnok",               // 12
    ZARNOK_NAME_VERSION,    // 13
    ALLEGRO_WEB,            // 14
    DUMB_WEB,               // 15
    "",                     // 16
    "powered by:",          // 17
    "Start Game",           // 18
    "Difficulty",           // 19
    "Instructions",         // 20
    "Top 10",               // 21
    "Name:",                // 22
    "Score:",               // 23
    "Credits",              // 24
    "End Game",             // 25
    "Easy",                 // 26
    "Normal",               // 27
    "Hard",                 // 28
    "\"Music\"",            // 29
    "Swap stereo",          // 30
    "On",                   // 31
    "Off",                  // 32
    "With your score of",   // 33
    "You've entered Top-Ten at position",
    "Give me your name:",
    "Click <left mousebutton> please",
    "The Story",
    "The Mission",
    // 39..66: the story
    "Far in the future, the Earth has lain waste for centuries.",
    "The great wars of old burned its cities down to the bones,",
    "and only a few hundred people lived through the long winter.",
    "They gathered what the ruins still had to give",
    "and, stone by stone, raised a new city on the ashes:",
    "a splendid city of glass towers and bright gardens,",
    "a place where nobody went hungry and nobody was afraid.",
    "Generation after generation grew up there in peace.",
    "None of them had ever seen a war, or a weapon,",
    "and none of them could imagine ever needing one.",
    "So nobody looked up at the night sky with worry ...",
    "... until the night the strange lights appeared.",
    "Alien saucers came down out of the dark by the hundreds,",
    "and bombs began to fall on the defenceless city.",
    "The people had no walls, no army and no plan.",
    "Only one man had seen the attack coming.",
    "For years he had warned them, and for years they laughed.",
    "As a boy he had found a cave far outside the city,",
    "and in it an ancient machine with a flickering screen:",
    "a video game from the time before the fall.",
    "Night after night he played it, and it taught him",
    "that against invaders from the sky, two cannons",
    "at the borders of a city are the best defence there is.",
    "From scrap and salvage he built them in secret,",
    "one at the left border of the city, one at the right.",
    "They are poor cannons, rusty, loud and slow to cool down,",
    "but they are all that stands between the saucers",
    "and the last city of mankind.",
    // 67..71: the mission
    "You are that man. The fate of the city is in your hands.",
    "Take command of the two cannons at the city's borders",
    "and drive back wave after wave of the alien attack.",
    "Guard the buildings and the people who live in them.",
    "\"Destroy everything!\"",
    // 72..87: controls and scoring
    "Gamecontrols:",
    "Mousemovement = Move Crosshair",
    "Left Button   = Fire bullet from left cannon",
    "Right Button  = Fire bullet from right cannon",
    "Scoresystem:",
    "Small UFO = +10 Points",
    "Medium UFO = +30 Points",
    "Big UFO = +50 Points",
    "Buildingpart survives wave = +25 points",
    "You get end of wave bonus based on your Hit-ratio.",
    "All +Points x2 in Normal-Mode.",
    "All +Points x3 in Hard-Mode.",
    "Building gets bombed = -50 Points",
    "Game Over if both cannons are destroyed.",
    "To win the game you have to repulse 30 attackwaves.",
    "Have fun...",
    // 88, 89: the mark of a paused game
    "Paused",
    "P or a click: play on",
};

// Can be called again at any time to change language; the result is 0 on every path, so it reports
// no failure. The parameter is not called language, as in the header, because it would hide the
// global set below.
int selectUiTexts(int newLanguage) {
    const char* const* table = uiTextsEnglish;
    // English is the fallback: any value other than LANG_GERMAN ends up here, and language then
    // records LANG_ENGLISH rather than the value passed in.
    language = LANG_ENGLISH;
    if (newLanguage == LANG_GERMAN) {
        table = uiTextsGerman;
        language = LANG_GERMAN;
    }
    // Copies the 90 pointers, not the characters. A pointer taken from uiTexts earlier stays valid
    // after a switch but still shows the old language, so callers should look the row up again.
    std::copy(table, table + UI_TEXT_ROWS, uiTexts);
    return 0;
}
