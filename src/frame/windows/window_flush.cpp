#include "frame/window_flush.h"

// Allegro's Windows drivers hand each copy to the display as it is made: nothing waits in a
// queue of ours.
void flushWindow() {}
