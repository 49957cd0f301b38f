#pragma once
// The pass over the shot pool that the game loop makes once per tick.

// Updates shot slots 0..199 in order, as the loop must; shells then look for bombs only among
// the slots that held one when the pass began.
void updateShots();
// A bomb was launched: any list of bomb slots gathered before it is incomplete.
void forgetBombSlots();
