#pragma once
#include "scores/topten_entry.h"

extern TopTenEntry topTen[TOPTEN_ROWS];

void resetTopTen();
// Reads "TOPTEN2.DAT" (the defaults when there is no whole table) and puts the recordings
// beside it in order.
void loadTopTen();
// Only reads it: false (and the defaults) when there is no whole table. For a caller that holds
// the files' lock. `logged`: a screen's look logs what it found ("Score load." or "Score
// reset."); the second look a save takes under the lock does not, so one game logs as before.
bool readTopTenFile(bool logged);
// Writes topTen as it is; false (logged) when the file was not replaced.
bool saveTopTen();
