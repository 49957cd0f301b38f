#pragma once
#include "frame/texts.h"

// A row of the active interface texts; an empty text if the tables were never selected, so a
// screen drawn that early shows blanks instead of crashing.
inline const char* uiText(int row) {
    return (row >= 0 && row < UI_TEXT_ROWS && uiTexts[row]) ? uiTexts[row] : "";
}
