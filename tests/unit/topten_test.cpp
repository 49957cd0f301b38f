/*
 * Drives the top-ten table from its bytes on the disk to its pixels on the screen: loading,
 * saving, ranking, name entry, formatting and ending on a signal. The tests work on globals, the
 * table topTen and the score, wave, accuracy and difficulty of the last game, so each sets up what
 * it reads. Files go to a scratch directory made for the test. Where a whole screen runs, a
 * scripted Player feeds its waiting loop one step per pass; a PlayerScope must be alive before the
 * screen starts, or nothing would answer the loop. Afterwards the tests look at memory, file
 * bytes, queued keys or pixels.
 */
#include <gtest/gtest.h>

#include <allegro.h>

#include <bit>
#include <climits>
#include <csignal>
#include <functional>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>

#include "frame/objects.h"
#include "frame/quit_signal.h"
#include "frame/startup.h"
#include "frame/texts.h"
#include "game/world.h"
#include "scores/name_entry.h"
#include "scores/topten.h"
#include "scores/topten_display.h"
#include "scores/topten_file.h"
#include "scores/topten_screen.h"
#include "scores/ui_text.h"
#include "screens/switching.h"
#include "screens_player.h"
#include "test_support.h"
#include "topten_support.h"

using topten_test::LogCapture;
using topten_test::readBytes;
using topten_test::ScratchDir;
using topten_test::setRow;
using topten_test::writeBytes;

namespace {

namespace fs = std::filesystem;

// Ratios are compared as bit patterns because float equality calls -0.0f and 0.0f the same and a
// NaN different from itself.
uint32_t bits(float f) {
    return std::bit_cast<uint32_t>(f);
}

// Compares the whole name array, including bytes behind an early end marker, and the ratio by its
// bits, so a NaN row can match itself.
void expectSameRow(const TopTenEntry& a, const TopTenEntry& b, int i) {
    SCOPED_TRACE("row " + std::to_string(i));
    EXPECT_EQ(0, std::memcmp(a.name, b.name, sizeof a.name));
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.difficulty, b.difficulty);
    EXPECT_EQ(bits(a.hitRatio), bits(b.hitRatio));
    EXPECT_EQ(a.wave, b.wave);
}

// True when no other float lies nearer to `target` than `f`.
bool nearestFloat(float f, double target) {
    // Distances are taken in double, which holds any float exactly; in float the small differences
    // between neighbours could be lost to rounding.
    double here = std::fabs(static_cast<double>(f) - target);
    // Stepping towards 2 and -2 gives the two neighbours as long as f lies strictly between them,
    // which holds for hit ratios such as 0.85.
    float up = std::nextafter(f, 2.0f);
    float down = std::nextafter(f, -2.0f);
    // A tie counts as nearest, so a target exactly halfway between two floats accepts either.
    return here <= std::fabs(static_cast<double>(up) - target) &&
           here <= std::fabs(static_cast<double>(down) - target);
}

// A table with a value of every awkward kind, to show nothing is lost on its way to the disk.
void fillAwkwardTable() {
    // Each of these could change under a careless conversion: a sign on zero, a denormal, NaN
    // payload bits, infinity, or a fraction with no exact binary form.
    const float ratios[TOPTEN_ROWS] = {0.85f,
                                       -0.0f,
                                       std::numeric_limits<float>::denorm_min(),
                                       std::bit_cast<float>(0x7FC01234u), // NaN with payload
                                       std::numeric_limits<float>::infinity(),
                                       1.0f / 3.0f,
                                       0.65f,
                                       0.6f,
                                       std::numeric_limits<float>::max(),
                                       0.0f};
    // The four bytes of 0x01020304 all differ, so a wrong byte order shows at once; the extremes
    // and -5 catch a lost sign or a narrowed field.
    const int scores[TOPTEN_ROWS] = {INT_MAX, 0x01020304, 987654, -5, 0, 1, INT_MIN, 42, 7, 3};
    // Row 0's name fills all 20 characters, leaving no padding. Difficulties cycle through 1, 2, 3
    // and waves run from -1 in row 0 to 26 in row 9.
    for (int i = 0; i < TOPTEN_ROWS; ++i) {
        setRow(topTen[i], i == 0 ? "ABCDEFGHIJKLMNOPQRST" : "Zz.y................", scores[i],
               i % 3 + 1, ratios[i], i * 3 - 1);
    }
}

// Runs `screen` with a scripted player who types `keys`, one per pass of the waiting loop,
// and then clicks the left button once.
void clickThrough(const std::function<void()>& screen, const std::vector<int>& keys = {}) {
    // The script must match the screen's needs exactly: leftover steps mean it returned early, and
    // an overrun means it was still waiting after the last step. Both are failures, so callers
    // pass Enter (13) in the keys just when a name prompt is due.
    screenstest::Player player;
    for (int k : keys)
        player.steps.push_back({.keyChar = k});
    // A click is a press followed by a release, so it takes two steps.
    player.steps.push_back({.buttons = 1});
    player.steps.push_back({.buttons = 0});
    screenstest::PlayerScope scope(player);
    screen();
    EXPECT_EQ(player.steps.size(), player.next) << "the screen ended before the script did";
    EXPECT_FALSE(player.overran);
}

