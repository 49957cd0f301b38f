#include "frame/display_loss.h"

// A Windows program's display does not go away under it the way an X server's connection
// can; a lost fullscreen surface is Allegro's to restore. Nothing to install.
void installDisplayLossHandler() {}
