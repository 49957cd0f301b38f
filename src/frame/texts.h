#pragma once
#include "frame/debuglog.h"

constexpr int UI_TEXT_ROWS = 90;
// The rows of the paused game's mark.
constexpr int UI_TEXT_PAUSED = 88;
constexpr int UI_TEXT_PAUSE_HINT = 89;

extern int language;
extern const char* uiTexts[UI_TEXT_ROWS];
extern const char* const uiTextsGerman[UI_TEXT_ROWS];
extern const char* const uiTextsEnglish[UI_TEXT_ROWS];

int selectUiTexts(int language);