// The directory member is built before SetUp runs and destroyed after TearDown, so each test
// starts with an empty folder. Keys are cleared on both sides because the keyboard buffer outlives
// a single test.
class TopTen : public ::testing::Test {
  protected:
    void SetUp() override {
        selectUiTexts(LANG_ENGLISH);
        std::memset(topTen, 0x5A, sizeof topTen); // no test may rely on earlier contents
        testsupport::clearKeys();
    }
    void TearDown() override { testsupport::clearKeys(); }
    ScratchDir dir;
};

// The first three rows have built-in results and the other seven are blank rows with score 0,
// difficulty 1 and wave 1. The table is then shown once, to prove that neither loading nor viewing
// writes the defaults out.
TEST_F(TopTen, MissingFileGivesDefaultTableAndViewingCreatesNoFile) {
    loadTopTen();
    const char* kai = "Kai.Zornberg........";
    const char* dots = "....................";
    const int scores[3] = {49000, 35000, 14000};
    const int difficulties[3] = {3, 2, 1};
    const double ratios[3] = {0.85, 0.65, 0.6};
    const int waves[3] = {25, 28, 30};
    const char* percents[3] = {" 85", " 65", " 60"};
    for (int i = 0; i < TOPTEN_ROWS; ++i) {
        SCOPED_TRACE(i);
        char percent[8];
        // The text is right-aligned to three characters, which is why 85 percent is expected as "
        // 85" and zero as "  0".
        shownPercent(topTen[i].hitRatio, percent);
        if (i < 3) {
            EXPECT_STREQ(kai, topTen[i].name);
            EXPECT_EQ(scores[i], topTen[i].score);
            EXPECT_EQ(difficulties[i], topTen[i].difficulty);
            // The default may be written in any way that yields the closest float to the decimal,
            // so the test does not depend on one literal.
            EXPECT_TRUE(nearestFloat(topTen[i].hitRatio, ratios[i]));
            EXPECT_EQ(waves[i], topTen[i].wave);
            EXPECT_STREQ(percents[i], percent);
        } else {
            EXPECT_STREQ(dots, topTen[i].name);
            EXPECT_EQ(0, topTen[i].score);
            EXPECT_EQ(1, topTen[i].difficulty);
            // Zero bits rule out -0.0f, which an ordinary comparison with 0 would accept.
            EXPECT_EQ(0u, bits(topTen[i].hitRatio));
            EXPECT_EQ(1, topTen[i].wave);
            EXPECT_STREQ("  0", percent);
        }
    }
    clickThrough([] { showTopTen(); });
    EXPECT_EQ(SCREEN_TOP_TEN, currentScreen);
    EXPECT_TRUE(fs::is_empty(dir.path())) << "viewing the table must not write anything";
}

TEST_F(TopTen, KeysTypedOnTheTableDoNotReachTheMenu) {
    loadTopTen();
    // Both keys arrive while the table waits for its click, so the screen itself has to take them
    // out of the buffer before it returns.
    clickThrough([] { showTopTen(); }, {27, 'q'});
    EXPECT_EQ(testsupport::pendingKeys(), 0) << "a key typed on the table would act on the menu";
}

TEST_F(TopTen, SaveThenLoadGivesTheSameTableBitForBit) {
    fillAwkwardTable();
    // A separate copy is needed because the table in memory is wiped before it is read back.
    TopTenEntry saved[TOPTEN_ROWS];
    std::memcpy(saved, topTen, sizeof saved);
    saveTopTen();

    std::vector<unsigned char> file = readBytes(TOPTEN_FILE_NAME);
    // Ten rows of 36 bytes: the name at offset 0, score at 20, difficulty at 24, ratio at 28 and
    // wave at 32, each number four bytes long.
    ASSERT_EQ(360u, file.size());
    // The layout other programs rely on: 20 name bytes without a terminator, then
    // little-endian fields.
    EXPECT_EQ(0, std::memcmp(file.data(), "ABCDEFGHIJKLMNOPQRST", 20));
    // Row 0's score, INT_MAX or 0x7FFFFFFF, with its low byte first.
    EXPECT_EQ((std::vector<unsigned char>{0xFF, 0xFF, 0xFF, 0x7F}),
              std::vector<unsigned char>(file.begin() + 20, file.begin() + 24));
    const unsigned char* row1 = file.data() + 36;
    EXPECT_EQ((std::vector<unsigned char>{0x04, 0x03, 0x02, 0x01}),
              std::vector<unsigned char>(row1 + 20, row1 + 24));
    const unsigned char* row3 = file.data() + 3 * 36;
    // Row 3's ratio is the NaN 0x7FC01234; its low bits 0x1234 must reach the file, so the float
    // has to be stored as raw bits.
    EXPECT_EQ((std::vector<unsigned char>{0x34, 0x12, 0xC0, 0x7F}),
              std::vector<unsigned char>(row3 + 28, row3 + 32));
    const unsigned char* row4 = file.data() + 4 * 36;
    EXPECT_EQ((std::vector<unsigned char>{0x0B, 0x00, 0x00, 0x00}),
              std::vector<unsigned char>(row4 + 32, row4 + 36)); // wave 4 * 3 - 1

    // With memory zeroed, the rows compared below can come from nowhere but the file.
    std::memset(topTen, 0, sizeof topTen);
    loadTopTen();
    for (int i = 0; i < TOPTEN_ROWS; ++i)
        expectSameRow(saved[i], topTen[i], i);
    // Only the table is left behind: no temporary file.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()));
}

