#pragma once

constexpr int LANG_GERMAN = 0;
constexpr int LANG_ENGLISH = 1;
constexpr int STARTUP_MESSAGE_ROWS = 35;

extern bool debugLogEnabled;
extern bool debugLogOpen;
extern char messageBuffer[256];

extern const char* startupMessages[STARTUP_MESSAGE_ROWS];
extern bool startupMessagesSelected;
extern const char* const startupMessagesGerman[STARTUP_MESSAGE_ROWS];
extern const char* const startupMessagesEnglish[STARTUP_MESSAGE_ROWS];

int openDebugLog();
void debugLog(const char* text);
void closeDebugLog();
void selectStartupMessages(int language);

// Formats into messageBuffer (truncating, never overflowing) and logs it.
void debugLogf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Logs one row of the active StartupMessages table.
void logStartupMessage(int row);
