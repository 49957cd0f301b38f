#pragma once
#include <cstdio>

// What the command line asked for. Without options the game starts exactly as it always has:
// the graphics driver is Allegro's choice (or allegro.cfg's), sound is tried.
enum class DisplayChoice { FromConfig, Window, Fullscreen };

struct Options {
    DisplayChoice display = DisplayChoice::FromConfig;
    bool noSound = false;
    bool pacing = false;
    int scale = 0; // the window scale asked for; 0 leaves it to allegro.cfg or the desktop
    bool showHelp = false;
    bool showVersion = false;
    const char* replayFile = nullptr; // play this recording back instead of the menu
};

extern Options options;

// Reads argv[1..] into `out`. Returns 0, or 2 after one line about the bad argument on `err`
// (the usual status of a usage error).
int parseOptions(int argc, char** argv, Options& out, FILE* err);
void printHelp(FILE* out);
void printVersion(FILE* out);
