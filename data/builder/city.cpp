// The city: storeys, the ground with its left tunnel, the broken tunnel segments and the
// cannon. Geometry: the ground's left half is drawn at (0, 300); buildings stand on y 431
// (ground row 131); the tunnel's segment boxes are those the game tests collisions in.
#include <array>
#include <cmath>

#include "maths.h"
#include "art.h"
#include "palette.h"

namespace {

using namespace pal;

constexpr int STREET = 131;    // ground row of the street surface (screen y 431)
constexpr int WALL_RIGHT = 50; // the bastion at the border spans columns 0..49
constexpr std::array<int, 11> SEG_X{263, 223, 183, 143, 103, 63, 23, 0, 0, 0, 0};
constexpr std::array<int, 11> SEG_Y{131, 131, 131, 131, 131, 131, 131, 91, 51, 11, 0};

// Glass and frame of one storey; `rows` are the picture rows the window band covers.
void windowBand(Picture& p, int top, int bottom, uint32_t seed) {
    Rng rng(seed);
    p.rect(2, top, 37, bottom, ramp(GLASS, 3));
    for (int x = 3; x < 37; x += 6) {
        int kind = rng.below(7);
        uint8_t lit = kind < 2   ? ramp(WINDOW, 1)
                      : kind < 3 ? ramp(WINDOW, 4)
                      : kind < 4 ? ramp(WINDOW, 0)
                                 : 0;
        uint8_t glass = lit ? lit : ramp(GLASS, 5 + rng.below(3));
        p.rect(x, top + 1, x + 4, bottom - 1, glass);
        if (lit)
            p.hline(x, x + 4, bottom - 1, kind < 2 ? ramp(WINDOW, 2) : ramp(WINDOW, 5));
        else
            p.set(x, top + 1, ramp(GLASS, 11)); // a glint on dark glass
    }
}

void frameColumns(Picture& p, int top, int bottom) {
    for (int y = top; y <= bottom; y++) {
        p.set(0, y, ramp(STEEL, 7));
        p.set(1, y, ramp(STEEL, 5));
        p.set(38, y, ramp(STEEL, 3));
        p.set(39, y, ramp(STEEL, 1));
    }
}

// Earth with faint strata, dark enough to make the tunnel lining stand out.
uint8_t soil(int x, int y) {
    float band = 0.5f + 0.35f * maths::sin(y * 0.45f + maths::sin(x * 0.07f) * 2.0f);
    return rampDither(EARTH + 2, 5, band, x, y);
}

struct GroundLayers {
    Picture colour{320, 180};
    Picture passage{320, 180}; // 1 inside the tunnel, 2 on its lining
};

// The tunnel's centre line: along the row under the street, then up through the bastion
// to the emplacement, the way a drill bomb travels it.
const std::vector<std::array<float, 2>>& tunnelPath() {
    static const std::vector<std::array<float, 2>> path{{300.0f, 152.0f}, {30.0f, 152.0f},
                                                        {29.5f, 131.0f},  {17.5f, 91.0f},
                                                        {9.5f, 51.0f},    {9.5f, 8.0f}};
    return path;
}

void carveTunnel(GroundLayers& g) {
    const auto& path = tunnelPath();
    Picture lining(320, 180), inside(320, 180);
    for (size_t i = 0; i + 1 < path.size(); i++) {
        lining.thickLine(path[i][0], path[i][1], path[i + 1][0], path[i + 1][1], 9.0f, 1);
        inside.thickLine(path[i][0], path[i][1], path[i + 1][0], path[i + 1][1], 7.0f, 1);
    }
    // a hatch from the street into the tunnel's end under the building
    lining.rect(279, STREET + 4, 291, 152, 1);
    inside.rect(281, STREET + 4, 289, 150, 1);
    for (int y = 0; y < 180; y++)
        for (int x = 0; x < 320; x++) {
            if (inside.get(x, y)) {
                g.passage.set(x, y, 1);
                float depth = 0.0f;
                // darker towards the floor, faint lamp pools along the ceiling
                bool lamp = (x % 24 == 6 && y > 140 && !inside.get(x, y - 2));
                g.colour.set(x, y,
                             lamp ? ramp(WINDOW, 1) : rampDither(ROCK, 3, 0.8f - depth, x, y));
                if ((x % 12 == 0 && y > 140) || (y % 12 == 0 && x < 45))
                    g.colour.set(x, y, ramp(STEEL, 1)); // ribs
            } else if (lining.get(x, y)) {
                g.passage.set(x, y, 2);
                bool upper = !lining.get(x, y - 2) || !lining.get(x - 2, y);
                g.colour.set(x, y, upper ? ramp(STEEL, 6) : ramp(STEEL, 3));
            }
        }
    // the emplacement hatch where the shaft meets the cannon
    g.colour.rect(3, 0, 16, 1, ramp(STEEL, 5));
}

GroundLayers buildGround() {
    GroundLayers g;
    Picture& p = g.colour;
    // underground
    for (int y = STREET + 4; y < 180; y++)
        for (int x = 0; x < 320; x++)
            p.set(x, y, soil(x, y));
    // the street: a pale kerb, dark road with lane dashes
    p.rect(0, STREET, 319, STREET + 3, ramp(GREY, 4));
    p.hline(0, 319, STREET, ramp(GREY, 11));
    for (int x = 60; x < 320; x += 14)
        p.hline(x, x + 6, STREET + 2, ramp(GREY, 8));
    // an embankment from the bastion down to the street
    std::vector<float> slope{WALL_RIGHT - 1.0f, 24.0f, 78.0f, 60.0f, 118.0f, 131.0f,
                             WALL_RIGHT - 1.0f, 131.0f};
    p.polygon(slope, ramp(ROCK, 2));
    // terraced concrete: a lit lip on every terrace, panel seams between
    for (int y = 24; y < STREET; y++)
        for (int x = WALL_RIGHT; x < 120; x++)
            if (p.get(x, y) == ramp(ROCK, 2)) {
                bool edge = !p.get(x, y - 1) || !p.get(x + 1, y - 1);
                bool lip = (y - 24) % 12 == 0;
                bool seam = (x + (y / 12) * 5) % 14 == 0;
                uint8_t c = rampDither(ROCK + 1, 3, 0.55f - (y - 24) / 220.0f, x, y);
                if (seam) c = ramp(ROCK, 1);
                if (lip) c = ramp(ROCK, 4);
                if (edge) c = ramp(ROCK, 5);
                p.set(x, y, c);
            }
    for (int y = 36; y < STREET; y += 24)
        p.set(WALL_RIGHT + 4 + (y - 36) / 3, y + 3, ramp(WINDOW, 1));
    // the bastion: stacked armour blocks, lit from the left
    for (int y = 0; y < 180; y++)
        for (int x = 0; x < WALL_RIGHT; x++) {
            int row = y / 10, col = (x + (row % 2) * 8) / 16;
            bool seam = y % 10 == 9 || (x + (row % 2) * 8) % 16 == 15;
            uint8_t c =
                seam ? ramp(ROCK, 0)
                     : rampDither(ROCK + 2, 4, 0.75f - x / 90.0f - ((row + col) % 3) * 0.08f, x, y);
            if (!seam && (y % 10 == 0)) c = ramp(ROCK, 6);
            p.set(x, y, c);
        }
    for (int y = 0; y < 180; y++)
        p.set(WALL_RIGHT - 1, y, ramp(ROCK, 1));
    p.rect(0, 0, WALL_RIGHT - 1, 1, ramp(GREY, 10)); // the emplacement's lit rim
    // warning stripes and a lamp on the bastion's face
    for (int x = 0; x < WALL_RIGHT - 2; x++)
        if ((x / 3) % 2 == 0) p.set(x, 3, ramp(GOLDS, 2));
    p.set(44, 6, ramp(WINDOW, 0));
    p.set(44, 7, ramp(WINDOW, 2));
    // street lamps between the buildings
    for (int lx : {140, 243}) {
        p.line(lx, STREET - 1, lx, STREET - 13, ramp(STEEL, 4));
        p.hline(lx, lx + 3, STREET - 13, ramp(STEEL, 5));
        p.set(lx + 3, STREET - 12, ramp(WINDOW, 0));
        p.set(lx + 4, STREET - 12, ramp(WINDOW, 1));
    }
    carveTunnel(g);
    return g;
}

} // namespace

