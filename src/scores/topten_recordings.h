#pragma once
// Recordings kept next to the table: "LASTGAME.ZRP", the last game played, and
// "TOPTEN2.R01".."TOPTEN2.R10", the game behind each row of the table. The table file itself is
// never touched here; a recording that cannot be written is only logged.

constexpr int TOPTEN_RECORDING_NAME_SIZE = 16;
// "TOPTEN2.Rnn" of row 0..9 into `out` (TOPTEN_RECORDING_NAME_SIZE characters).
void topTenRecordingName(int row, char* out);

// Saves the game just played (liveRecording) as "LASTGAME.ZRP".
void saveLastGame();
// The game just played entered the table at `row`: the rows below moved down one, so do their
// recordings (the last row's is dropped), and the new row gets this game's recording.
void keepRecordingWithRow(int row);
