// TOPTEN2.DAT as a hostile or unusual machine presents it: links, planted temporary files,
// leftovers of killed saves, FIFOs, and files and directories the player may not write. The
// table is saved and loaded in a child process, as an ordinary user when the tests run as
// root (root ignores permissions), and with a time limit, since the faults guarded against
// include hanging in open.
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "scores/topten.h"
#include "scores/topten_file.h"
#include "topten_support.h"

namespace {

namespace fs = std::filesystem;
using topten_test::readBytes;
using topten_test::ScratchDir;
using topten_test::setRow;
using topten_test::writeBytes;
using Bytes = std::vector<unsigned char>;

constexpr int TIME_LIMIT_S = 10;
constexpr int HUNG = 200;

// Runs `body` in a child in directory `dir`, as the unprivileged user when we are root;
// returns its exit status, HUNG when it had to be stopped.
int inChild(const fs::path& dir, const std::function<int()>& body) {
    pid_t pid = fork();
    if (pid == 0) {
        alarm(TIME_LIMIT_S);
        if (geteuid() == 0) {
            const passwd* user = getpwnam("nobody");
            if (!user || setgroups(0, nullptr) != 0 || setgid(user->pw_gid) != 0 ||
                setuid(user->pw_uid) != 0)
                _exit(90);
        }
        if (chdir(dir.c_str()) != 0) _exit(91);
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) return WTERMSIG(status) == SIGALRM ? HUNG : 100 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

Bytes tableBytes(int base) {
    for (int i = 0; i < TOPTEN_ROWS; ++i)
        setRow(topTen[i], "Files...............", base - i, 1, 0.5f, 3);
    Bytes b(TOPTEN_FILE_SIZE);
    encodeTopTen(topTen, b.data());
    return b;
}

// Saves the table of `base` in the child; 0 when the save reported success, 1 otherwise.
std::function<int()> save(int base) {
    return [base] {
        tableBytes(base);
        unsigned char bytes[TOPTEN_FILE_SIZE];
        encodeTopTen(topTen, bytes);
        return replaceFileContents(TOPTEN_FILE_NAME, bytes, sizeof bytes) ? 0 : 1;
    };
}

// Loads in the child; 0 when the default table came out, 1 when a file was read.
int loadGivesDefaults() {
    std::memset(topTen, 0, sizeof topTen);
    loadTopTen();
    return topTen[0].score == 49000 && topTen[3].score == 0 ? 0 : 1;
}

class TopTenFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The child may be another user: it must be able to reach the scratch directory.
        fs::permissions(dir.path(), fs::perms(0755));
        work = dir.path() / "work";
        fs::create_directory(work);
        fs::permissions(work, fs::perms(0777));
    }
    fs::path table() const { return work / TOPTEN_FILE_NAME; }
    ScratchDir dir;
    fs::path work;
};

TEST_F(TopTenFiles, ALinkIsWrittenThroughToItsTarget) {
    const fs::path shared = dir.path() / "shared";
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms(0777));
    struct Case {
        const char* what;
        const char* link; // relative to work/
        bool targetExists;
    } cases[] = {{"relative link to an existing table", "../shared/table.dat", true},
                 {"absolute link to an existing table", nullptr, true},
                 {"link to a table not yet written", "../shared/table.dat", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path target = shared / "table.dat";
        fs::remove(target);
        fs::remove(table());
        if (c.targetExists) {
            writeBytes(target.c_str(), tableBytes(100));
            fs::permissions(target, fs::perms(0666));
        }
        fs::create_symlink(c.link ? fs::path(c.link) : target, table());
        ASSERT_EQ(0, inChild(work, save(900)));
        EXPECT_TRUE(fs::is_symlink(table())) << "the link was replaced by a file";
        EXPECT_EQ(tableBytes(900), readBytes(target.c_str()));
        EXPECT_EQ(1, std::distance(fs::directory_iterator(shared), fs::directory_iterator()))
            << "a temporary file was left beside the target";
        EXPECT_EQ(1, std::distance(fs::directory_iterator(work), fs::directory_iterator()));
    }
}

TEST_F(TopTenFiles, APlantedTemporaryLinkIsNeverFollowed) {
    const fs::path victim = dir.path() / "victim";
    writeBytes(victim.c_str(), {'s', 'e', 'c', 'r', 'e', 't'});
    fs::permissions(victim, fs::perms(0666));
    // The child's pid is not known before it runs, so the child plants the link itself.
    ASSERT_EQ(0, inChild(work, [&] {
                  std::string temp =
                      std::string(TOPTEN_FILE_NAME) + "." + std::to_string(getpid()) + ".tmp";
                  if (symlink(victim.c_str(), temp.c_str()) != 0) return 2;
                  return save(700)();
              }));
    EXPECT_EQ((Bytes{'s', 'e', 'c', 'r', 'e', 't'}), readBytes(victim.c_str()));
    EXPECT_FALSE(fs::is_symlink(table()));
    EXPECT_EQ(tableBytes(700), readBytes(table().c_str()));
    EXPECT_EQ(1, std::distance(fs::directory_iterator(work), fs::directory_iterator()));
}

