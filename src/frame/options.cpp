#include "frame/options.h"

#include <cstring>

#include "version.h"

Options options;

namespace {

// One row per option: the help text is made from this table, so the two cannot disagree.
struct OptionRow {
    const char* longName;
    char shortName;
    const char* help;
    void (*apply)(Options&);
};

constexpr OptionRow OPTION_ROWS[] = {
    {"help", 'h', "show this help and exit", [](Options& o) { o.showHelp = true; }},
    {"version", 'V', "show the version and exit", [](Options& o) { o.showVersion = true; }},
    {"window", 'w', "play in a window", [](Options& o) { o.display = DisplayChoice::Window; }},
    {"fullscreen", 'f', "play fullscreen",
     [](Options& o) { o.display = DisplayChoice::Fullscreen; }},
    {"nosound", 'n', "play without music and sound effects", [](Options& o) { o.noSound = true; }},
};

const OptionRow* findRow(const char* arg) {
    for (const OptionRow& row : OPTION_ROWS) {
        if (arg[0] == '-' && arg[1] == '-' && std::strcmp(arg + 2, row.longName) == 0) return &row;
        if (arg[0] == '-' && arg[1] == row.shortName && arg[2] == '\0') return &row;
    }
    return nullptr;
}

} // namespace

int parseOptions(int argc, char** argv, Options& out, FILE* err) {
    for (int i = 1; i < argc; ++i) {
        const OptionRow* row = findRow(argv[i]);
        if (!row) {
            std::fprintf(err, "zarnok: unknown option '%s' (try 'zarnok --help')\n", argv[i]);
            return 2;
        }
        row->apply(out);
    }
    return 0;
}

void printHelp(FILE* out) {
    std::fprintf(out, "Usage: zarnok [OPTION]...\n"
                      "Defend the city against 30 waves of alien saucers.\n\n");
    for (const OptionRow& row : OPTION_ROWS) {
        char names[40];
        std::snprintf(names, sizeof names, "-%c, --%s", row.shortName, row.longName);
        std::fprintf(out, "  %-22s %s\n", names, row.help);
    }
    std::fprintf(out, "\nThe game reads and writes its files in the current directory.\n");
}

void printVersion(FILE* out) {
    std::fprintf(out, "zarnok %s\n", ZARNOK_VERSION_STRING);
}
