#include "frame/options.h"

#include <cstring>

#include "frame/picture_fit.h"
#include "version.h"

Options options;

namespace {

// One row per option: the help text is made from this table, so the two cannot disagree.
// An option with an argument names it in `argument` and takes the next word of the command line;
// `valid`, when there is one, refuses a bad value.
struct OptionRow {
    const char* longName;
    char shortName;
    const char* argument;
    const char* help;
    void (*apply)(Options&, const char* value);
    bool (*valid)(const char* value) = nullptr;
};

// A whole number from 1 to MOST_SCALE, nothing else.
constexpr bool isScale(const char* value) {
    return value[0] >= '1' && value[0] <= '0' + MOST_SCALE && value[1] == '\0';
}

constexpr OptionRow OPTION_ROWS[] = {
    {"help", 'h', nullptr, "show this help and exit",
     [](Options& o, const char*) { o.showHelp = true; }},
    {"version", 'V', nullptr, "show the version and exit",
     [](Options& o, const char*) { o.showVersion = true; }},
    {"window", 'w', nullptr, "play in a window",
     [](Options& o, const char*) { o.display = DisplayChoice::Window; }},
    {"fullscreen", 'f', nullptr, "play fullscreen",
     [](Options& o, const char*) { o.display = DisplayChoice::Fullscreen; }},
    {"nosound", 'n', nullptr, "play without music and sound effects",
     [](Options& o, const char*) { o.noSound = true; }},
    {"replay", 'r', "FILE", "watch a recorded game (LASTGAME.ZRP is the last one played)",
     [](Options& o, const char* file) { o.replayFile = file; }},
    {"pacing", 'p', nullptr, "draw only when something moves or input comes, so the CPU rests",
     [](Options& o, const char*) { o.pacing = true; }},
    {"scale", 's', "N",
     "show each game pixel as an N x N block, N from 1 to 8 (default: the largest that fits "
     "the desktop)",
     [](Options& o, const char* n) { o.scale = n[0] - '0'; }, isScale},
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
        const char* value = nullptr;
        if (row->argument) {
            if (i + 1 >= argc) {
                std::fprintf(err, "zarnok: option '%s' needs a %s (try 'zarnok --help')\n", argv[i],
                             row->argument);
                return 2;
            }
            value = argv[++i];
        }
        if (row->valid && !row->valid(value)) {
            std::fprintf(err, "zarnok: bad value '%s' for option '%s' (try 'zarnok --help')\n",
                         value, argv[i - 1]);
            return 2;
        }
        row->apply(out, value);
    }
    return 0;
}

namespace {

// Help lines stay within a terminal's 80 columns: a long text goes on under itself.
constexpr int HELP_COLUMN = 25;
constexpr int HELP_WIDTH = 79;

void printWrapped(FILE* out, const char* text) {
    int column = HELP_COLUMN;
    while (*text) {
        size_t word = std::strcspn(text, " ");
        if (column > HELP_COLUMN && column + 1 + static_cast<int>(word) > HELP_WIDTH) {
            std::fprintf(out, "\n%*s", HELP_COLUMN, "");
            column = HELP_COLUMN;
        } else if (column > HELP_COLUMN) {
            std::fputc(' ', out);
            ++column;
        }
        std::fwrite(text, 1, word, out);
        column += static_cast<int>(word);
        text += word;
        while (*text == ' ')
            ++text;
    }
    std::fputc('\n', out);
}

} // namespace

void printHelp(FILE* out) {
    std::fprintf(out, "Usage: zarnok [OPTION]...\n"
                      "Defend the city against 30 waves of alien saucers.\n\n");
    for (const OptionRow& row : OPTION_ROWS) {
        char names[40];
        std::snprintf(names, sizeof names, "-%c, --%s%s%s", row.shortName, row.longName,
                      row.argument ? " " : "", row.argument ? row.argument : "");
        std::fprintf(out, "  %-22s ", names);
        printWrapped(out, row.help);
    }
    std::fprintf(out, "\nThe game reads and writes its files in the current directory.\n");
}

void printVersion(FILE* out) {
    std::fprintf(out, "zarnok %s\n", ZARNOK_VERSION_STRING);
}
