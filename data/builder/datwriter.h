#pragma once
// Packs objects into an Allegro datafile with Allegro's own packfile code.
#include <cstdint>
#include <string>
#include <vector>

struct DatObject {
    std::string name;
    int type = 0;              // Allegro object type id (DAT_BITMAP, DAT_FONT, ...)
    std::vector<uint8_t> body; // the object's chunk, exactly as load_datafile reads it
};

// Big-endian helpers matching pack_mputw/pack_mputl, and the little-endian word of samples.
void putM16(std::vector<uint8_t>& out, int v);
void putM32(std::vector<uint8_t>& out, long v);
void putI16(std::vector<uint8_t>& out, int v);

// An 8-bit bitmap chunk from w*h palette indices.
DatObject bitmapObject(const std::string& name, int w, int h, const std::vector<uint8_t>& pixels);
// A palette chunk from 256 RGB triples in 0..63.
DatObject paletteObject(const std::string& name, const std::vector<uint8_t>& rgb63);
// A mono 16-bit sample chunk from signed PCM.
DatObject sampleObject(const std::string& name, int freq, const std::vector<int16_t>& pcm);
// A raw object of any type (the Impulse Tracker module).
DatObject rawObject(const std::string& name, int type, const std::vector<uint8_t>& bytes);

struct Glyph {
    int w = 0, h = 0;
    std::vector<uint8_t> pixels; // w*h, 0 is empty
};
// An 8-bit colour font with one range of consecutive characters starting at `first`.
DatObject fontObject(const std::string& name, int first, const std::vector<Glyph>& glyphs);

// Writes all objects with the given password; returns false on any I/O error.
bool writeDatafile(const std::string& path, const char* password,
                   const std::vector<DatObject>& objects);
