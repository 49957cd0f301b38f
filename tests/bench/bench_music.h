#pragma once
// The game music's poll inside benchmark ticks. Allegro's DUMB player needs a sound card, and a
// headless run has none, so the player's poll is stood in for by the work it does: rendering the
// real module from the datafile into a stream buffer, 44100 stereo 16-bit samples a second,
// here a tick's share (1764) on every poll.

// Makes every following logic tick poll the music as a game with music on does.
void startBenchMusic();
void stopBenchMusic();