TEST_F(TopTen, SaveReplacesALongerFileCompletely) {
    // At 1000 bytes the old file is longer than a table; writing over it without shortening it
    // would leave 640 stale bytes at the end.
    writeBytes(TOPTEN_FILE_NAME, std::vector<unsigned char>(1000, 'x'));
    fillAwkwardTable();
    saveTopTen();
    EXPECT_EQ(360u, fs::file_size(TOPTEN_FILE_NAME));
}

TEST_F(TopTen, FailedSaveLeavesTheTableInMemoryAndNoStrayFiles) {
    fs::create_directory(TOPTEN_FILE_NAME); // nothing can be renamed over a directory
    loadTopTen();                           // unreadable: defaults
    EXPECT_EQ(49000, topTen[0].score);
    setRow(topTen[0], "Lost................", 77777, 2, 0.5f, 9);
    // The save fails here, and the new row has to survive in memory so that it can still be shown.
    saveTopTen();
    EXPECT_EQ(77777, topTen[0].score);
    EXPECT_TRUE(fs::is_directory(TOPTEN_FILE_NAME));
    // The one entry left is the directory made above; a temporary file left by the failed save
    // would make it two.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()));
}

TEST_F(TopTen, FilesShorterThanATableAreIgnoredAsAWhole) {
    fillAwkwardTable();
    saveTopTen();
    const std::vector<unsigned char> good = readBytes(TOPTEN_FILE_NAME);
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    std::vector<unsigned char> shortFile(good.begin(), good.end() - 1);
    // 180 bytes are exactly five whole rows, so a loader that accepted complete rows one by one
    // would take them. A short file has to be refused as a whole instead.
    std::vector<unsigned char> half(good.begin(), good.begin() + 180);
    const Case cases[] = {{"empty", {}}, {"one byte short", shortFile}, {"half a table", half}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(TOPTEN_FILE_NAME, c.bytes);
        fillAwkwardTable(); // what memory held before must not leak into the result
        loadTopTen();
        EXPECT_STREQ("Kai.Zornberg........", topTen[0].name);
        EXPECT_EQ(49000, topTen[0].score);
        EXPECT_EQ(14000, topTen[2].score);
        for (int i = 3; i < TOPTEN_ROWS; ++i) {
            EXPECT_STREQ("....................", topTen[i].name);
            EXPECT_EQ(0, topTen[i].score);
        }
        EXPECT_EQ(c.bytes, readBytes(TOPTEN_FILE_NAME)) << "loading must not touch the file";
    }
}

// A line end an editor added, or anything after the table: the table is its first 360 bytes,
// the player's rows stay, and the next save writes the 360 bytes of a table.
TEST_F(TopTen, ALongerFileIsReadForItsFirst360Bytes) {
    fillAwkwardTable();
    saveTopTen();
    const std::vector<unsigned char> good = readBytes(TOPTEN_FILE_NAME);
    TopTenEntry saved[TOPTEN_ROWS];
    std::memcpy(saved, topTen, sizeof saved);
    for (const char* tail : {"\n", "\r\n", "and a whole paragraph of text after the table\n"}) {
        SCOPED_TRACE(tail);
        std::vector<unsigned char> longer = good;
        longer.insert(longer.end(), tail, tail + std::strlen(tail));
        writeBytes(TOPTEN_FILE_NAME, longer);
        // Junk in memory makes sure the rows compared next were read from the lengthened file and
        // are not left over from the previous round.
        std::memset(topTen, 0x5A, sizeof topTen);
        loadTopTen();
        for (int i = 0; i < TOPTEN_ROWS; ++i)
            expectSameRow(saved[i], topTen[i], i);
        EXPECT_EQ(longer, readBytes(TOPTEN_FILE_NAME)) << "loading must not touch the file";
        // Loading leaves the extra bytes in the file; it is this save that cuts it back to the
        // original 360.
        saveTopTen();
        EXPECT_EQ(good, readBytes(TOPTEN_FILE_NAME));
    }
}

