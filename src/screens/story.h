/*
 * Declares the calls that show and draw the story and mission screens.
 */
#pragma once

void showStoryAndMission();
void drawStoryScreen();
void drawMissionScreen();
