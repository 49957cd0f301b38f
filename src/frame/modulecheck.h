#pragma once
#include <cstddef>

// Whether an Impulse Tracker module of these bytes loads and plays safely with DUMB: its header
// and tables lie inside it, every instrument, sample and pattern it points at is there whole,
// samples are uncompressed, and the packed pattern rows use known notes and instruments.
bool moduleSane(const unsigned char* body, std::size_t size);