TEST_F(TopTen, OddValuesAreKeptButShownSafely) {
    // A table as a damaged or hand-edited file may hold it.
    std::vector<unsigned char> file(360);
    // The pattern survives just in the names of rows 1 to 9: row 0's name and all the number
    // fields are overwritten below.
    for (int i = 0; i < 360; ++i)
        file[i] = static_cast<unsigned char>(i * 37 + 11);
    // Holds what could upset a display: NUL bytes inside the name, control characters, bytes above
    // 0x7F, and %s and %n, which would do harm if the name were used as a format string.
    const unsigned char name[20] = {'A', 0,   'B', 7,    '\n', 0x1B, 0xE4, 0x7F, 'C', '%',
                                    's', '%', 'n', 0xFF, 0x80, ' ',  'z',  0,    0,   0};
    std::memcpy(file.data(), name, 20);
    // Writes the value low byte first by shifting, so the file has the same bytes whatever the
    // byte order of the machine running the test.
    auto putInt = [&](int row, int offset, uint32_t v) {
        for (int b = 0; b < 4; ++b)
            file[row * 36 + offset + b] = (v >> (8 * b)) & 0xFF;
    };
    // Labels are looked up at text 25 + d, valid for d from 1 to 3. The values 26 and -25 would
    // lead to texts 51 and 0, which are not difficulty labels, so an unchecked lookup shows up.
    const int32_t difficulties[] = {0, 4, -1, INT_MIN, INT_MAX, 1, 2, 3, 26, -25};
    // In order: two NaNs, plus and minus infinity, the largest float, -1, 1, 10, about 0.01 and
    // the smallest denormal. NaN is shown as dashes, negatives as 0, and anything too wide for
    // three digits as 999; 10 would be 1000 percent.
    const uint32_t ratios[] = {0x7FC00000u, 0xFFC00001u, 0x7F800000u, 0xFF800000u, 0x7F7FFFFFu,
                               0xBF800000u, 0x3F800000u, 0x41200000u, 0x3C23D70Au, 0x00000001u};
    const char* shownRatios[] = {"---", "---", "999", "  0", "999",
                                 "  0", "100", "999", "  1", "  0"};
    const int32_t waves[] = {INT_MIN, INT_MAX, -1, 0, 1, 30, 31, 1000000, 99, 100};
    for (int row = 0; row < 10; ++row) {
        putInt(row, 20, static_cast<uint32_t>(row == 0 ? INT_MIN : INT_MAX - row));
        putInt(row, 24, static_cast<uint32_t>(difficulties[row]));
        putInt(row, 28, ratios[row]);
        putInt(row, 32, static_cast<uint32_t>(waves[row]));
    }
    writeBytes(TOPTEN_FILE_NAME, file);
    loadTopTen();

    // Stored values are untouched: saving writes back exactly what was read.
    EXPECT_EQ(0, std::memcmp(topTen[0].name, name, 20));
    // The file has no terminator for a name, so loading must add one behind the 20 characters.
    EXPECT_EQ('\0', topTen[0].name[20]);
    EXPECT_EQ(INT_MIN, topTen[0].score);
    saveTopTen();
    EXPECT_EQ(file, readBytes(TOPTEN_FILE_NAME));

    char shown[TOPTEN_NAME_LENGTH + 1];
    // The NUL at index 1 becomes a dot instead of ending the text, so all 20 positions are shown.
    // The percent signs and the space pass through as they are.
    shownName(topTen[0].name, shown);
    EXPECT_STREQ("A.B.....C%s%n.. z...", shown) << "control, NUL and high-bit bytes as dots";
    EXPECT_EQ(20u, std::strlen(shown));

    for (int row = 0; row < 10; ++row) {
        SCOPED_TRACE(row);
        // Twelve bytes are just enough for the longest int, -2147483648, with its terminator.
        char scratch[12];
        const char* label = shownDifficulty(topTen[row].difficulty, scratch);
        const int d = difficulties[row];
        if (d >= 1 && d <= 3) {
            EXPECT_EQ(uiText(25 + d), label);
        } else {
            // No interface text at all, let alone one outside the three labels: the number.
            EXPECT_EQ(std::to_string(d), label);
            for (int t = 0; t < UI_TEXT_ROWS; ++t)
                EXPECT_NE(uiTexts[t], label);
        }
        char percent[8];
        shownPercent(topTen[row].hitRatio, percent);
        EXPECT_STREQ(shownRatios[row], percent);

        char details[160];
        formatDetails(topTen[row], details, sizeof details);
        const std::string wave = std::to_string(waves[row]);
        const std::string text = details;
        // The wave ends the line, so a text cut off at the buffer's end would lose its digits
        // first. INT_MIN and INT_MAX make that number as long as it can get.
        EXPECT_EQ(wave, text.substr(text.size() - wave.size())) << text;
    }
}

