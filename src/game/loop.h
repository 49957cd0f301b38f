#pragma once

constexpr int LOGIC_TICKS_PER_SECOND = 25;

// The logic clock's callback: one more tick owed unless the display is switched away.
void onLogicTimer();
// One logic tick, exactly as the game loop runs it. It takes one owed tick off logicTicks, so
// call it only while logicTicks > 0 (the headless seam in game/simulation.h does that). The
// loop that owes the ticks and draws the frames is the game screen's (screens/game_screen.h).
void logicTick();
