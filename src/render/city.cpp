// The parts of the static layer that change during a game: building storeys and broken
// tunnel segments. Intact tunnel segments are part of the backdrop picture.
#include "frame/objects.h"
#include "frame/resources.h"
#include "game/world.h"
#include "render/fast_draw.h"
#include "render/flipped.h"
#include "render/city.h"

namespace {
constexpr int STOREY_BASE_Y = 411; // top edge of the lowest storey
constexpr int TUNNEL_TOP_Y = 300;
constexpr int TUNNEL_MIRROR_X = 600;
} // namespace

void drawBuilding(BITMAP* target, int building) {
    int floors = buildingFloors[building];
    int startFloors = buildingStartFloors[building];
    for (int i = 0; i <= floors; i++) {
        int image = -1;
        if (i < floors) image = OBJ_STOREY;
        if (i == floors && i < startFloors) image = OBJ_BROKEN_TOP;
        if (i == floors - 1 && i == startFloors - 1) image = OBJ_TOP_STOREY;
        if (i == startFloors) break;
        BITMAP* pic = FRAME_BITMAP(image);
        drawMasked(target, pic, buildingX[building], STOREY_BASE_Y - i * pic->h);
    }
}

void drawTunnelDamage(BITMAP* target) {
    for (int i = 0; i < leftTunnelBroken; i++)
        drawMasked(target, FRAME_BITMAP(OBJ_BROKEN_SEGMENT + i), tunnelX[i],
                   tunnelY[i] + TUNNEL_TOP_Y);
    for (int i = 0; i < rightTunnelBroken; i++)
        drawMasked(target, flippedPicture(OBJ_BROKEN_SEGMENT + i), TUNNEL_MIRROR_X - tunnelX[i],
                   tunnelY[i] + TUNNEL_TOP_Y);
}