TEST_F(TopTen, DamagedRowsStayInsideTheScreen) {
    resetTopTen();
    for (int i = 0; i < TOPTEN_ROWS; ++i) {
        // Uses the widest values each column can get, to push the text as far to the right as
        // possible. The name fill stops before the terminator that the reset put in place.
        topTen[i].score = i % 2 ? INT_MIN : INT_MAX;
        topTen[i].difficulty = INT_MIN;
        topTen[i].hitRatio = std::numeric_limits<float>::infinity();
        topTen[i].wave = INT_MIN;
        std::memset(topTen[i].name, 0x01, TOPTEN_NAME_LENGTH);
    }
    drawTopTenScreen();
    // The untouched background serves as the reference: a pixel that differs from it has been
    // drawn on.
    BITMAP* background = FRAME_BITMAP(OBJ_SCREEN_BACKGROUND);
    // The rows' band: nothing drawn in the last ten columns, something drawn in the score column.
    bool scoreDrawn = false;
    // Ten rows of 35 pixels, y from 80 to 429.
    for (int y = 80; y < 80 + 35 * TOPTEN_ROWS; ++y) {
        for (int x = 631; x < 640; ++x)
            ASSERT_EQ(getpixel(background, x, y), getpixel(screen, x, y)) << x << "," << y;
        // Without this the margin check would also pass on a screen where no row was drawn at all.
        for (int x = 400; x < 631; ++x)
            scoreDrawn = scoreDrawn || getpixel(background, x, y) != getpixel(screen, x, y);
    }
    EXPECT_TRUE(scoreDrawn);
}

TEST_F(TopTen, LogLinesTellWhatHappenedToTheFile) {
    using Lines = std::vector<std::string>;
    // Must exist before the first load, since it switches the log on and removes an old one. Each
    // take() also empties the log, so every expectation sees just the lines written since the one
    // before.
    LogCapture log;
    loadTopTen();
    EXPECT_EQ(Lines{"Score reset."}, log.take()) << "no file";
    saveTopTen();
    EXPECT_EQ(Lines{"Score save."}, log.take());
    loadTopTen();
    EXPECT_EQ(Lines{"Score load."}, log.take());
    writeBytes(TOPTEN_FILE_NAME, std::vector<unsigned char>(359, '.'));
    loadTopTen();
    EXPECT_EQ(Lines{"Score reset."}, log.take()) << "short file";

    // A directory in the file's place makes the save fail.
    fs::remove(TOPTEN_FILE_NAME);
    fs::create_directory(TOPTEN_FILE_NAME);
    saveTopTen();
    EXPECT_EQ(Lines{"TOPTEN2.DAT not saved: it is not a regular file."}, log.take())
        << "a failed save says why and claims nothing";
}

