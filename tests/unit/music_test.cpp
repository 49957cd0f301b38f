// The game music's player: the start parameters, the per-tick fade of a lost game and the
// guards, observed through recorders in place of DUMB's player calls.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frame/debuglog.h"
#include "frame/objects.h"
#include "frame/startup.h"
#include "game/simulation.h"
#include "game/sound.h"
#include "game/world.h"
#include "music/music.h"
#include "screens/menu.h"
#include "scratch_dir.h"

namespace {

struct Call {
    std::string what;
    AL_DUH_PLAYER* player;
    float volume;
};
std::vector<Call> calls;

// Stands for a running player; the recorders never look inside it.
alignas(16) unsigned char fakePlayerStorage[16];
AL_DUH_PLAYER* const fakePlayer = reinterpret_cast<AL_DUH_PLAYER*>(fakePlayerStorage);

struct StartArgs {
    DUH* duh;
    int channels;
    long pos;
    float volume;
    long buffer;
    int frequency;
} startArgs;

AL_DUH_PLAYER* fakeStart(DUH* duh, int ch, long pos, float vol, long buf, int freq) {
    startArgs = {duh, ch, pos, vol, buf, freq};
    calls.push_back({"start", nullptr, vol});
    return fakePlayer;
}
void fakeSetVolume(AL_DUH_PLAYER* p, float v) {
    calls.push_back({"volume", p, v});
}
int fakePoll(AL_DUH_PLAYER* p) {
    calls.push_back({"poll", p, 0});
    return 0;
}
void fakePause(AL_DUH_PLAYER* p) {
    calls.push_back({"pause", p, 0});
}
void fakeResume(AL_DUH_PLAYER* p) {
    calls.push_back({"resume", p, 0});
}
void fakeStop(AL_DUH_PLAYER* p) {
    calls.push_back({"stop", p, 0});
}
int silentSample(const SAMPLE*, int, int, int, int) {
    return 0;
}

class MusicPlayer : public ::testing::Test {
  protected:
    MusicPlayerCalls saved = musicCalls;
    void SetUp() override {
        calls.clear();
        musicCalls = {fakeStart, fakeSetVolume, fakePoll, fakePause, fakeResume, fakeStop};
        startSample = silentSample; // the game's effects play too while ticks run
        soundInstalled = true;
        musicOn = true;
        gameOver = false;
        gameWon = false;
        endCountdown = 75;
    }
    void TearDown() override {
        musicCalls = saved;
        startSample = play_sample;
        musicPlayer = nullptr;
        musicDuh = nullptr;
        soundInstalled = false;
        musicOn = true;
        gameOver = false;
        gameWon = false;
    }
    int count(const char* what) const {
        int n = 0;
        for (const Call& c : calls)
            n += c.what == what;
        return n;
    }
};

TEST_F(MusicPlayer, StartsObject234FromTheTopAtFullVolume) {
    startGameMusic();
    EXPECT_EQ(musicPlayer, fakePlayer);
    EXPECT_EQ(musicDuh, gameData[OBJ_MUSIC].dat);
    EXPECT_EQ(startArgs.duh, gameData[OBJ_MUSIC].dat);
    EXPECT_EQ(startArgs.channels, 2);
    EXPECT_EQ(startArgs.pos, 0);
    EXPECT_EQ(startArgs.volume, 1.0f);
    EXPECT_EQ(startArgs.buffer, 4096);
    EXPECT_EQ(startArgs.frequency, 44100);
    stopGameMusic();
    EXPECT_EQ(musicPlayer, nullptr);
    EXPECT_EQ(musicDuh, nullptr);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].what, "stop");
    EXPECT_EQ(calls[1].player, fakePlayer);
}

// Runs the game's own ticks until runGame would return; the volumes set on each.
std::vector<std::vector<float>> volumesPerTick(const SimInput& first) {
    std::vector<std::vector<float>> out;
    SimInput input = first;
    while (!simGameEnded() && out.size() < 1000) {
        calls.clear();
        simTick(input);
        input = SimInput{};
        std::vector<float> v;
        for (const Call& c : calls)
            if (c.what == "volume") v.push_back(c.volume);
        EXPECT_EQ(calls.back().what, "poll") << "every tick polls, after any volume change";
        out.push_back(v);
    }
    return out;
}

TEST_F(MusicPlayer, AnAbandonedGameFadesTickByTick) {
    simStartGame(1, 7);
    startGameMusic();
    SimInput escape;
    escape.escape = true;
    std::vector<std::vector<float>> ticks = volumesPerTick(escape);
    ASSERT_EQ(ticks.size(), 75u);
    EXPECT_TRUE(ticks[0].empty()) << "the music step comes before Escape is seen";
    for (size_t t = 1; t < ticks.size(); t++) {
        SCOPED_TRACE(t);
        ASSERT_EQ(ticks[t].size(), 1u);
        // 74/75 on the first tick after the loss, 1/75 on the last.
        EXPECT_NEAR(ticks[t][0], (75.0 - static_cast<double>(t)) / 75.0, 1e-6);
        EXPECT_EQ(ticks[t][0], musicFadeVolume(75 - static_cast<int>(t)));
    }
    EXPECT_NEAR(ticks[1][0], 74.0 / 75, 1e-6);
    EXPECT_NEAR(ticks.back()[0], 1.0 / 75, 1e-6);
}

