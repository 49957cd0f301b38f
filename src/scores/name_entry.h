#pragma once
// Ranking a new result and typing the player's name into nameEntryBuffer.
#include "scores/topten.h"

constexpr int KEY_CHAR_BACKSPACE = 8;
constexpr int KEY_CHAR_ENTER = 13;

// The name as typed so far, dots where nothing is typed yet.
extern char nameEntryBuffer[TOPTEN_NAME_LENGTH + 1];
// Where the typed name's next character goes, 0..19.
extern int nameEntryCursor;

// The row a result of `result` points enters at: the lowest row index whose score is strictly
// below it, so an equal score ranks below the older row. -1 when the result does not qualify.
int findEntryPosition(int result);

// Moves rows position..8 down by one (the old row 9 is lost) and leaves row `position` as it
// was, ready to be overwritten.
void openTopTenRow(int position);

// Fills nameEntryBuffer with 20 dots and puts the cursor on the first position.
void startNameEntry();

// One character typed at the name prompt (the low byte of readkey).
void applyNameEntryKey(int ch);
