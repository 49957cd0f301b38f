#pragma once
#include <allegro.h>

#include <cstddef>

// Walks the object structure of an Allegro datafile stored under `password` without loading
// anything, and looks into the body of every object before Allegro's loader does: the loader
// crashes on a file that ends early, and when one object fails to load it frees memory twice
// and the process hangs in Allegro's abort handler. So start-up asks this first.
bool datafileIntact(const char* path, const char* password);

// The type identifier of the music object (DUMB's Impulse Tracker module).
constexpr long DAT_IT_MODULE = DAT_ID('I', 'T', ' ', ' ');

// Whether an object of `type` whose chunk holds these bytes loads (and, for the module, plays)
// safely: bitmaps of 8 bits with exactly their pixels, fonts of 8-bit glyph ranges that fill the
// chunk exactly, 8- or 16-bit samples, a palette of 256 entries, a module whose tables, samples
// and patterns lie inside it, and plain data. Every other type is refused.
bool objectBodySane(long type, const unsigned char* body, std::size_t size);

// The loaded datafile against the game's object map: the count, each object's type, and the
// sizes the game relies on, and the palette found by its name.
bool datafileMatchesObjectMap(const DATAFILE* data);
