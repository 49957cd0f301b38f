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
// - when no temporary file can be made there (a directory the user cannot write) or the target
//   belongs to another user (renaming would take it over), the target is written in place.
// Returns false when nothing was stored.
bool replaceFileContents(const char* path, const unsigned char* data, std::size_t size);

// Opens `path` for reading without blocking (a FIFO in its place must not hang the game) and
// gives the descriptor only when it is a regular file; -1 otherwise.
int openRegularFileForReading(const char* path);

// Set once the process is ending from another thread: no new write starts after it, and
// waitForFileWrites() returns once the writes under way are complete.
void stopFileWrites();
void waitForFileWrites();
