#pragma once
// Writing the window's own pixels in place. Allegro's drawing routines tell the window system
// what they changed on `screen`; a copy that writes the screen's rows itself must say so.

// Whether `screen`'s rows are memory this program may write directly: a memory bitmap (as in
// the tests), or a window whose driver keeps its picture in memory and sends a rectangle of
// it to the display when told.
bool windowRowsWritable();

// After the rectangle (x, y, w, h) of `screen`'s rows was written directly: hands it to the
// display, as the driver does after its own drawing. Nothing for a memory bitmap.
void windowRowsWritten(int x, int y, int w, int h);
