#include "screens/story.h"

void showStoryAndMission() {}
void drawStoryScreen() {}
void drawMissionScreen() {}
