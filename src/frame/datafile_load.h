#pragma once
#include <allegro.h>

// The datafile read once: decoded under `password`, every object looked at as datafileIntact
// does, and only then loaded from the bytes already read, each object by the loader Allegro
// has registered for its type, as load_datafile would. Null when the file cannot be read, is
// damaged, or an object does not load; nothing is left allocated then.
DATAFILE* loadIntactDatafile(const char* path, const char* password);
