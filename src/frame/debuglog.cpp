#include "frame/debuglog.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool debugLogEnabled = false;
bool debugLogOpen = false;
char messageBuffer[256];

const char* startupMessages[STARTUP_MESSAGE_ROWS];
bool startupMessagesSelected = false;

const char* const startupMessagesGerman[STARTUP_MESSAGE_ROWS] = {
    "...weiter mit Leertaste...",
    "Startup wird eingeleitet...",
    "Startup erfolgreich.",
    "Allegro wird initialisiert...",
    "Fehler: Allegro konnte nicht gestartet werden!",
    "Allegro wurde initialisiert.",
    "Maus wird initialisiert...",
    "Fehler: Kein Maustreiber geladen!",
    "Maus wurde initialisiert.",
    "Timer wird initialisiert...",
    "Fehler: Timer konnte nicht gestartet werden!",
    "Timer wurde initialisiert.",
    "Tastatur-Handler wird initialisiert...",
    "Fehler: Tastatur-Handler konnte nicht initialisiert werden!",
    "Tastatur-Handler wurde initialisiert.",
    "Umschalten auf Grafikmodus...",
    "Fehler: Grafikmodus konnte nicht gesetzt werden!",
    "Grafikmodus bereit.",
    "Soundkarte wird initialisiert...",
    "Fehler: Keine geeignete Soundkarte gefunden!",
    "Soundkarte bereit.",
    "DEBUG.TXT wurde erfolgreich erstellt.",
    "DEBUG SESSION beendet.",
    "Datenfiles werden geladen...",
    "Fehler: Ein Datenfile konnte nicht geladen werden!",
    "Datenfiles bereit.",
    "Datenfiles werden entladen...",
    "Datenfiles entladen.",
    "Fehler: Nicht genug Speicher!",
    "Hintergrundpuffer wird initialisiert...",
    "Hintergrundpuffer steht.",
    "Wiederherstellbereich wird initialisiert...",
    "Wiederherstellbereich steht.",
    "Speicher wird freigeraeumt...",
    "Speicher ist frei.",
};

const char* const startupMessagesEnglish[STARTUP_MESSAGE_ROWS] = {
    "...proceed with spacebar...",
    "Initialising startup...",
    "Startup successful.",
    "Initialising Allegro...",
    "Error: Allegro couldn't be started!",
    "Allegro initialised.",
    "Initialising mouse...",
    "Error: No mousedriver loaded!",
    "Mouse initialised.",
    "Initialising timer...",
    "Error: Timer couldn't be started!",
    "Timer initialised.",
    "Initialising keyboard-handler...",
    "Error: Keyboard-handler failed!",
    "Keyboard-handler initialised.",
    "Switching to graphicsmode...",
    "Error: Graphicsmode couldn't be set!",
    "Graphicsmode ready.",
    "Initializing soundcard...",
    "Error: No compatible soundcard found!",
    "Soundcard ready.",
    "DEBUG.TXT successfully created.",
    "DEBUG SESSION closed.",
    "Loading datafiles...",
    "Error: One of the datafiles cannot be loaded!",
    "Datafiles ready.",
    "Unloading datafiles...",
    "Datafiles unloaded.",
    "Error: Not enough memory!",
    "Creating backbuffer...",
    "Backbuffer ready.",
    "Creating restore area...",
    "Restore area ready.",
    "Freeing up memory...",
    "Memory is free.",
};

namespace {
constexpr char LOG_FILE_NAME[] = "DEBUG.TXT";
#ifdef _WIN32
// Windows has no FIFO a file name could block on; O_NOINHERIT keeps the log from children.
constexpr int LOG_OPEN_FLAGS = O_WRONLY | O_CREAT | O_APPEND | O_NOINHERIT;
#else
constexpr int LOG_OPEN_FLAGS = O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC;
#endif

// Opens the log without blocking (a FIFO in its place would hang the game in open) and only
// when it is a regular file; anything else leaves the log off.
FILE* openLogFile(bool truncate) {
    int fd = open(LOG_FILE_NAME, LOG_OPEN_FLAGS, 0644);
    if (fd < 0) return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (truncate && ftruncate(fd, 0) != 0)) {
        close(fd);
        return nullptr;
    }
    FILE* f = fdopen(fd, "a");
    if (!f) close(fd);
    return f;
}

// Before a language is chosen the active table is empty; log an empty entry then.
const char* rowText(int row) {
    return startupMessages[row] ? startupMessages[row] : "";
}
} // namespace

int openDebugLog() {
    if (!debugLogEnabled) return 1;
    debugLogOpen = true;
    FILE* f = openLogFile(true);
    if (!f) {
        debugLogOpen = false;
        return 1;
    }
    std::snprintf(messageBuffer, sizeof messageBuffer, "%s", rowText(21));
    std::fclose(f);
    debugLog(messageBuffer);
    return 0;
}

void debugLog(const char* text) {
    if (!debugLogEnabled) return;
    std::time_t now = std::time(nullptr);
    if (!debugLogOpen) return;
    FILE* f = openLogFile(false);
    if (!f) return;
    // asctime's text ends with a line end; the entry goes on the same line.
    char stamp[64] = "";
    if (const std::tm* local = std::localtime(&now)) {
        std::snprintf(stamp, sizeof stamp, "%s", std::asctime(local));
        stamp[std::strcspn(stamp, "\n")] = '\0';
    }
    std::fprintf(f, "%s --> %s\n", stamp, text ? text : "");
    std::fclose(f);
}

void closeDebugLog() {
    if (debugLogEnabled && debugLogOpen) logStartupMessage(22);
}

void selectStartupMessages(int language) {
    const char* const* table = nullptr;
    if (language == LANG_GERMAN)
        table = startupMessagesGerman;
    else if (language == LANG_ENGLISH)
        table = startupMessagesEnglish;
    else
        return;
    for (int row = 0; row < STARTUP_MESSAGE_ROWS; row++)
        startupMessages[row] = table[row];
    startupMessagesSelected = true;
}

void debugLogf(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(messageBuffer, sizeof messageBuffer, format, args);
    va_end(args);
    debugLog(messageBuffer);
}

void logStartupMessage(int row) {
    debugLogf("%s", rowText(row));
}
