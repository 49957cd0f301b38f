/*
 * Ranks a result against topTen, shifts rows to make room, and edits the name through a shared
 * buffer and cursor, which startNameEntry must set before the first key.
 */
#include "scores/name_entry.h"

char nameEntryBuffer[TOPTEN_NAME_LENGTH + 1];
int nameEntryCursor = 0;

int findEntryPosition(int result) {
    int candidate = -1;
    // Runs bottom up without stopping, so the last match kept is the highest-placed row.
    for (int row = TOPTEN_ROWS - 1; row >= 0; --row) {
        if (result > topTen[row].score) candidate = row;
    }
    return candidate;
}

void openTopTenRow(int position) {
    // Copies from the bottom so no row is overwritten before it moves; position must not be -1,
    // which would read topTen[-1].
    for (int j = TOPTEN_ROWS - 1; j > position; --j)
        topTen[j] = topTen[j - 1];
}

void startNameEntry() {
    for (int i = 0; i < TOPTEN_NAME_LENGTH; ++i)
        nameEntryBuffer[i] = '.';
    nameEntryBuffer[TOPTEN_NAME_LENGTH] = '\0';
    nameEntryCursor = 0;
}

void applyNameEntryKey(int ch) {
    constexpr int last = TOPTEN_NAME_LENGTH - 1;
    // Explicit ranges: umlauts and other high-bit characters must never count as letters.
    bool letter = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
    if (letter || ch == ' ') {
        nameEntryBuffer[nameEntryCursor] = letter ? static_cast<char>(ch) : '.';
        // The cursor stays on the last cell, so further letters overwrite it.
        if (nameEntryCursor < last) ++nameEntryCursor;
    } else if (ch == KEY_CHAR_BACKSPACE) {
        nameEntryBuffer[nameEntryCursor] = '.';
        if (nameEntryCursor > 0) --nameEntryCursor;
        nameEntryBuffer[nameEntryCursor] = '.';
    }
}
