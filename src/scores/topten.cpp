#include "scores/topten.h"

TopTenEntry topTen[TOPTEN_ROWS];

void resetTopTen() {}
void loadTopTen() {}
void saveTopTen() {}
