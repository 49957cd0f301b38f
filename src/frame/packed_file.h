#pragma once
// Allegro's packed files (the datafile) decoded in one pass over the bytes read at once.
// Allegro's own reader pulls every byte of the file through pack_getc twice over (the password,
// then the LZSS codes), which is most of start-up's work; this is the same decoding as one loop.
#include <vector>

// Decodes the file at `path` written packed under `password` (Allegro's F_WRITE_PACKED: a mark
// of four bytes, then LZSS codes, every byte mixed with the password's characters in turn) into
// `bytes`: what pack_fread gives after pack_fopen(path, F_READ_PACKED), a file that ends early
// giving what could be decoded. False when the file cannot be read whole or is not of that form
// (another mark, no password): the caller then lets Allegro read it.
bool decodePackedFile(const char* path, const char* password, std::vector<unsigned char>& bytes);
