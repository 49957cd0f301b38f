#pragma once

// Walks the object structure of an Allegro datafile stored under `password` without loading
// anything. Allegro's loader crashes on a file that ends early, so start-up asks this first.
bool datafileIntact(const char* path, const char* password);
