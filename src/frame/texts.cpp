#include "frame/texts.h"

int language = LANG_ENGLISH;
const char* uiTexts[UI_TEXT_ROWS];
const char* const uiTextsGerman[UI_TEXT_ROWS] = {};
const char* const uiTextsEnglish[UI_TEXT_ROWS] = {};

int selectUiTexts(int) { return 0; }
