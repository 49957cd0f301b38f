#pragma once
// Files that survive a crash or a killed process mid-write: the top-ten table and the recorded
// games are both stored through here.
#include <cstddef>

// Stores `size` bytes as the contents of `path`, the way a plain write would but crash-safe:
// - a symbolic link is written through to its target;
// - a file that is not a regular file, or one this user may not write, is left alone (false);
// - the bytes go to "<target>.<pid>.tmp" beside the target, created exclusively (never through
//   a link), flushed to the disk and renamed over the target, so it holds its old or its new
//   contents at every moment; stale temporary files of processes no longer running go first;
// - only where the directory refuses new files to this user (or the target belongs to another
//   user, whom a rename would take it from) is the target written in place; a full disk, no
//   free inodes or a temporary name that cannot be freed leave the old file whole;
// - a link whose target cannot be followed (too long, a loop) stores nothing.
// Every refusal is logged. Returns false when nothing was stored.
bool replaceFileContents(const char* path, const unsigned char* data, std::size_t size);

// Opens `path` for reading without blocking (a FIFO in its place must not hang the game) and
// gives the descriptor only when it is a regular file; -1 otherwise.
int openRegularFileForReading(const char* path);
// Reads up to `capacity` bytes from the start of the regular file `path` into `out`, opened
// the same way: the bytes read, or one of the READ_ values below at once (never a wait).
constexpr long READ_NO_FILE = -1;     // missing, or it cannot be opened
constexpr long READ_NOT_REGULAR = -2; // a FIFO, a device, a directory
constexpr long READ_FAILED = -3;
long readRegularFile(const char* path, unsigned char* out, std::size_t capacity);
// Writes `size` bytes as the whole contents of `path` plainly (not crash-safe, for a dump):
// created when missing; false at once for a FIFO, a device or a directory in its place.
bool writeRegularFile(const char* path, const unsigned char* data, std::size_t size);

// Holds other processes of this game off the files beside `path` (the table and its recordings
// share its directory) until unlockSavedFiles(), so that one game's read, change and write of
// them is never interleaved with another's. Waits a few seconds at most for a lock another
// process holds; false (and logged) when the files are used without it. Not nested.
bool lockSavedFiles(const char* path);
void unlockSavedFiles();

// Set once the process is ending from another thread: no new write starts after it, and
// waitForFileWrites() returns once the writes under way are complete.
void stopFileWrites();
void waitForFileWrites();
