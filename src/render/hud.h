#pragma once

void drawHud();
