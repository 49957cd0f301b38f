// The game's choice of input method: none unless the player has a compose file of their own.
#include "frame/input_method.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "scratch_dir.h"

// After GoogleTest: Xlib's macros (None, Bool) would break its templates.
#include <X11/Xlib.h>

namespace {

void touch(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
}

// An environment variable set for one test and put back afterwards.
class EnvVar {
  public:
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) had_ = true, old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

std::string localeModifiers() {
    std::setlocale(LC_CTYPE, "");
    const char* m = XSetLocaleModifiers(nullptr);
    return m ? m : "";
}

} // namespace

TEST(InputMethod, OwnComposeFileIsTheVariableOrAHomeXCompose) {
    ScratchDir withFile;
    touch((withFile.path() / ".XCompose").string());
    ScratchDir without;
    const std::string home = withFile.path().string(), empty = without.path().string();
    struct Case {
        const char* variable;
        const char* home;
        bool own;
    } cases[] = {
        {nullptr, nullptr, false},
        {"", nullptr, false},
        {nullptr, "", false},
        {nullptr, empty.c_str(), false},
        {"", empty.c_str(), false},
        {nullptr, home.c_str(), true},
        {"/somewhere/Compose", nullptr, true},
        {"/somewhere/Compose", empty.c_str(), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ownComposeFile(c.variable, c.home), c.own)
            << (c.variable ? c.variable : "(unset)") << " " << (c.home ? c.home : "(no home)");
}

// Xlib takes the first @im of the modifiers: the game's, then the player's XMODIFIERS.
TEST(InputMethod, NoneChosenWithoutAComposeFileOfThePlayers) {
    const std::string localeBefore = std::setlocale(LC_CTYPE, nullptr);
    ScratchDir home;
    EnvVar h("HOME", home.path().c_str());
    EnvVar modifiers("XMODIFIERS", "@im=players");
    {
        EnvVar compose("XCOMPOSEFILE", "/somewhere/Compose");
        std::setlocale(LC_CTYPE, "");
        XSetLocaleModifiers("");
        chooseInputMethod();
        EXPECT_EQ(localeModifiers(), "@im=players");
    }
    EnvVar compose("XCOMPOSEFILE", nullptr);
    // Chosen in the player's locale, which Allegro's driver sets before it opens the method,
    // whatever the locale was before.
    std::setlocale(LC_CTYPE, "C");
    chooseInputMethod();
    EXPECT_EQ(localeModifiers().rfind("@im=zarnok-none", 0), 0u) << localeModifiers();
    XSetLocaleModifiers("");
    std::setlocale(LC_CTYPE, localeBefore.c_str());
}
