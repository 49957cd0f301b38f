/*
 * Drives the debug log through real files and checks what lands on disk, then checks the German
 * and English startup message tables that supply its opening and closing lines. A session runs
 * from openDebugLog, which returns 0 on success and 1 when the log stays off, through debugLog or
 * debugLogf to closeDebugLog. These share the globals debugLogEnabled, debugLogOpen and
 * messageBuffer, so each log test starts from a known state. Each entry reaches the file by its
 * name again, which lets tests swap the file between calls.
 */
#include <gtest/gtest.h>

#include <regex.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "frame/debuglog.h"
#include "scratch_dir.h"

namespace {

// Runs each test in a fresh directory of its own, since the log is always "DEBUG.TXT" in the
// current directory, and puts the log's globals back afterwards.
class DebugLogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedEnabled = debugLogEnabled;
        savedOpen = debugLogOpen;
        debugLogEnabled = true;
        debugLogOpen = false;
        // The session's own lines come from the selected table, and the tests compare them with
        // the English wording.
        selectStartupMessages(LANG_ENGLISH);
    }
    void TearDown() override {
        debugLogEnabled = savedEnabled;
        debugLogOpen = savedOpen;
    }
    static std::vector<std::string> lines() {
        std::ifstream in("DEBUG.TXT");
        std::vector<std::string> out;
        // A missing file yields an empty vector, so the size checks in the tests fail before a
        // line is indexed.
        for (std::string l; std::getline(in, l);)
            out.push_back(l);
        return out;
    }
    static std::string entryOf(const std::string& line) {
        auto at = line.find(" --> ");
        // The arrow with its two spaces is 5 characters, so at + 5 is the first character of the
        // entry.
        return at == std::string::npos ? "<no arrow>" : line.substr(at + 5);
    }
    ScratchDir dir;
    bool savedEnabled = false, savedOpen = false;
};

// The asctime text without its line end, the arrow, and the entry (captured).
constexpr char kLinePattern[] =
    "^(Mon|Tue|Wed|Thu|Fri|Sat|Sun) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
    "[ 123][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4} --> (.*)$";

// The entry of a well-formed log line, or "<malformed>".
std::string entryIfWellFormed(const std::string& line) {
    regex_t re;
    if (regcomp(&re, kLinePattern, REG_EXTENDED) != 0) return "<bad pattern>";
    regmatch_t m[4];
    std::string entry = "<malformed>";
    // Group 1 is the weekday, 2 the month and 3 the entry. The pattern is anchored at the end, so
    // the entry runs from the start of group 3 to the end of the line.
    if (regexec(&re, line.c_str(), 4, m, 0) == 0) entry = line.substr(m[3].rm_so);
    regfree(&re);
    return entry;
}

TEST_F(DebugLogTest, SessionLinesCarryTimeStampArrowAndEntry) {
    ASSERT_EQ(openDebugLog(), 0);
    EXPECT_TRUE(debugLogOpen);
    debugLogf("Score %s.", "load");
    debugLog("plain entry");
    closeDebugLog();
    auto l = lines();
    // Two entries plus the opening and closing lines make 4. Stopping here on a mismatch keeps the
    // loop below within expected.
    ASSERT_EQ(l.size(), 4u);
    std::vector<std::string> expected = {"DEBUG.TXT successfully created.", "Score load.",
                                         "plain entry", "DEBUG SESSION closed."};
    for (size_t i = 0; i < l.size(); i++)
        EXPECT_EQ(entryIfWellFormed(l[i]), expected[i]) << l[i];
}

TEST_F(DebugLogTest, NewSessionReplacesTheOldFile) {
    {
        std::ofstream old("DEBUG.TXT");
        // With 20 old lines, appending would leave 21, and overwriting without truncating would
        // leave stale text after the first line.
        for (int i = 0; i < 20; i++)
            old << "Mon Jan  1 00:00:00 2001 --> stale\n";
    }
    ASSERT_EQ(openDebugLog(), 0);
    auto l = lines();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(entryOf(l[0]), "DEBUG.TXT successfully created.");
}

TEST_F(DebugLogTest, LongEntriesAreCutAt255Characters) {
    ASSERT_EQ(openDebugLog(), 0);
    std::string longText(1000, 'x');
    longText += "END";
    debugLogf("%s", longText.c_str());
    // The text is 1003 characters long, so the cut loses the END mark. The shared buffer holds the
    // same 255 characters that reach the file.
    EXPECT_EQ(std::string(messageBuffer), std::string(255, 'x'));
    auto l = lines();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(entryOf(l[1]), std::string(255, 'x'));
}

TEST_F(DebugLogTest, SwitchedOffLogWritesNothing) {
    debugLogEnabled = false;
    EXPECT_EQ(openDebugLog(), 1);
    debugLog("ignored");
    closeDebugLog();
    struct stat st;
    EXPECT_NE(stat("DEBUG.TXT", &st), 0);
}

