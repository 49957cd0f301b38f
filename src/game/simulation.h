#pragma once
// Headless runs of the real game logic, for unit tests, benchmarks and soak runs.
//
// Nothing here has a window, a timer or frames: install_int_ex crashes under SYSTEM_NONE, so
// ticks are not owed by a clock but handed out by the caller. Each tick is the game loop's own
// logicTick(), given the script's input as the tick's TickInput.
// Needs the datafile loaded into gameData (the headless test and benchmark mains do that).
//
//   simStartGame(2, 1234);                     // difficulty 2, repeatable random draws
//   SimInput in;  in.mouseX = 300; in.buttons = 1;
//   simTick(in);                               // one tick, the loop keeping pace
//   simTick(in, 7);                            // seven owed ticks back to back after a stall
//   int ran = simRun(5000, [](int t) { SimInput i; i.mouseX = 25 + t % 590; return i; });
//   simGameEnded();                            // runGame would return now
//   if (const char* fault = checkPoolInvariants()) FAIL() << fault;

// Input held during a tick. The mouse is confined to the game's firing area (25, 0)-(614, 295),
// as the new-game set-up confines the real pointer.
struct SimInput {
    int mouseX = 320;
    int mouseY = 150;
    int buttons = 0; // as mouse_b: bit 0 left button (left cannon), bit 1 right button
    bool escape = false;
    bool f12 = false;
};

// Seeds the random generator with `seed`, sets `difficulty` and starts a game as runGame does
// (newGame, then initStars). Clears the scripted input. With recordEvery > 0 the game is
// recorded into liveRecording as runGame records it, a checkpoint every recordEvery ticks.
void simStartGame(int difficulty, unsigned seed, int recordEvery = 0);

// Sets the input, then runs `owed` logic ticks back to back as the game loop does when that many
// are owed (logicTicks = owed; tick while logicTicks > 0). owed = 1 is the loop keeping pace,
// in which the barrels cool on every tick. Ticks also run after the game has ended, as owed ticks
// do in the real loop.
void simTick(const SimInput& input, int owed = 1);

// The end countdown has run out: runGame would return at its next check.
bool simGameEnded();

// Runs up to `ticks` ticks, one owed at a time, asking script(tickIndex) -> SimInput for each;
// stops after the tick in which the game ended. Returns the number of ticks run.
template <class Script> int simRun(int ticks, Script&& script) {
    int t = 0;
    while (t < ticks && !simGameEnded()) {
        simTick(script(t));
        ++t;
    }
    return t;
}

// Runs the replay begun by replayStart (game/replay.h) headless: recorded ticks until `tick` of
// them have run, the recording ends or a checkpoint does not match. Returns the number of ticks
// run since replayStart.
int replayRunTo(int tick);

// Checks the three pools against their free stacks: every slot is either on its stack exactly
// once or in use, never both, and a used pool animation knows its own slot. Returns nullptr when
// everything holds, otherwise a description of the first fault (in a static buffer).
const char* checkPoolInvariants();
