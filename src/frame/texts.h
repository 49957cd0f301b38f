/*
 * Declares the text tables, their shared row count and the function that switches language.
 */
#pragma once
#include "frame/debuglog.h"

constexpr int UI_TEXT_ROWS = 88;

extern int language;
extern const char* uiTexts[UI_TEXT_ROWS];
extern const char* const uiTextsGerman[UI_TEXT_ROWS];
extern const char* const uiTextsEnglish[UI_TEXT_ROWS];

int selectUiTexts(int language);
