#pragma once
// A count of wake-ups that one loop sleeps on and any thread adds to. The sleep is the
// kernel's own: no spinning before it, so a loop waiting for the next tick or input costs
// nothing until one comes.

// Adds one wake-up. Never blocks: safe from Allegro's timer and input threads.
void addWakeup();

// Takes one wake-up, sleeping until one comes or `ms` milliseconds have passed. False when
// none came.
bool takeWakeup(int ms);

// Takes every wake-up there is, without sleeping.
void takeAllWakeups();
