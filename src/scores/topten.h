#pragma once
#include "scores/topten_entry.h"

extern TopTenEntry topTen[TOPTEN_ROWS];

void resetTopTen();
void loadTopTen();
void saveTopTen();