// Ranking against a table with a tie in it.
TEST_F(TopTen, RankingPutsEqualResultsBelowOlderRows) {
    // A tie goes below the older rows: 900 equals rows 1 and 2 and lands at 3, while 901 beats
    // both and gets 1. Equalling the last row, 200, leaves no place, which is -1.
    const int tableScores[TOPTEN_ROWS] = {1000, 900, 900, 800, 700, 600, 500, 400, 300, 200};
    for (int i = 0; i < TOPTEN_ROWS; ++i)
        setRow(topTen[i], "x", tableScores[i], 1, 0, 1);
    struct Case {
        int result;
        int position;
    } cases[] = {{1001, 0}, {1000, 1}, {999, 1},  {901, 1}, {900, 3},     {899, 3},
                 {201, 9},  {200, -1}, {199, -1}, {0, -1},  {INT_MIN, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(c.position, findEntryPosition(c.result)) << "result " << c.result;

    // In the default table rows 3 to 9 score 0, so a single point is enough for row 3, and 14001
    // just beats the 14000 of row 2.
    resetTopTen();
    EXPECT_EQ(-1, findEntryPosition(0)) << "0 does not enter the default table";
    EXPECT_EQ(-1, findEntryPosition(-50));
    EXPECT_EQ(3, findEntryPosition(1));
    EXPECT_EQ(2, findEntryPosition(14001));
}

// The whole sequence after a game: load, rank, name, save, show.
struct GameResult {
    int score;
    int difficulty;
    float accuracy;
    int wave;
};

// Sets the globals as a finished game leaves them and runs the sequence to its closing click. A
// result that ranks needs 13 among the keys to end the prompt; one that does not rank gets no
// prompt, so its list stays empty.
void runEnterTopTen(const GameResult& r, const std::vector<int>& keys) {
    ::score = r.score;
    ::shownScore = 0; // the displayed counter had not caught up
    ::difficulty = r.difficulty;
    ::accuracy = r.accuracy;
    ::wave = r.wave;
    clickThrough([] { enterTopTen(); }, keys);
}

TEST_F(TopTen, AResultAboveAllEntersAtRankOneAndRankTenFallsOut) {
    for (int i = 0; i < TOPTEN_ROWS; ++i)
        setRow(topTen[i], "Old.................", 10000 - 1000 * i, 2, 0.5f, 30 - i);
    // The sequence loads the table from the disk before ranking, so rows that were merely in
    // memory would be lost.
    saveTopTen();
    TopTenEntry before[TOPTEN_ROWS];
    std::memcpy(before, topTen, sizeof before);

    runEnterTopTen({12345, 3, 0.75f, 17}, {13}); // Enter at once

    EXPECT_EQ(12345, shownScore);
    EXPECT_EQ(0, entryPosition);
    EXPECT_STREQ("....................", topTen[0].name) << "Enter at once stores 20 dots";
    EXPECT_EQ(12345, topTen[0].score);
    EXPECT_EQ(3, topTen[0].difficulty);
    EXPECT_EQ(bits(0.75f), bits(topTen[0].hitRatio));
    EXPECT_EQ(17, topTen[0].wave);
    // Old row i - 1 is now row i, bit for bit; the old row 9, with 1000 points, has dropped out.
    for (int i = 1; i < TOPTEN_ROWS; ++i)
        expectSameRow(before[i - 1], topTen[i], i);
    EXPECT_EQ(SCREEN_TOP_TEN, currentScreen);

    // What is shown is what was stored.
    TopTenEntry shown[TOPTEN_ROWS];
    std::memcpy(shown, topTen, sizeof shown);
    // Reloading proves that the saved file agrees with the table that was on the screen.
    loadTopTen();
    for (int i = 0; i < TOPTEN_ROWS; ++i)
        expectSameRow(shown[i], topTen[i], i);
    EXPECT_EQ(0, testsupport::pendingKeys());
}

TEST_F(TopTen, AResultEqualToTheLowestRowWritesNothing) {
    for (int i = 0; i < TOPTEN_ROWS; ++i)
        setRow(topTen[i], "Old", 5000 - 100 * i, 1, 0, 1);
    saveTopTen();
    const std::vector<unsigned char> file = readBytes(TOPTEN_FILE_NAME);
    // The time stamp catches a save that would write identical bytes, which comparing the contents
    // alone cannot see.
    const auto stamp = fs::last_write_time(TOPTEN_FILE_NAME);

    // The lowest row has 5000 - 900 = 4100 points, the same as this result, so the older row stays
    // and no name is asked for.
    runEnterTopTen({4100, 1, 0.1f, 3}, {});
    EXPECT_EQ(file, readBytes(TOPTEN_FILE_NAME));
    EXPECT_EQ(stamp, fs::last_write_time(TOPTEN_FILE_NAME));
    EXPECT_EQ(4100, topTen[9].score);
    EXPECT_STREQ("Old", topTen[9].name);
    EXPECT_EQ(SCREEN_TOP_TEN, currentScreen);
}

TEST_F(TopTen, AZeroGameOnTheDefaultTableCreatesNoFile) {
    // Zero does not beat the blank rows' zero, so there is no entry and nothing to save.
    runEnterTopTen({0, 2, 0.0f, 1}, {});
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST_F(TopTen, TheFirstQualifyingGameCreatesTheFileWithTheDefaults) {
    // 20000 falls between the default 35000 and 14000, which makes it row 2. The typed space is
    // stored as a dot.
    runEnterTopTen({20000, 2, 0.5f, 12}, {'a', 'b', ' ', 'c', 'd', 13});
    ASSERT_EQ(360u, fs::file_size(TOPTEN_FILE_NAME));
    loadTopTen();
    const int scores[TOPTEN_ROWS] = {49000, 35000, 20000, 14000, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < TOPTEN_ROWS; ++i)
        EXPECT_EQ(scores[i], topTen[i].score) << i;
    EXPECT_EQ(2, entryPosition);
    EXPECT_EQ(30, topTen[3].wave) << "the old rank 3 moved down whole";
    EXPECT_STREQ("....................", topTen[9].name);
    EXPECT_STREQ("ab.cd...............", topTen[2].name);
    EXPECT_EQ(0,
              std::memcmp(readBytes(TOPTEN_FILE_NAME).data() + 2 * 36, "ab.cd...............", 20));
}

// Name entry, one key at a time as the player types them. Each key goes through the real
// keyboard path (keypressed, readkey's low byte, clear_keybuf, repaint of the band).
TEST_F(TopTen, NameEntryKeys) {
    const int umlautA = 0xE4, umlautU = 0xFC, sharpS = 0xDF;
    struct Case {
        const char* what;
        std::vector<int> keys; // Enter follows
        const char* name;
        int cursor;
    };
    std::vector<int> letters25, letters20;
    for (int i = 0; i < 25; ++i)
        letters25.push_back('a' + i);
    for (int i = 0; i < 20; ++i)
        letters20.push_back('A' + i);
    std::vector<int> fullThenBackspace = letters20;
    fullThenBackspace.push_back(8);
    // After the 20th letter the cursor stays on the last cell, 19, and further letters replace it:
    // of a to y, the y ends up behind the s. Backspace there steps to 18 and blanks both cells, so
    // S and T go together. Characters other than plain letters, space, Backspace and Enter are
    // ignored.
    const Case cases[] = {
        {"a b space c d", {'a', 'b', ' ', 'c', 'd'}, "ab.cd...............", 5},
        {"Enter at once", {}, "....................", 0},
        {"25 letters", letters25, "abcdefghijklmnopqrsy", 19},
        {"Backspace at the start", {8, 8}, "....................", 0},
        {"Backspace at a full buffer", fullThenBackspace, "ABCDEFGHIJKLMNOPQR..", 18},
        {"Backspace removes the last letter", {'x', 'y', 8, 'z'}, "xz..................", 2},
        {"high-bit characters",
         {umlautA, 'O', umlautU, sharpS, 0xFF, 0x80},
         "O...................",
         1},
        {"digits, punctuation, Escape, no character",
         {'1', '0', '.', '-', '!', '@', 27, 0, '	', 127},
         "....................",
         0},
        {"upper and lower case kept", {'Z', 'a', 'R', 'n', 'O', 'k'}, "ZaRnOk..............", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts back the 20 dots and the cursor at 0, so the cases do not build on each other.
        startNameEntry();
        for (int k : c.keys) {
            testsupport::pushKey(k, k == 8 ? KEY_BACKSPACE : 0);
            // False means the entry goes on; just Enter returns true, checked below. The key
            // buffer must be empty after each poll.
            EXPECT_FALSE(pollNameEntryKey());
            EXPECT_EQ(0, testsupport::pendingKeys());
        }
        EXPECT_EQ(c.cursor, nameEntryCursor);
        testsupport::pushKey(13, KEY_ENTER);
        EXPECT_TRUE(pollNameEntryKey());
        EXPECT_STREQ(c.name, nameEntryBuffer);
        EXPECT_EQ(20u, std::strlen(nameEntryBuffer));
    }
    EXPECT_FALSE(pollNameEntryKey()) << "no key waiting";
}

TEST_F(TopTen, KeysTypedAheadOfTheRepaintAreDropped) {
    startNameEntry();
    testsupport::pushKey('a');
    testsupport::pushKey('b');
    testsupport::pushKey(13);
    // The first poll takes the a and then clears the buffer, so the b is dropped and the Enter
    // behind it cannot end the name.
    EXPECT_FALSE(pollNameEntryKey());
    EXPECT_EQ(0, testsupport::pendingKeys());
    EXPECT_STREQ("a...................", nameEntryBuffer);
}

TEST_F(TopTen, NameBandShowsTheTypedName) {
    resetTopTen();
    shownScore = 777;
    entryPosition = 3;
    drawNameEntryScreen();
    startNameEntry();
    drawNameEntryField();
    BITMAP* empty = create_bitmap(620, 100);
    // Keeps a copy of the band, 620 by 100 pixels at (10, 200), as it looks before any letter, to
    // compare with the screen after one key.
    blit(screen, empty, 10, 200, 0, 0, 620, 100);
    testsupport::pushKey('W');
    pollNameEntryKey();
    int changed = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 620; ++x)
            changed += getpixel(empty, x, y) != getpixel(screen, x + 10, y + 200);
    EXPECT_GT(changed, 0) << "the band was repainted with the new letter";
    destroy_bitmap(empty);
}

// The game reads key states, so the characters of keys pressed in play are still queued when
// the prompt comes up; none of them may become (or end) the name.
TEST_F(TopTen, KeysPressedDuringTheGameDoNotReachTheName) {
    struct Case {
        const char* what;
        std::vector<int> queued;
    } cases[] = {{"q in play", {'q'}},
                 {"Return in play", {13}},
                 {"letters, space and Return", {'a', ' ', 'b', 13, 'c'}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has to start from the default table. With the previous case's file still
        // there, the equal score would go to row 3 and the check on row 2 would pass on the old Z.
        fs::remove(TOPTEN_FILE_NAME);
        ::score = 20000;
        ::shownScore = 0;
        ::difficulty = 1;
        ::accuracy = 0.5f;
        ::wave = 2;
        screenstest::Player player;
        player.steps.push_back({.keyChar = 'Z'});
        player.steps.push_back({.keyChar = 13});
        player.steps.push_back({.buttons = 1});
        player.steps.push_back({.buttons = 0});
        screenstest::PlayerScope scope(player);
        // Queued during the game, before the prompt's first look at the keyboard.
        for (int k : c.queued)
            testsupport::pushKey(k, k == 13 ? KEY_ENTER : 0);
        enterTopTen();
        EXPECT_FALSE(player.overran);
        // Reads the name back from the disk, so it is the saved row that is checked.
        loadTopTen();
        EXPECT_STREQ("Z...................", topTen[2].name);
    }
}

// -0.004 is -0.4 percent, which rounds to a negative zero and would print as -0 if the sign were
// kept. 0.006 is 0.6 percent and rounds up to 1.
TEST_F(TopTen, HitRatiosShowAsWholePercentWithoutASign) {
    struct Case {
        float ratio;
        const char* shown;
    } cases[] = {{-0.0f, "  0"},   {0.0f, "  0"},
                 {-0.004f, "  0"}, {0.004f, "  0"},
                 {-1e-30f, "  0"}, {0.006f, "  1"},
                 {0.5f, " 50"},    {1.0f, "100"},
                 {-2.0f, "  0"},   {std::bit_cast<float>(0x80000001u), "  0"}};
    for (const Case& c : cases) {
        char percent[8];
        shownPercent(c.ratio, percent);
        EXPECT_STREQ(c.shown, percent) << c.ratio << " (bits " << std::hex << bits(c.ratio) << ")";
    }
}

// SIGTERM (SIGINT, SIGHUP) while a name is typed: the entry ends, the name is kept as far as it
// was typed, the table is saved, and the table screen does not wait for a click.
TEST_F(TopTen, AQuitSignalDuringTheNameEntryKeepsTheNameTypedSoFar) {
    // Signal handlers belong to the whole process, so the present ones are kept here and put back
    // at the end for the tests that follow.
    struct sigaction old[3];
    const int sigs[3] = {SIGTERM, SIGINT, SIGHUP};
    for (int i = 0; i < 3; ++i)
        sigaction(sigs[i], nullptr, &old[i]);
    installQuitSignals();
    for (int sig : sigs) {
        SCOPED_TRACE(sig);
        // The signal stays recorded until it is cleared; left over from the previous round, it
        // would stop this round's entry before it began.
        clearQuitSignal();
        // Back to the defaults, where 30000 takes row 2; a row saved in the round before would
        // otherwise stand there already.
        fs::remove(TOPTEN_FILE_NAME);
        ::score = 30000;
        ::difficulty = 2;
        ::accuracy = 0.25f;
        ::wave = 4;
        screenstest::Player player;
        player.steps.push_back({.keyChar = 'J'});
        player.steps.push_back({.keyChar = 'o'});
        // The signal is raised from inside the waiting loop. No Enter and no click follow in the
        // script, so any loop that goes on waiting runs past its end and sets overran.
        player.steps.push_back({.also = [sig] { raise(sig); }});
        screenstest::PlayerScope scope(player);
        enterTopTen();
        EXPECT_FALSE(player.overran) << "a loop kept waiting after the signal";
        EXPECT_EQ(sig, quitSignal());
        // Follows the shell's convention for a process ended by a signal: SIGTERM, 15, gives 143.
        EXPECT_EQ(128 + sig, quitExitStatus());
        loadTopTen();
        EXPECT_STREQ("Jo..................", topTen[2].name);
        EXPECT_EQ(30000, topTen[2].score);
    }
    // A game ended by the signal brings no entry at all.
    fs::remove(TOPTEN_FILE_NAME);
    screenstest::Player idle;
    screenstest::PlayerScope scope(idle);
    // The last signal is still recorded and the score of 30000 would rank, so it is the signal
    // alone that prevents an entry. The empty script shows that no step was used either.
    enterTopTen();
    EXPECT_FALSE(fs::exists(TOPTEN_FILE_NAME));
    EXPECT_EQ(0u, idle.next);
    clearQuitSignal();
    for (int i = 0; i < 3; ++i)
        sigaction(sigs[i], &old[i], nullptr);
}

TEST_F(TopTen, NameFieldIsAFramedPanelThatTheBandRepaintBringsBack) {
    resetTopTen();
    shownScore = 777;
    entryPosition = 3;
    drawNameEntryScreen();
    BITMAP* prompt = create_bitmap(640, 480);
    // A copy of the whole prompt before the field is drawn, so that any pixel the field changes
    // can be found.
    blit(backbuffer, prompt, 0, 0, 0, 0, 640, 480);
    startNameEntry();
    drawNameEntryField();
    // Only the band reaches the screen: the field must not spill out of it.
    int outside = 0;
    // The band covers x from 10 to 629 and y from 200 to 299; outside it each pixel must equal the
    // copy.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (y < 200 || y >= 300 || x < 10 || x >= 630)
                outside += getpixel(prompt, x, y) != getpixel(backbuffer, x, y);
    EXPECT_EQ(0, outside);
    // A sunken panel of one colour at both ends of the field, unlike the sky behind it, inside
    // a closed frame of another colour around the name.
    BITMAP* sky = FRAME_BITMAP(OBJ_SCREEN_BACKGROUND);
    // Two points near opposite corners of the panel; one colour at both shows that the fill spans
    // the field.
    const int fill = getpixel(screen, 100, 236);
    EXPECT_EQ(fill, getpixel(screen, 538, 276));
    EXPECT_NE(fill, getpixel(sky, 100, 236));
    const int frame = getpixel(screen, 94, 228);
    EXPECT_NE(frame, fill);
    int gaps = 0;
    // Walks the top and bottom edges, then the sides, of the rectangle from (94, 228) to (545,
    // 283), counting pixels that are not in the frame's colour. A single break in the frame makes
    // the count nonzero.
    for (int x = 94; x <= 545; ++x)
        gaps += (getpixel(screen, x, 228) != frame) + (getpixel(screen, x, 283) != frame);
    for (int y = 228; y <= 283; ++y)
        gaps += (getpixel(screen, 94, y) != frame) + (getpixel(screen, 545, y) != frame);
    EXPECT_EQ(0, gaps);
    // The next key repaints the band with the field still there.
    testsupport::pushKey('W');
    // Polling the key repaints the band, which would wipe out the panel and its frame if they were
    // not drawn again along with the name.
    pollNameEntryKey();
    EXPECT_EQ(fill, getpixel(screen, 100, 236));
    EXPECT_EQ(frame, getpixel(screen, 545, 283));
    destroy_bitmap(prompt);
}

} // namespace