Picture storey() {
    Picture p(40, 20);
    p.rect(0, 0, 39, 19, ramp(STEEL, 4));
    windowBand(p, 3, 15, 57);
    frameColumns(p, 0, 19);
    p.rect(0, 17, 39, 19, ramp(STEEL, 2)); // floor slab
    p.hline(0, 39, 17, ramp(STEEL, 6));
    p.hline(2, 37, 2, ramp(STEEL, 3));
    return p;
}

Picture topStorey() {
    Picture p(40, 20);
    p.rect(0, 8, 39, 19, ramp(STEEL, 4));
    windowBand(p, 10, 16, 59);
    frameColumns(p, 8, 19);
    p.rect(0, 17, 39, 19, ramp(STEEL, 2));
    p.hline(0, 39, 17, ramp(STEEL, 6));
    // stepped roof with a glass cupola and a beacon mast
    p.rect(2, 6, 37, 7, ramp(STEEL, 6));
    p.hline(2, 37, 6, ramp(STEEL, 7));
    p.ellipse(14.0f, 6.0f, 6.0f, 4.0f, ramp(GLASS, 9));
    p.ellipse(13.0f, 5.0f, 2.0f, 1.5f, ramp(GLASS, 14));
    p.rect(2, 6, 37, 7, ramp(STEEL, 6));
    p.line(30, 5, 30, 1, ramp(STEEL, 5));
    p.set(30, 0, HOT);
    p.set(29, 1, ramp(STEEL, 6));
    p.set(31, 1, ramp(STEEL, 6));
    p.set(5, 5, ramp(WINDOW, 4));
    return p;
}

