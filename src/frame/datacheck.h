#pragma once
#include <allegro.h>

#include <cstddef>
#include <vector>

// Walks the object structure of an Allegro datafile stored under `password` without loading
// anything, and looks into the body of every object before Allegro's loader does: the loader
// crashes on a file that ends early, and when one object fails to load it frees memory twice
// and the process hangs in Allegro's abort handler. So start-up asks this first.
bool datafileIntact(const char* path, const char* password);

// The whole file decoded under `password` into `bytes` (frame/packed_file.h, or Allegro's own
// packfile reading for a file of another form); false when it cannot be opened. A file that
// ends early gives what could be read.
bool readDecodedDatafile(const char* path, const char* password, std::vector<unsigned char>& bytes);

// One object of a datafile's decoded stream: its type, its properties as stored (each a
// DAT_PROPERTY mark, the property's type, its length and its bytes) and its chunk's body.
struct StoredObject {
    long type;
    const unsigned char* properties;
    std::size_t propertiesSize;
    const unsigned char* body;
    std::size_t size;
};

// Walks a decoded stream (the magic, the count, then every object), handing each object to
// `each` in order. The number of objects; -1 at the first that is malformed or that `each`
// refuses.
long walkDatafile(const unsigned char* bytes, std::size_t size,
                  bool (*each)(const StoredObject&, void*), void* context);

// The walk with every body looked at by objectBodySane: the count, or -1.
long datafileObjectsSane(const std::vector<unsigned char>& bytes);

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
