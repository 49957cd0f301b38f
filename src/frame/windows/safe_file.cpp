#include "frame/safe_file.h"

// Before windows.h, whose LANG_ macros would take the log's language names.
#include "frame/debuglog.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cwchar>
#include <fcntl.h>
#include <io.h>

#include "frame/windows/wide_path.h"

// The Windows form of the crash-safe save: the bytes go to "<target>.<pid>.tmp", created
// exclusively, flushed to the disk and moved over the target in one step
// (MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH), so the target holds its old or its new
// contents at every moment. A target that is a link (any reparse point), a device, a directory
// or a read-only file is left alone. Only a folder that refuses new files to this player while
// the target itself may be written has the target written in place.

namespace {

// How long a save waits for another game's save to finish (a save takes milliseconds).
constexpr DWORD LOCK_WAIT_MS = 5000;

HANDLE lockMutex = nullptr;

std::atomic<int> writesUnderWay{0};
std::atomic<bool> writesStopped{false};

const char* reasonOf(DWORD err) {
    switch (err) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "the disk is full";
    case ERROR_WRITE_PROTECT:
        return "the disk is read-only";
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return "permission denied";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return "its temporary name is taken";
    case ERROR_CRC:
    case ERROR_IO_DEVICE:
        return "the disk reported an error";
    default:
        return "the system refused it";
    }
}

enum class Target { Missing, File, ReadOnlyFile, Refused };

// Looks at what `path` names without following a link or opening a device for writing.
Target lookAt(const wchar_t* path) {
    HANDLE h = CreateFileW(
        path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD e = GetLastError();
        return e == ERROR_FILE_NOT_FOUND ? Target::Missing : Target::Refused;
    }
    BY_HANDLE_FILE_INFORMATION info;
    Target what = Target::Refused;
    if (GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) &&
        !(info.dwFileAttributes &
          (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)))
        what =
            info.dwFileAttributes & FILE_ATTRIBUTE_READONLY ? Target::ReadOnlyFile : Target::File;
    CloseHandle(h);
    return what;
}

bool writeAll(HANDLE h, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(h, data, chunk, &written, nullptr) || written == 0) return false;
        data += written;
        size -= written;
    }
    return true;
}

// "<name>.<pid>.tmp" files beside the target left by a writer that was killed mid-save. Those
// of a process still running (another game saving right now) are left alone.
void removeStaleTemps(const wchar_t* target) {
    wchar_t pattern[WIDE_PATH_SIZE];
    if (std::swprintf(pattern, WIDE_PATH_SIZE, L"%ls.*.tmp", target) < 0) return;
    const wchar_t* slash = std::wcsrchr(target, L'\\');
    const wchar_t* slash2 = std::wcsrchr(target, L'/');
    if (slash2 > slash) slash = slash2;
    const std::size_t dirLen = slash ? static_cast<std::size_t>(slash - target) + 1 : 0;
    const std::size_t nameLen = std::wcslen(target) - dirLen;
    const DWORD self = GetCurrentProcessId();
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(pattern, &found);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        const wchar_t* digits = found.cFileName + nameLen + 1;
        wchar_t* end = nullptr;
        const unsigned long pid = std::wcstoul(digits, &end, 10);
        if (end == digits || digits[0] < L'0' || digits[0] > L'9' ||
            std::wcscmp(end, L".tmp") != 0 || pid == 0 || pid == self)
            continue;
        HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
        if (process) {
            CloseHandle(process);
            continue;
        }
        if (GetLastError() != ERROR_INVALID_PARAMETER) continue; // there, but not ours to see
        wchar_t stale[WIDE_PATH_SIZE];
        if (dirLen + std::wcslen(found.cFileName) >= WIDE_PATH_SIZE) continue;
        std::wmemcpy(stale, target, dirLen);
        std::wcscpy(stale + dirLen, found.cFileName);
        DeleteFileW(stale);
    } while (FindNextFileW(find, &found));
    FindClose(find);
}

// Creates the temporary file exclusively. A name already taken can only be a leftover of an
// earlier process with our pid or something planted there: a file or a link is removed (never
// what a link points to) and the creation tried once more; anything else stops the save.
HANDLE createTemp(const wchar_t* temp, DWORD& error) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        HANDLE h = CreateFileW(temp, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                               nullptr);
        if (h != INVALID_HANDLE_VALUE) return h;
        error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return h;
        if (!DeleteFileW(temp)) return h;
    }
    return INVALID_HANDLE_VALUE;
}

