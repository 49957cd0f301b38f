#pragma once
// What the game sets on its window after each change of the graphics mode: the title
// "Zarnok", the close button (it ends the program as a quit signal does, with status 0), and,
// once the datafile is loaded, the class and the icon (frame/desktop_window.h).
void dressWindow();
