/*
 * Gives the settings their starting values: only music begins switched on.
 */
#include "frame/settings.h"

bool musicOn = true;
bool swapStereo = false;
bool debugMode = false;
bool jokeMode = false;