TEST_F(DebugLogTest, UncreatableFileKeepsTheLogSilent) {
    // A directory in the file's place cannot be opened for writing, even by root.
    ASSERT_EQ(mkdir("DEBUG.TXT", 0755), 0);
    EXPECT_EQ(openDebugLog(), 1);
    EXPECT_FALSE(debugLogOpen);
    // With the directory gone the name is free again, so a missing file at the end shows that the
    // log stayed off, not merely that opening failed again.
    ASSERT_EQ(rmdir("DEBUG.TXT"), 0);
    debugLog("must be dropped");
    closeDebugLog();
    struct stat st;
    EXPECT_NE(stat("DEBUG.TXT", &st), 0);
}

TEST_F(DebugLogTest, EntryIsDroppedWhenTheFileCannotBeReopened) {
    ASSERT_EQ(openDebugLog(), 0);
    // The opening line moves away with the file, so DEBUG.TXT later holds only what is written
    // after this point.
    ASSERT_EQ(rename("DEBUG.TXT", "first.txt"), 0);
    ASSERT_EQ(mkdir("DEBUG.TXT", 0755), 0);
    debugLog("lost");
    ASSERT_EQ(rmdir("DEBUG.TXT"), 0);
    // A failed entry does not end the session: the next one creates the file anew and is its only
    // line.
    debugLog("kept");
    auto l = lines();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(entryOf(l[0]), "kept");
}

// A FIFO (or a device) in the log's place would block in open until a reader comes: the log is
// off instead, and the FIFO is left as it is. Run in a child with a time limit, so a
// reintroduced hang fails the test instead of stopping the run.
TEST_F(DebugLogTest, AFifoInPlaceOfTheLogSwitchesTheLogOff) {
    ASSERT_EQ(mkfifo("DEBUG.TXT", 0644), 0);
    pid_t pid = fork();
    if (pid == 0) {
        // If an open blocks, SIGALRM kills the child after 10 seconds, and WIFEXITED is then false
        // in the parent.
        alarm(10);
        int opened = openDebugLog();
        debugLog("an entry");
        closeDebugLog();
        // The result travels as the exit status, since a failed expectation in the child would not
        // reach the parent. _exit also skips destructors, so the child leaves the shared scratch
        // directory to the parent.
        _exit(opened == 1 && !debugLogOpen ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "hung or crashed: signal " << WTERMSIG(status);
    EXPECT_EQ(0, WEXITSTATUS(status));
    struct stat st;
    ASSERT_EQ(0, stat("DEBUG.TXT", &st));
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(DebugLogTest, AFifoSwappedInDuringTheRunDropsEntriesWithoutHanging) {
    // Opened before the fork, so the child inherits an open session and its entry really tries the
    // FIFO.
    ASSERT_EQ(openDebugLog(), 0);
    ASSERT_EQ(rename("DEBUG.TXT", "first.txt"), 0);
    ASSERT_EQ(mkfifo("DEBUG.TXT", 0644), 0);
    pid_t pid = fork();
    if (pid == 0) {
        alarm(10);
        debugLog("dropped");
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "hung: status " << status;
}

TEST(StartupMessages, SelectionCopiesTheChosenLanguage) {
    selectStartupMessages(LANG_GERMAN);
    EXPECT_TRUE(startupMessagesSelected);
    EXPECT_STREQ(startupMessages[22], "DEBUG SESSION beendet.");
    EXPECT_STREQ(startupMessages[33], "Speicher wird freigeraeumt...");
    // A language number out of range leaves the previous selection, here German, in place.
    for (int bad : {-1, 2, 99}) {
        selectStartupMessages(bad);
        EXPECT_STREQ(startupMessages[22], "DEBUG SESSION beendet.") << bad;
    }
    selectStartupMessages(LANG_ENGLISH);
    EXPECT_STREQ(startupMessages[22], "DEBUG SESSION closed.");
}

TEST(StartupMessages, TablesHoldEveryRow) {
    struct Row {
        int row;
        const char* german;
        const char* english;
    };
    // Rows from the start, middle and end of the tables: a row left out or added would shift the
    // later ones and show up here.
    const Row samples[] = {
        {0, "...weiter mit Leertaste...", "...proceed with spacebar..."},
        {13, "Fehler: Tastatur-Handler konnte nicht initialisiert werden!",
         "Error: Keyboard-handler failed!"},
        {18, "Soundkarte wird initialisiert...", "Initializing soundcard..."},
        {21, "DEBUG.TXT wurde erfolgreich erstellt.", "DEBUG.TXT successfully created."},
        {24, "Fehler: Ein Datenfile konnte nicht geladen werden!",
         "Error: One of the datafiles cannot be loaded!"},
        {32, "Wiederherstellbereich steht.", "Restore area ready."},
        {34, "Speicher ist frei.", "Memory is free."},
    };
    for (const Row& r : samples) {
        EXPECT_STREQ(startupMessagesGerman[r.row], r.german);
        EXPECT_STREQ(startupMessagesEnglish[r.row], r.english);
    }
    for (int row = 0; row < STARTUP_MESSAGE_ROWS; row++) {
        // Must stop the test on null, because building a std::string from a null pointer is
        // undefined.
        ASSERT_NE(startupMessagesGerman[row], nullptr) << row;
        ASSERT_NE(startupMessagesEnglish[row], nullptr) << row;
        EXPECT_NE(std::string(startupMessagesGerman[row]), "") << row;
        EXPECT_NE(std::string(startupMessagesEnglish[row]), "") << row;
    }
}

} // namespace
