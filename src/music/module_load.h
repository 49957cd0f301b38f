#pragma once
// The datafile's music object is an Impulse Tracker module, loaded as a DUH by the loader
// registered here: DUMB's quick reader (the game always plays the song from its start, so the
// whole song is not played through first to note where each order begins), reading the module
// from memory. DUMB reads a module's samples a byte or a word at a time; from memory each is a
// step, through a packfile a chain of calls. Register before loading the datafile.
void registerMusicLoader();