Picture brokenTop() {
    // The storey below survives, torn off at a jagged line, burnt inside.
    Picture p(40, 20);
    Rng rng(58);
    std::array<int, 40> top{};
    for (int x = 0; x < 40; x++) {
        float base = 9.0f + 4.0f * maths::sin(x * 0.55f) + rng.below(3);
        if (x < 2 || x > 37) base -= 5; // the corner columns stand higher
        top[x] = std::max(2, static_cast<int>(base));
    }
    for (int x = 0; x < 40; x++)
        for (int y = top[x]; y < 20; y++) {
            uint8_t c = y > 16
                            ? ramp(STEEL, 2)
                            : (y == 17 ? ramp(STEEL, 6)
                                       : rampDither(EARTH, 4, 0.3f + (y - top[x]) * 0.04f, x, y));
            if (y == top[x]) c = ramp(SMOKE, 3);
            p.set(x, y, c);
        }
    frameColumns(p, 20, 19);
    for (int y = top[0]; y < 20; y++) {
        p.set(0, y, ramp(STEEL, 7));
        p.set(1, y, ramp(STEEL, 5));
    }
    for (int y = top[39]; y < 20; y++) {
        p.set(38, y, ramp(STEEL, 3));
        p.set(39, y, ramp(STEEL, 1));
    }
    // bent girders and embers
    p.line(6, 9, 12, 4, ramp(STEEL, 5));
    p.line(26, 11, 33, 6, ramp(STEEL, 5));
    p.line(20, 14, 21, 9, ramp(STEEL, 3));
    p.set(15, 13, ramp(FIRE, 4));
    p.set(24, 15, ramp(FIRE, 6));
    p.set(31, 13, ramp(FIRE, 5));
    p.rect(0, 17, 39, 19, ramp(STEEL, 2));
    p.hline(0, 39, 17, ramp(STEEL, 6));
    return p;
}

Picture ground() {
    return buildGround().colour;
}

