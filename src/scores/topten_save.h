#pragma once
// A game's result entering the table: ranked, saved, and kept with its recording.
#include "scores/topten_entry.h"

struct Recording;

// Ranks `result` into the table as saved now (re-read under the lock, so a game saved in this
// folder meanwhile keeps its row), saves it and, once saved, keeps `game` as its row's
// recording. topTen is then the table as saved; returns the result's row or -1 when it no
// longer enters.
int enterTopTenResult(const TopTenEntry& result, const Recording& game);
