// The game music's player: the start parameters, the per-tick fade of a lost game and the
// guards, observed through recorders in place of DUMB's player calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/objects.h"
#include "frame/startup.h"
#include "game/world.h"
#include "music/music.h"
#include "screens/menu.h"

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

class MusicPlayer : public ::testing::Test {
  protected:
    MusicPlayerCalls saved = musicCalls;
    void SetUp() override {
        calls.clear();
        musicCalls = {fakeStart, fakeSetVolume, fakePoll, fakePause, fakeResume, fakeStop};
        soundInstalled = true;
        musicOn = true;
        gameOver = false;
        gameWon = false;
        endCountdown = 75;
    }
    void TearDown() override {
        musicCalls = saved;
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

TEST_F(MusicPlayer, ALostGameFadesTickByTick) {
    startGameMusic();
    calls.clear();
    musicTick(); // still running: just a poll
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].what, "poll");

    // The loss is seen during a tick, whose countdown step then makes it 74.
    gameOver = true;
    endCountdown = 74;
    std::vector<float> volumes;
    while (endCountdown > 0) {
        calls.clear();
        musicTick();
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].what, "volume");
        EXPECT_EQ(calls[1].what, "poll"); // the volume applies to what is polled next
        volumes.push_back(calls[0].volume);
        endCountdown--;
    }
    ASSERT_EQ(volumes.size(), 74u);
    for (size_t i = 0; i < volumes.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(volumes[i], (74.0 - static_cast<double>(i)) / 75.0, 1e-6);
        EXPECT_EQ(volumes[i], static_cast<float>(74 - static_cast<int>(i)) * (1.0f / 75));
    }
    EXPECT_NEAR(volumes.front(), 74.0 / 75, 1e-6);
    EXPECT_NEAR(volumes.back(), 1.0 / 75, 1e-6);
}

TEST_F(MusicPlayer, AWonGameKeepsFullVolume) {
    startGameMusic();
    calls.clear();
    gameWon = true;
    for (endCountdown = 74; endCountdown > 0; endCountdown--)
        musicTick();
    EXPECT_EQ(count("volume"), 0);
    EXPECT_EQ(count("poll"), 74);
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

} // namespace