// The target itself, for a folder that refuses new files: written from its start, cut to
// length and flushed.
bool writeInPlace(const wchar_t* target, const unsigned char* data, std::size_t size) {
    HANDLE h = CreateFileW(target, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool ok = GetFileType(h) == FILE_TYPE_DISK && writeAll(h, data, size) && SetEndOfFile(h) &&
              FlushFileBuffers(h);
    ok = CloseHandle(h) && ok;
    return ok;
}

bool replaceThroughTemp(const char* path, const wchar_t* target, const unsigned char* data,
                        std::size_t size) {
    const Target what = lookAt(target);
    if (what == Target::Refused) {
        debugLogf("%s not saved: it is not a regular file.", path);
        return false;
    }
    if (what == Target::ReadOnlyFile) {
        debugLogf("%s not saved: it may not be written.", path);
        return false;
    }
    removeStaleTemps(target);
    wchar_t temp[WIDE_PATH_SIZE];
    const int n = std::swprintf(temp, WIDE_PATH_SIZE, L"%ls.%lu.tmp", target,
                                static_cast<unsigned long>(GetCurrentProcessId()));
    if (n < 0) {
        debugLogf("%s not saved: its path is too long.", path);
        return false;
    }
    DWORD error = 0;
    HANDLE h = createTemp(temp, error);
    if (h == INVALID_HANDLE_VALUE) {
        // Only a folder that refuses new files to us, while the file itself may be written,
        // is written in place; a full disk must never cost the old contents.
        if (error == ERROR_ACCESS_DENIED && what == Target::File) {
            if (writeInPlace(target, data, size)) return true;
            error = GetLastError();
        }
        debugLogf("%s not saved: %s.", path, reasonOf(error));
        return false;
    }
    bool ok = writeAll(h, data, size) && FlushFileBuffers(h);
    if (!ok) error = GetLastError();
    ok = CloseHandle(h) && ok;
    if (ok && !MoveFileExW(temp, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = GetLastError();
        ok = false;
    }
    if (!ok) {
        DeleteFileW(temp);
        debugLogf("%s not saved: %s.", path, reasonOf(error));
    }
    return ok;
}

HANDLE openForReading(const wchar_t* path) {
    return CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

} // namespace

bool replaceFileContents(const char* path, const unsigned char* data, std::size_t size) {
    ++writesUnderWay;
    wchar_t target[WIDE_PATH_SIZE];
    bool ok = false;
    if (writesStopped) {
    } else if (!widePath(path, target)) {
        debugLogf("%s not saved: its path is too long.", path);
    } else {
        ok = replaceThroughTemp(path, target, data, size);
    }
    --writesUnderWay;
    return ok;
}

int openRegularFileForReading(const char* path) {
    wchar_t wide[WIDE_PATH_SIZE];
    if (!widePath(path, wide)) return -1;
    const Target what = lookAt(wide);
    if (what != Target::File && what != Target::ReadOnlyFile) return -1;
    // Not inheritable (no security attributes), read in binary as the POSIX descriptor is.
    HANDLE h = openForReading(wide);
    if (h == INVALID_HANDLE_VALUE) return -1;
    const int fd = GetFileType(h) == FILE_TYPE_DISK
                       ? _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY)
                       : -1;
    if (fd < 0) CloseHandle(h);
    return fd;
}

long readRegularFile(const char* path, unsigned char* out, std::size_t capacity) {
    wchar_t wide[WIDE_PATH_SIZE];
    if (!widePath(path, wide)) return READ_NO_FILE;
    const Target what = lookAt(wide);
    if (what == Target::Missing) return READ_NO_FILE;
    if (what == Target::Refused) {
        const DWORD attributes = GetFileAttributesW(wide);
        return attributes == INVALID_FILE_ATTRIBUTES ? READ_NO_FILE : READ_NOT_REGULAR;
    }
    HANDLE h = openForReading(wide);
    if (h == INVALID_HANDLE_VALUE) return READ_NO_FILE;
    std::size_t got = 0;
    bool failed = GetFileType(h) != FILE_TYPE_DISK;
    while (!failed && got < capacity) {
        const std::size_t left = capacity - got;
        const DWORD chunk = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left);
        DWORD n = 0;
        if (!ReadFile(h, out + got, chunk, &n, nullptr)) failed = true;
        if (n == 0) break;
        got += n;
    }
    CloseHandle(h);
    return failed ? READ_FAILED : static_cast<long>(got);
}

bool writeRegularFile(const char* path, const unsigned char* data, std::size_t size) {
    wchar_t wide[WIDE_PATH_SIZE];
    if (!widePath(path, wide)) return false;
    const Target what = lookAt(wide);
    if (what != Target::Missing && what != Target::File) return false;
    HANDLE h = CreateFileW(wide, GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool ok = GetFileType(h) == FILE_TYPE_DISK && SetEndOfFile(h) && writeAll(h, data, size);
    ok = CloseHandle(h) && ok;
    return ok;
}

// A mutex named after the folder's identity on its volume (not its spelling) stands for the
// lock; Windows releases it when the process holding it ends, however it ends.
bool lockSavedFiles(const char* path) {
    wchar_t wide[WIDE_PATH_SIZE];
    wchar_t name[64] = L"";
    if (widePath(path, wide)) {
        wchar_t* slash = std::wcsrchr(wide, L'\\');
        wchar_t* slash2 = std::wcsrchr(wide, L'/');
        if (slash2 > slash) slash = slash2;
        if (slash)
            slash[1] = L'\0';
        else
            std::wcscpy(wide, L".");
        HANDLE dir = CreateFileW(wide, FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        BY_HANDLE_FILE_INFORMATION info;
        if (dir != INVALID_HANDLE_VALUE && GetFileInformationByHandle(dir, &info))
            std::swprintf(name, 64, L"Local\\Zarnok-saves-%08lx-%08lx%08lx",
                          info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow);
        if (dir != INVALID_HANDLE_VALUE) CloseHandle(dir);
    }
    if (name[0]) lockMutex = CreateMutexW(nullptr, FALSE, name);
    if (lockMutex) {
        const DWORD got = WaitForSingleObject(lockMutex, LOCK_WAIT_MS);
        // An abandoned mutex is one whose holder was killed: it is ours now.
        if (got == WAIT_OBJECT_0 || got == WAIT_ABANDONED) return true;
        CloseHandle(lockMutex);
        lockMutex = nullptr;
    }
    debugLogf("%s used without a lock: another game holds it or the folder refuses one.", path);
    return false;
}

void unlockSavedFiles() {
    if (!lockMutex) return;
    ReleaseMutex(lockMutex);
    CloseHandle(lockMutex);
    lockMutex = nullptr;
}

void stopFileWrites() {
    writesStopped = true;
}

void waitForFileWrites() {
    while (writesUnderWay > 0)
        Sleep(1);
}
