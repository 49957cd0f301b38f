#pragma once
// Recordings kept next to the table: "LASTGAME.ZRP", the last game played, and
// "TOPTEN2.R01".."TOPTEN2.R10", the game behind each row of the table. Which row a recording
// belongs to is read from the recording itself (its final score, wave, hit ratio and
// difficulty), never taken from where it lies: a kill between the table's save and the
// recordings' moves can leave a recording under another row's name, and the next look puts it
// back where its row is. A recording that is no row's game is removed.
#include "scores/topten_entry.h"

struct Recording;

constexpr int TOPTEN_RECORDING_NAME_SIZE = 16;
// "TOPTEN2.Rnn" of row 0..9 into `out` (TOPTEN_RECORDING_NAME_SIZE characters).
void topTenRecordingName(int row, char* out);

// Whether `rec` is the game that made `row`.
bool recordingIsRow(const Recording& rec, const TopTenEntry& row);

// Saves the game just played (liveRecording) as "LASTGAME.ZRP".
void saveLastGame();

// Puts each row's recording under its row's name, by what the recordings hold: one under
// another row's name moves there, one that is no row's game goes, and a row without one takes
// `fresh` (the game just entered, may be null) or "LASTGAME.ZRP" when that is its game.
// Call with `table` as saved on the disk and the files locked.
void placeTopTenRecordings(const TopTenEntry table[TOPTEN_ROWS], const Recording* fresh);