TEST_F(TopTenFiles, StaleTemporaryFilesOfThisProgramAreRemoved) {
    pid_t dead = fork();
    if (dead == 0) _exit(0);
    waitpid(dead, nullptr, 0);
    const std::string name = TOPTEN_FILE_NAME;
    const std::string stale = name + "." + std::to_string(dead) + ".tmp";
    const std::string kept[] = {
        name + ".1.tmp",                                // a running process
        name + "." + std::to_string(getpid()) + ".tmp", // the test itself, running
        name + ".abc.tmp",                              // not our pattern
        name + "." + std::to_string(dead) + ".tmp.old", // not our pattern
        "OTHER.DAT." + std::to_string(dead) + ".tmp",   // another file's
    };
    writeBytes((work / stale).c_str(), {1, 2, 3});
    for (const std::string& k : kept)
        writeBytes((work / k).c_str(), {4});
    ASSERT_EQ(0, inChild(work, save(500)));
    EXPECT_FALSE(fs::exists(work / stale)) << "a dead writer's temporary file stays forever";
    for (const std::string& k : kept)
        EXPECT_TRUE(fs::exists(work / k)) << k;
    EXPECT_EQ(tableBytes(500), readBytes(table().c_str()));
}

TEST_F(TopTenFiles, AFifoIsNoTableAndIsNeverWrittenOver) {
    ASSERT_EQ(0, mkfifo(table().c_str(), 0666));
    fs::permissions(table(), fs::perms(0666));
    EXPECT_EQ(0, inChild(work, loadGivesDefaults)) << "HUNG is " << HUNG;
    EXPECT_EQ(1, inChild(work, save(300))) << "HUNG is " << HUNG;
    EXPECT_TRUE(fs::is_fifo(table()));
    EXPECT_EQ(1, std::distance(fs::directory_iterator(work), fs::directory_iterator()));
}

// What a plain write would do with the permissions the player has.
TEST_F(TopTenFiles, PermissionsDecideAsForAPlainWrite) {
    struct Case {
        const char* what;
        unsigned dirMode, fileMode;
        bool playersOwn; // else another user's (when the tests run as root)
        bool saved;
    } cases[] = {
        {"writable file in a directory the player cannot write", 0555, 0666, false, true},
        {"read-only file in a writable directory", 0777, 0444, false, false},
        {"the player's own read-only file in a writable directory", 0777, 0444, true, false},
        {"read-only file in a read-only directory", 0555, 0444, false, false},
        {"writable file of another user in a writable directory", 0777, 0666, false, true},
        {"the player's own file in a writable directory", 0777, 0640, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::permissions(work, fs::perms(0777));
        fs::remove(table());
        writeBytes(table().c_str(), tableBytes(100));
        fs::permissions(table(), fs::perms(c.fileMode));
        if (c.playersOwn && geteuid() == 0) {
            const passwd* user = getpwnam("nobody");
            ASSERT_NE(nullptr, user);
            ASSERT_EQ(0, chown(table().c_str(), user->pw_uid, user->pw_gid));
        }
        fs::permissions(work, fs::perms(c.dirMode));
        struct stat before = {};
        ASSERT_EQ(0, stat(table().c_str(), &before));

        EXPECT_EQ(c.saved ? 0 : 1, inChild(work, save(800)));
        EXPECT_EQ(c.saved ? tableBytes(800) : tableBytes(100), readBytes(table().c_str()));
        struct stat after = {};
        ASSERT_EQ(0, stat(table().c_str(), &after));
        EXPECT_EQ(before.st_uid, after.st_uid) << "owner changed";
        EXPECT_EQ(before.st_mode, after.st_mode) << "mode changed";
        if (!c.saved) {
            EXPECT_EQ(before.st_ino, after.st_ino) << "the file was replaced";
        }
        fs::permissions(work, fs::perms(0777));
        EXPECT_EQ(1, std::distance(fs::directory_iterator(work), fs::directory_iterator()));
    }
}

TEST_F(TopTenFiles, ANewTableInAWritableDirectoryIsCreated) {
    EXPECT_EQ(0, inChild(work, save(400)));
    EXPECT_EQ(tableBytes(400), readBytes(table().c_str()));
    EXPECT_EQ(0, inChild(work, [] {
                  loadTopTen();
                  return topTen[0].score == 400 ? 0 : 1;
              }));
}

} // namespace