Frames brokenSegments() {
    GroundLayers g = buildGround();
    Frames out;
    for (int i = 0; i < 11; i++) {
        int h = i == 10 ? 10 : 40;
        Picture seg = g.colour.crop(SEG_X[i], SEG_Y[i], 40, h);
        Picture mask = g.passage.crop(SEG_X[i], SEG_Y[i], 40, h);
        Rng rng(300 + i);
        // the passage filled with fallen chunks, each lit from the top left
        for (int y = 0; y < h; y++)
            for (int x = 0; x < 40; x++) {
                uint8_t m = mask.get(x, y);
                if (m == 1)
                    seg.set(x, y, ramp(EARTH, 1));
                else if (m == 2 && rng.below(3) == 0)
                    seg.set(x, y, ramp(EARTH, 3));
            }
        for (int k = 0; k < 70; k++) {
            int x = rng.below(40), y = rng.below(h);
            if (mask.get(x, y) != 1) continue;
            float r = 1.2f + rng.unit() * 2.0f;
            uint8_t body = rng.below(5) == 0 ? ramp(STEEL, 3) : ramp(EARTH, 6 + rng.below(5));
            seg.disc(x + 0.5f, y + 0.5f, r, ramp(EARTH, 2));
            seg.disc(x, y, r - 0.5f, body);
            seg.set(x - 1, y - 1, ramp(EARTH, 13));
        }
        for (int y = 0; y < h; y++) // keep the rubble inside the passage
            for (int x = 0; x < 40; x++)
                if (!mask.get(x, y)) seg.set(x, y, g.colour.get(SEG_X[i] + x, SEG_Y[i] + y));
        // cracks spreading from the collapse
        for (int c = 0; c < 4; c++) {
            int x = 8 + rng.below(24), y = h / 2;
            for (int s = 0; s < h; s++) {
                seg.set(x, y, ramp(EARTH, 0));
                x += rng.below(3) - 1;
                y += (c % 2 ? 1 : -1) * (rng.below(3) == 0 ? 0 : 1);
            }
        }
        if (i == 10) {
            // the emplacement is blasted: a scorched, cracked crater
            seg.ellipse(22.0f, 1.0f, 14.0f, 6.0f, ramp(SMOKE, 0));
            seg.ellipse(22.0f, 0.5f, 9.0f, 3.5f, ramp(EARTH, 0));
            seg.set(14, 3, ramp(FIRE, 5));
            seg.set(28, 2, ramp(FIRE, 6));
        }
        out.push_back(seg);
    }
    return out;
}

Picture barrel() {
    // Points right; the pivot (0, 3) sits inside the turret, shells leave 37 pixels out.
    Picture p(38, 7);
    p.rect(0, 1, 31, 5, ramp(GREY, 7));
    p.hline(0, 31, 1, ramp(GREY, 12));
    p.hline(0, 31, 2, ramp(GREY, 10));
    p.hline(0, 31, 5, ramp(GREY, 3));
    for (int x = 6; x < 30; x += 6)
        p.line(x, 1, x, 5, ramp(GREY, 5)); // cooling rings
    p.rect(31, 0, 37, 6, ramp(GREY, 6));   // muzzle brake
    p.hline(31, 37, 0, ramp(GREY, 12));
    p.hline(31, 37, 6, ramp(GREY, 2));
    p.rect(33, 2, 34, 4, ramp(GREY, 2));
    p.set(37, 3, ramp(GREY, 1));
    return p;
}

Picture cannonBody() {
    // 40 wide so that its mirror, drawn at (614 - 14, y), puts the pivot at 614 as well.
    Picture p(40, 20);
    p.polygon({0.0f, 20.0f, 3.0f, 13.0f, 39.0f, 13.0f, 40.0f, 20.0f}, ramp(GREY, 5));
    p.hline(3, 39, 13, ramp(GREY, 11));
    p.hline(0, 39, 19, ramp(GREY, 2));
    for (int x = 6; x < 38; x += 8)
        p.set(x, 16, ramp(GREY, 9)); // rivets
    p.ellipse(25.0f, 14.0f, 10.0f, 10.0f, ramp(GREY, 6));
    p.ellipse(23.5f, 12.0f, 7.0f, 7.0f, ramp(GREY, 8));
    p.ellipse(22.0f, 10.0f, 3.0f, 2.5f, ramp(GREY, 12));
    p.rect(15, 14, 35, 15, ramp(GREY, 4));
    p.hline(3, 39, 13, ramp(GREY, 11));
    // a sensor and a light on the turret
    p.set(29, 8, ramp(PLASMA, 3));
    p.set(30, 8, ramp(PLASMA, 6));
    p.rect(4, 9, 9, 12, ramp(GREY, 4));
    p.hline(4, 9, 9, ramp(GREY, 10));
    p.set(6, 10, HOT);
    return p;
}
