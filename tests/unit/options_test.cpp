#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "frame/options.h"

namespace {

struct Parsed {
    int status;
    Options options;
    std::string err;
};

Parsed parse(std::vector<const char*> args) {
    args.insert(args.begin(), "zarnok");
    Parsed p{};
    char buf[256] = {};
    FILE* err = fmemopen(buf, sizeof buf, "w");
    p.status = parseOptions(int(args.size()), const_cast<char**>(args.data()), p.options, err);
    std::fclose(err);
    p.err = buf;
    return p;
}

TEST(OptionsTest, EachOptionSetsItsChoiceAndNothingElse) {
    Parsed none = parse({});
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.options.display, DisplayChoice::FromConfig);
    EXPECT_FALSE(none.options.noSound || none.options.showHelp || none.options.showVersion);

    EXPECT_EQ(parse({"--window"}).options.display, DisplayChoice::Window);
    EXPECT_EQ(parse({"-w"}).options.display, DisplayChoice::Window);
    EXPECT_EQ(parse({"--fullscreen"}).options.display, DisplayChoice::Fullscreen);
    EXPECT_EQ(parse({"--window", "-f"}).options.display, DisplayChoice::Fullscreen);
    EXPECT_TRUE(parse({"--nosound"}).options.noSound);
    EXPECT_FALSE(none.options.pacing);
    EXPECT_TRUE(parse({"--pacing"}).options.pacing);
    EXPECT_TRUE(parse({"-p"}).options.pacing);
    EXPECT_FALSE(parse({"-n"}).options.pacing);
    EXPECT_TRUE(parse({"-h"}).options.showHelp);
    EXPECT_TRUE(parse({"--version"}).options.showVersion);
    EXPECT_EQ(none.options.replayFile, nullptr);
}

// The word after --replay is its file, whatever it looks like; without one it is a usage error.
TEST(OptionsTest, ReplayTakesTheNextWordAsItsFile) {
    struct Case {
        std::vector<const char*> args;
        const char* file;
        bool window;
    };
    for (const Case& c : std::vector<Case>{{{"--replay", "LASTGAME.ZRP"}, "LASTGAME.ZRP", false},
                                           {{"-r", "x.zrp", "-w"}, "x.zrp", true},
                                           {{"-w", "--replay", "-n"}, "-n", true}}) {
        Parsed p = parse(c.args);
        EXPECT_EQ(p.status, 0) << p.err;
        EXPECT_STREQ(p.options.replayFile, c.file);
        EXPECT_EQ(p.options.display == DisplayChoice::Window, c.window);
        EXPECT_FALSE(p.options.noSound);
    }
    Parsed missing = parse({"-w", "--replay"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("'--replay' needs a FILE"), std::string::npos) << missing.err;
}

TEST(OptionsTest, ScaleTakesAWholeNumberFromOneToEight) {
    EXPECT_EQ(parse({}).options.scale, 0);
    struct Case {
        std::vector<const char*> args;
        int status, scale;
    };
    const Case cases[] = {
        {{"--scale", "2"}, 0, 2},       {{"-s", "3"}, 0, 3},
        {{"--scale", "1", "-n"}, 0, 1}, {{"-s", "8"}, 0, 8},
        {{"--scale", "9"}, 2, 0},       {{"--scale", "0"}, 2, 0},
        {{"-s", "22"}, 2, 0},           {{"--scale", "x"}, 2, 0},
        {{"--scale", ""}, 2, 0},        {{"--scale"}, 2, 0},
        {{"-s", "2", "-s", "4"}, 0, 4},
    };
    for (const Case& c : cases) {
        Parsed p = parse(c.args);
        EXPECT_EQ(p.status, c.status) << c.args[0] << " " << c.args.size();
        if (c.status == 0) {
            EXPECT_EQ(p.options.scale, c.scale) << c.args.back();
        } else {
            EXPECT_NE(p.err.find("'-"), std::string::npos) << p.err;
        }
    }
    // The value is taken by the option, not read as an option of its own.
    EXPECT_EQ(parse({"--scale", "--window"}).status, 2);
}

TEST(OptionsTest, UnknownArgumentsAreUsageErrorsNamingTheArgument) {
    for (const char* bad : {"--windowed", "-x", "window", "--", "-", "--help=1", "-hw"}) {
        Parsed p = parse({"-n", bad});
        EXPECT_EQ(p.status, 2) << bad;
        EXPECT_NE(p.err.find(std::string("'") + bad + "'"), std::string::npos) << p.err;
    }
}

TEST(OptionsTest, HelpNamesEveryOptionWithinEightyColumns) {
    char buf[2048] = {};
    FILE* out = fmemopen(buf, sizeof buf, "w");
    printHelp(out);
    std::fclose(out);
    const std::string help(buf);
    for (const char* name : {"--help", "--version", "--window", "--fullscreen", "--nosound",
                             "--replay FILE", "--pacing", "--scale N"})
        EXPECT_NE(help.find(name), std::string::npos) << name;
    size_t start = 0;
    for (size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
    // A wrapped text goes on under its first line, with no word lost.
    EXPECT_NE(
        help.find(
            "1 to 8\n                         (default: the largest that fits the desktop)\n"),
        std::string::npos)
        << help;
}

} // namespace
