#pragma once
#include "game/recording.h" // TickInput

constexpr int LOGIC_TICKS_PER_SECOND = 25;

// The logic clock's callback: one more tick owed unless the display is switched away or the
// player paused the game.
void onLogicTimer();
// One logic tick, exactly as the game loop runs it, with the player's input for it: the game
// screen reads it from the mouse and the keyboard, a replay takes it from the recording, the
// headless runs from their script. It takes one owed tick off logicTicks, so call it only while
// logicTicks > 0 (the headless seam in game/simulation.h does that). The loop that owes the
// ticks and draws the frames is the game screen's (screens/game_screen.h).
void logicTick(TickInput in);
