#pragma once
#include "scores/topten_entry.h"

struct Recording;

extern TopTenEntry topTen[TOPTEN_ROWS];

void resetTopTen();
// Reads "TOPTEN2.DAT" (the defaults when there is no whole table) and puts the recordings
// beside it in order.
void loadTopTen();
// Writes topTen as it is; false (logged) when the file was not replaced.
bool saveTopTen();
// Ranks `result` into the table as saved now (re-read under the lock, so a game saved in this
// folder meanwhile keeps its row), saves it and, once saved, keeps `game` as its row's
// recording. topTen is then the table as saved; returns the result's row or -1 when it no
// longer enters.
int enterTopTenResult(const TopTenEntry& result, const Recording& game);
