#pragma once
// When the X server goes away, Xlib's default reaction calls exit() on whichever thread met
// the broken connection, often Allegro's input thread while the main thread is drawing; the
// library's shutdown then runs on two threads at once and crashes. Instead, the first thread
// to meet the loss lets a table save under way finish, writes the log's last lines and ends
// the process at once; any other thread that meets it waits for that end.
void installDisplayLossHandler();

// The exit status after the display was lost.
constexpr int DISPLAY_LOST_STATUS = 1;
