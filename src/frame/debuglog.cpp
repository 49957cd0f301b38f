#include "frame/debuglog.h"

bool debugLogEnabled = false;
bool debugLogOpen = false;
char messageBuffer[256];
const char* startupMessages[STARTUP_MESSAGE_ROWS];
bool startupMessagesSelected = false;
const char* const startupMessagesGerman[STARTUP_MESSAGE_ROWS] = {};
const char* const startupMessagesEnglish[STARTUP_MESSAGE_ROWS] = {};

// Stand-in until the log lands.
int openDebugLog() { return 1; }
void debugLog(const char*) {}
void closeDebugLog() {}
void selectStartupMessages(int) {}
void debugLogf(const char*, ...) {}
