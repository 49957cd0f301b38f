#include "scores/topten_display.h"

#include <cmath>
#include <cstdio>

#include "frame/texts.h"
#include "scores/ui_text.h"

void shownName(const char name[TOPTEN_NAME_LENGTH + 1], char out[TOPTEN_NAME_LENGTH + 1]) {
    for (int i = 0; i < TOPTEN_NAME_LENGTH; ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        out[i] = (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '.';
    }
    out[TOPTEN_NAME_LENGTH] = '\0';
}

const char* shownDifficulty(int difficulty, char scratch[12]) {
    if (difficulty >= 1 && difficulty <= 3) return uiText(DIFFICULTY_LABEL_ROW + difficulty);
    std::snprintf(scratch, 12, "%d", difficulty);
    return scratch;
}

void shownPercent(float hitRatio, char out[8]) {
    if (std::isnan(hitRatio)) {
        std::snprintf(out, 8, "---");
        return;
    }
    double percent = static_cast<double>(hitRatio) * 100.0;
    // Negative zero and tiny negatives would print as "-0".
    if (!(percent > 0.0)) percent = 0.0;
    if (percent > SHOWN_PERCENT_MAX) percent = SHOWN_PERCENT_MAX;
    std::snprintf(out, 8, "%3.0f", percent);
}

void formatDetails(const TopTenEntry& row, char* out, int size) {
    char label[12];
    char percent[8];
    shownPercent(row.hitRatio, percent);
    std::snprintf(out, static_cast<std::size_t>(size), "%s:%6s  %s:%s%%  %s: %2i", uiText(19),
                  shownDifficulty(row.difficulty, label), uiText(8), percent, uiText(6),
                  static_cast<int>(row.wave));
}
