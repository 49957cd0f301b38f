#pragma once
struct BITMAP;

// The city as it stands, drawn into the static layer.
void drawBuilding(BITMAP* target, int building);
void drawTunnelDamage(BITMAP* target);
