// TOPTEN2.DAT as a hostile or unusual machine presents it: links, planted temporary files,
// leftovers of killed saves, FIFOs, and files and directories the player may not write. The
// table is saved and loaded in a child process, as an ordinary user when the tests run as
// root (root ignores permissions), and with a time limit, since the faults guarded against
// include hanging in open.
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/mount.h>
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
#include "game/recording_file.h"
#include "topten_pairing.h"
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

namespace {

// What a save that cannot replace the file must leave: the old file whole, and why in the log.
void expectKeptAndLogged(const Bytes& before, topten_test::LogCapture& log, const char* why) {
    EXPECT_EQ(before, readBytes(TOPTEN_FILE_NAME)) << "the old table must stay whole";
    const std::vector<std::string> lines = log.take();
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(std::string("TOPTEN2.DAT not saved: ") + why + ".", lines[0]);
}

// A directory squatting on the temporary name cannot be removed: no write in place instead.
TEST_F(TopTenFiles, ASquattedTemporaryNameLeavesTheOldFileWhole) {
    const Bytes old = tableBytes(70000);
    writeBytes(TOPTEN_FILE_NAME, old);
    const std::string temp =
        std::string(TOPTEN_FILE_NAME) + "." + std::to_string(getpid()) + ".tmp";
    fs::create_directories(temp + "/full");
    topten_test::LogCapture log;
    const Bytes next = tableBytes(80000);
    EXPECT_FALSE(replaceFileContents(TOPTEN_FILE_NAME, next.data(), next.size()));
    expectKeptAndLogged(old, log, "its temporary name is taken");
    EXPECT_TRUE(fs::is_directory(temp + "/full"));
}

// A link whose target is longer than any fixed buffer of a kilobyte is followed all the way.
TEST_F(TopTenFiles, ALinkWithALongTargetIsFollowed) {
    std::string target = (dir.path() / "far").string();
    while (target.size() < 1100)
        target += "/" + std::string(200, 'd');
    fs::create_directories(target);
    target += "/table";
    fs::create_symlink(target, TOPTEN_FILE_NAME);
    ASSERT_GE(fs::read_symlink(TOPTEN_FILE_NAME).string().size(), 1023u);
    const Bytes next = tableBytes(60000);
    ASSERT_TRUE(replaceFileContents(TOPTEN_FILE_NAME, next.data(), next.size()));
    EXPECT_EQ(next, readBytes(target.c_str()));
    EXPECT_TRUE(fs::is_symlink(TOPTEN_FILE_NAME));
}

// Links that cannot be followed store nothing, and say so in the log.
TEST_F(TopTenFiles, ALinkThatCannotBeFollowedIsLogged) {
    fs::create_symlink("loop.b", "loop.a");
    fs::create_symlink("loop.a", "loop.b");
    fs::create_symlink("loop.a", TOPTEN_FILE_NAME);
    topten_test::LogCapture log;
    const Bytes next = tableBytes(60000);
    EXPECT_FALSE(replaceFileContents(TOPTEN_FILE_NAME, next.data(), next.size()));
    EXPECT_EQ(std::vector<std::string>{"TOPTEN2.DAT not saved: its links go round in a loop."},
              log.take());
}

// A disk with no room (no free blocks, then no free inodes either): nothing is written in
// place, the table and the last game's recording stay as they were, and the log says why.
TEST_F(TopTenFiles, AFullDiskLeavesTheOldTableAndRecordingWhole) {
    const fs::path mnt = dir.path() / "small";
    fs::create_directory(mnt);
    if (mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=64k,nr_inodes=8") != 0)
        GTEST_SKIP() << "a small tmpfs cannot be mounted here: " << std::strerror(errno);
    struct Unmount {
        fs::path at;
        ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
    } unmount{mnt};
    const std::string table = (mnt / TOPTEN_FILE_NAME).string();
    const std::string game = (mnt / LAST_GAME_FILE_NAME).string();
    const Bytes old = tableBytes(70000);
    writeBytes(table.c_str(), old);
    static Recording small, big;
    pairing::playGame(500, 1, 0.5f, 1, 1);
    small = liveRecording;
    small.tickCount = 30;
    big = liveRecording;
    ASSERT_TRUE(writeRecordingFile(game.c_str(), small));
    const Bytes oldGame = readBytes(game.c_str());
    // A filler takes every block left.
    {
        std::FILE* f = std::fopen((mnt / "filler").c_str(), "wb");
        ASSERT_NE(nullptr, f);
        const std::vector<char> chunk(512, 'f');
        while (std::fwrite(chunk.data(), 1, chunk.size(), f) == chunk.size() &&
               std::fflush(f) == 0) {
        }
        std::fclose(f);
    }
    for (const char* why : {"no blocks", "no blocks and no inodes"}) {
        SCOPED_TRACE(why);
        topten_test::LogCapture log;
        const Bytes next = tableBytes(80000);
        EXPECT_FALSE(replaceFileContents(table.c_str(), next.data(), next.size()));
        EXPECT_FALSE(writeRecordingFile(game.c_str(), big));
        EXPECT_EQ(old, readBytes(table.c_str())) << "the table was written in place";
        EXPECT_EQ(oldGame, readBytes(game.c_str())) << "the last game's recording was torn";
        EXPECT_EQ((std::vector<std::string>{table + " not saved: the disk is full.",
                                            game + " not saved: the disk is full."}),
                  log.take());
        // Then the inodes as well.
        for (int i = 0; i < 20; ++i)
            if (std::FILE* f = std::fopen((mnt / ("inode" + std::to_string(i))).c_str(), "wb"))
                std::fclose(f);
    }
}

} // namespace