TEST_F(MusicPlayer, AWonGameKeepsFullVolume) {
    simStartGame(1, 7);
    startGameMusic();
    gameWon = true;
    std::vector<std::vector<float>> ticks = volumesPerTick(SimInput{});
    EXPECT_EQ(ticks.size(), 75u);
    for (const std::vector<float>& v : ticks)
        EXPECT_TRUE(v.empty());
}

TEST_F(MusicPlayer, NothingRunsWithMusicOrSoundOff) {
    for (bool sound : {false, true}) {
        soundInstalled = sound;
        musicOn = !sound;
        musicPlayer = fakePlayer;
        gameOver = true;
        calls.clear();
        musicTick();
        pauseGameMusic();
        resumeGameMusic();
        EXPECT_TRUE(calls.empty()) << "sound " << sound;
    }
}

TEST_F(MusicPlayer, PauseAndResumeForTheDisplaySwitch) {
    pauseGameMusic(); // no player yet: nothing to do
    resumeGameMusic();
    EXPECT_TRUE(calls.empty());
    startGameMusic();
    calls.clear();
    pauseGameMusic();
    resumeGameMusic();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].what, "pause");
    EXPECT_EQ(calls[1].what, "poll");
    EXPECT_EQ(calls[2].what, "resume");
    for (const Call& c : calls)
        EXPECT_EQ(c.player, fakePlayer);
}

TEST_F(MusicPlayer, AnObjectThatIsNoModuleGivesNoPlayer) {
    // Every operation on the missing player is then skipped.
    const int savedType = gameData[OBJ_MUSIC].type;
    gameData[OBJ_MUSIC].type = DAT_DATA;
    startGameMusic();
    gameData[OBJ_MUSIC].type = savedType;
    EXPECT_EQ(musicPlayer, nullptr);
    gameOver = true;
    musicTick();
    pauseGameMusic();
    stopGameMusic();
    EXPECT_TRUE(calls.empty());
}

class MusicLog : public MusicPlayer {
  protected:
    ScratchDir dir;
    bool savedEnabled = debugLogEnabled, savedOpen = debugLogOpen;
    void SetUp() override {
        MusicPlayer::SetUp();
        debugLogEnabled = true;
        debugLogOpen = false;
        openDebugLog();
    }
    void TearDown() override {
        debugLogEnabled = savedEnabled;
        debugLogOpen = savedOpen;
        MusicPlayer::TearDown();
    }
    // The log's entries after the opening line, without their time stamps.
    static std::vector<std::string> entries() {
        std::ifstream in("DEBUG.TXT");
        std::vector<std::string> out;
        for (std::string l; std::getline(in, l);) {
            auto at = l.find(" --> ");
            out.push_back(at == std::string::npos ? l : l.substr(at + 5));
        }
        if (!out.empty()) out.erase(out.begin());
        return out;
    }
    static std::string hex(const void* p) {
        std::ostringstream s;
        s << std::hex << reinterpret_cast<std::uintptr_t>(p);
        return s.str();
    }
};

TEST_F(MusicLog, AGameWithMusicLogsItsPlayerAndModule) {
    startGameMusic();
    stopGameMusic();
    const void* duh = gameData[OBJ_MUSIC].dat;
    const std::string tail = " | ch: 2 | vol: 1.0000 | buf: 4096 | freq: 44100";
    std::vector<std::string> want = {
        "a) DUMB plyr: " + hex(fakePlayer) + " | DUMB duh: " + hex(duh) + tail,
        "b) DUMB plyr: " + hex(fakePlayer) + " | DUMB duh: " + hex(duh) + tail,
        "c) DUMB plyr: 0 | DUMB duh: 0" + tail,
    };
    EXPECT_EQ(entries(), want);
    EXPECT_EQ(hex(fakePlayer).find_first_of("ABCDEFx"), std::string::npos);
}

TEST_F(MusicLog, NoPlayerShowsAsZero) {
    musicCalls.start = [](DUH*, int, long, float, long, int) -> AL_DUH_PLAYER* { return nullptr; };
    startGameMusic();
    stopGameMusic();
    const std::string duh = hex(gameData[OBJ_MUSIC].dat);
    std::vector<std::string> got = entries();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].substr(0, 34 + duh.size()), "a) DUMB plyr: 0 | DUMB duh: " + duh + " | ch:");
    EXPECT_EQ(got[1].substr(0, 16), "b) DUMB plyr: 0 ");
    EXPECT_EQ(count("stop"), 0);
}

} // namespace
