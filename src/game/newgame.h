#pragma once

void newGame();
