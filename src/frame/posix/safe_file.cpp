#include "frame/safe_file.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "frame/debuglog.h"

namespace {

// Any path the system itself can follow, links' targets included.
constexpr std::size_t PATH_SIZE = PATH_MAX;
constexpr int MAX_LINK_HOPS = 16;
// How long a save waits for another game's save to finish (a save takes milliseconds).
constexpr int LOCK_WAIT_MS = 5000;

int lockFd = -1;

std::atomic<int> writesUnderWay{0};
std::atomic<bool> writesStopped{false};

// Splits `path` at its last slash: the directory ("." for a bare name) and the file name.
void splitPath(const char* path, char dir[PATH_SIZE], const char*& name) {
    const char* slash = std::strrchr(path, '/');
    if (!slash) {
        std::strcpy(dir, ".");
        name = path;
        return;
    }
    std::size_t len = static_cast<std::size_t>(slash - path);
    if (len == 0) len = 1; // the root directory
    if (len >= PATH_SIZE) len = PATH_SIZE - 1;
    std::memcpy(dir, path, len);
    dir[len] = '\0';
    name = slash + 1;
}

// Follows symbolic links from `path` to the file they finally name (which need not exist yet).
// A link that cannot be followed is logged: the save it stops is never lost silently.
bool resolveLinks(const char* path, char out[PATH_SIZE]) {
    if (std::snprintf(out, PATH_SIZE, "%s", path) >= static_cast<int>(PATH_SIZE)) return false;
    for (int hop = 0; hop < MAX_LINK_HOPS; ++hop) {
        struct stat st;
        if (lstat(out, &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        char link[PATH_SIZE];
        ssize_t n = readlink(out, link, sizeof link);
        if (n < 0 || static_cast<std::size_t>(n) >= sizeof link) {
            debugLogf("%s not saved: its link cannot be read.", path);
            return false;
        }
        link[n] = '\0';
        if (link[0] == '/') {
            std::memcpy(out, link, static_cast<std::size_t>(n) + 1);
            continue;
        }
        // A relative link is relative to the directory that holds it.
        char dir[PATH_SIZE];
        const char* name = nullptr;
        splitPath(out, dir, name);
        char joined[PATH_SIZE];
        int len = std::strchr(out, '/') ? std::snprintf(joined, sizeof joined, "%s/%s", dir, link)
                                        : std::snprintf(joined, sizeof joined, "%s", link);
        if (len < 0 || len >= static_cast<int>(sizeof joined)) {
            debugLogf("%s not saved: its link leads to a path too long to follow.", path);
            return false;
        }
        std::memcpy(out, joined, static_cast<std::size_t>(len) + 1);
    }
    debugLogf("%s not saved: its links go round in a loop.", path);
    return false;
}

// "<name>.<pid>.tmp" with `pid` the digits between; false for anything else.
bool isTempName(const char* entry, const char* name, long& pid) {
    std::size_t nameLen = std::strlen(name);
    if (std::strncmp(entry, name, nameLen) != 0 || entry[nameLen] != '.') return false;
    const char* digits = entry + nameLen + 1;
    char* end = nullptr;
    errno = 0;
    pid = std::strtol(digits, &end, 10);
    return end != digits && digits[0] >= '0' && digits[0] <= '9' && errno == 0 && pid > 0 &&
           std::strcmp(end, ".tmp") == 0;
}

// Temporary files of our own pattern left by a writer that was killed mid-save. Those of a
// process still running (another game saving right now) are left alone.
void removeStaleTemps(const char* dir, const char* name) {
    DIR* d = opendir(dir);
    if (!d) return;
    const long self = static_cast<long>(getpid());
    while (const dirent* e = readdir(d)) {
        long pid = 0;
        if (!isTempName(e->d_name, name, pid) || pid == self) continue;
        if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        unlinkat(dirfd(d), e->d_name, 0);
    }
    closedir(d);
}

bool writeAll(int fd, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The fallback of a plain write: the target itself, opened without following a link (it was
// resolved already) and without blocking, written from its start and then cut to length.
bool writeInPlace(const char* target, const unsigned char* data, std::size_t size) {
    int fd = open(target, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ok = ok && writeAll(fd, data, size);
    ok = ok && ftruncate(fd, static_cast<off_t>(size)) == 0;
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    return ok;
}

// Why a file could not be made or written, in the log's words (never the locale's).
const char* reasonOf(int err) {
    switch (err) {
    case ENOSPC:
        return "the disk is full";
    case EDQUOT:
        return "the disk quota is used up";
    case EROFS:
        return "the disk is read-only";
    case EACCES:
    case EPERM:
        return "permission denied";
    case EEXIST:
    case EISDIR:
    case ENOTEMPTY:
        return "its temporary name is taken";
    case EIO:
        return "the disk reported an error";
    default:
        return "the system refused it";
    }
}

// Creates the temporary file exclusively. A name already taken can only be a leftover of an
// earlier process with our pid or something planted there: the entry itself is removed (never
// what a link points to) and the creation tried once more. A name that cannot be freed (a
// directory squatting on it) fails with EEXIST.
int createTemp(const char* temp, mode_t mode) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        int fd = open(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
        if (unlink(temp) != 0) {
            errno = EEXIST;
            return -1;
        }
    }
    errno = EEXIST;
    return -1;
}

// The rename is only durable once the directory entry itself has reached the disk.
void syncDirectoryOf(const char* path) {
    char dir[PATH_SIZE];
    const char* name = nullptr;
    splitPath(path, dir, name);
    int fd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// Everything but the in-place fallback. `fellBack` tells the caller to write in place.
bool replaceThroughTemp(const char* path, const char* target, const unsigned char* data,
                        std::size_t size, bool& fellBack) {
    fellBack = false;
    struct stat st;
    const bool exists = stat(target, &st) == 0;
    if (exists) {
        if (!S_ISREG(st.st_mode)) {
            debugLogf("%s not saved: it is not a regular file.", path);
            return false;
        }
        if (faccessat(AT_FDCWD, target, W_OK, AT_EACCESS) != 0) {
            debugLogf("%s not saved: it may not be written.", path);
            return false;
        }
    }
    char dir[PATH_SIZE];
    const char* name = nullptr;
    splitPath(target, dir, name);
    // Renaming over a file of another user would make it ours; write into theirs instead.
    if (exists && st.st_uid != geteuid()) {
        fellBack = true;
        return false;
    }
    removeStaleTemps(dir, name);

    char temp[PATH_SIZE];
    int n = std::snprintf(temp, sizeof temp, "%s.%ld.tmp", target, static_cast<long>(getpid()));
    if (n < 0 || static_cast<std::size_t>(n) >= sizeof temp) {
        debugLogf("%s not saved: its path is too long.", path);
        return false;
    }
    const mode_t mode = exists ? (st.st_mode & 07777) : 0644;
    int fd = createTemp(temp, mode);
    if (fd < 0) {
        // Only a directory that refuses new files to us, while the file itself may be
        // written, is written in place; a full disk must never cost the old contents.
        const int err = errno;
        if ((err == EACCES || err == EPERM) && exists) {
            fellBack = true;
            return false;
        }
        debugLogf("%s not saved: %s.", path, reasonOf(err));
        return false;
    }
    // The creation mask may have narrowed the mode of the file being replaced.
    bool ok = !exists || fchmod(fd, mode) == 0;
    ok = ok && writeAll(fd, data, size);
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temp, target) == 0;
    if (!ok) {
        const int err = errno;
        unlink(temp);
        debugLogf("%s not saved: %s.", path, reasonOf(err));
        return false;
    }
    syncDirectoryOf(target);
    return true;
}

} // namespace

bool replaceFileContents(const char* path, const unsigned char* data, std::size_t size) {
    ++writesUnderWay;
    bool ok = false;
    char target[PATH_SIZE];
    if (!writesStopped && resolveLinks(path, target)) {
        bool fellBack = false;
        ok = replaceThroughTemp(path, target, data, size, fellBack);
        if (!ok && fellBack) {
            ok = writeInPlace(target, data, size);
            if (!ok) debugLogf("%s not saved: %s.", path, reasonOf(errno));
        }
    }
    --writesUnderWay;
    return ok;
}

int openRegularFileForReading(const char* path) {
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

bool lockSavedFiles(const char* path) {
    char dir[PATH_SIZE];
    const char* name = nullptr;
    splitPath(path, dir, name);
    // The directory itself carries the lock: it needs no file of its own (a folder that refuses
    // new files still has one) and it outlives the renames that replace the files in it.
    lockFd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int waited = 0; lockFd >= 0; waited += 10) {
        if (flock(lockFd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) break;
        if (waited >= LOCK_WAIT_MS) break;
        usleep(10000);
    }
    debugLogf("%s used without a lock: another game holds it or the folder refuses one.", path);
    if (lockFd >= 0) close(lockFd);
    lockFd = -1;
    return false;
}

void unlockSavedFiles() {
    if (lockFd < 0) return;
    close(lockFd); // closing the last descriptor releases the lock
    lockFd = -1;
}

long readRegularFile(const char* path, unsigned char* out, std::size_t capacity) {
    const int fd = openRegularFileForReading(path);
    if (fd < 0) {
        struct stat st;
        return stat(path, &st) == 0 && !S_ISREG(st.st_mode) ? READ_NOT_REGULAR : READ_NO_FILE;
    }
    std::size_t got = 0;
    bool failed = false;
    while (got < capacity) {
        const ssize_t n = read(fd, out + got, capacity - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed = true;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    close(fd);
    return failed ? READ_FAILED : static_cast<long>(got);
}

bool writeRegularFile(const char* path, const unsigned char* data, std::size_t size) {
    // Without O_TRUNC: a FIFO or a device is refused before anything is done to it, and one
    // without a reader fails the non-blocking open at once.
    const int fd = open(path, O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ftruncate(fd, 0) == 0;
    ok = ok && writeAll(fd, data, size);
    ok = close(fd) == 0 && ok;
    return ok;
}

void stopFileWrites() {
    writesStopped = true;
}

void waitForFileWrites() {
    while (writesUnderWay > 0)
        usleep(1000);
}
