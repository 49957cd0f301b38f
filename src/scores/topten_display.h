#pragma once
// Turns the values of a table row into texts that are safe to draw, whatever the file held.
// The row itself is never changed: a file with odd values is saved back exactly as it was read.
#include "scores/topten.h"

constexpr int DIFFICULTY_LABEL_ROW = 25; // UiTexts row 25 + difficulty: rows 26..28
constexpr int SHOWN_PERCENT_MAX = 999;

// The 20 characters of `name`; any byte that is not printable ASCII (NUL, control characters,
// high-bit bytes the fonts have no glyph for) shows as '.'. `out` gets 20 characters and a NUL.
void shownName(const char name[TOPTEN_NAME_LENGTH + 1], char out[TOPTEN_NAME_LENGTH + 1]);

// The difficulty label: UiTexts rows 26..28 for 1..3. Any other value has no label and is shown
// as its number (written into `scratch`), so a damaged row is visible as damaged.
const char* shownDifficulty(int difficulty, char scratch[12]);

// The hit ratio as a whole percentage without the sign, "%3.0f" of ratio x 100 clamped to
// 0..999 so it keeps its width on screen; a NaN shows as "---".
void shownPercent(float hitRatio, char out[8]);

// The details line of a row: "<Difficulty>:<label>  <Hit-ratio>:<pct>%  <Wave>: <wave>".
// Bounded by `size`; never longer than 79 characters plus the three interface texts.
void formatDetails(const TopTenEntry& row, char* out, int size);
