#pragma once
// The player's settings, chosen in the main menu and alive for the whole program run.
extern bool musicOn;
extern bool swapStereo;
extern bool debugMode;
extern bool jokeMode;
