// Builds ZRNKDAT2.DAT. Usage: zarnok_datbuild OUTPUT
// Every picture, the palette and the fonts are drawn here from code and the font files;
// the sounds and the music come from audio.cpp. The output is the same byte for byte on
// every run, so a change to a colour or a note shows up as a reviewable diff of sources.
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "art.h"
#include "audio.h"
#include "datwriter.h"
#include "fonts.h"
#include "palette.h"
#include "password.h"

namespace {

std::vector<DatObject> objects;

std::string objName(const char* base, int i) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s_%02d", base, i);
    return buf;
}

void addPicture(const std::string& name, const Picture& p) {
    objects.push_back(bitmapObject(name, p.w, p.h, p.px));
}

void addRun(const char* base, const Frames& frames) {
    for (size_t i = 0; i < frames.size(); i++)
        addPicture(objName(base, static_cast<int>(i)), frames[i]);
}

void addFonts(const char* base, const FontLayers& f) {
    objects.push_back(fontObject(objName(base, 0), 32, f.held));
    objects.push_back(fontObject(objName(base, 1), 32, f.back));
    objects.push_back(fontObject(objName(base, 2), 32, f.front));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 2;
    }
    if (install_allegro(SYSTEM_NONE, &errno, nullptr) != 0) return 1;
    set_color_depth(8);

    addPicture("BADGE_ALLEGRO", badgeAllegro());                    // 0
    addPicture("BADGE_AUTHOR", badgeAuthor());                      // 1
    addPicture("BADGE_DUMB", badgeDumb());                          // 2
    addRun("EXPLOSION", explosion());                               // 3..18
    addFonts("FONT_LARGE", largeFont());                            // 19..21
    addRun("DEBRIS_BIG", debris(DebrisSet::BigSaucer));             // 22..37
    addRun("SAUCER_BIG", saucerBig());                              // 38..45
    addRun("BOMB", bomb());                                         // 46..54
    addPicture("FLAG_ENGLISH", flagEnglish());                      // 55
    addPicture("TITLE_ENGLISH", titleEnglish());                    // 56
    addPicture("STOREY", storey());                                 // 57
    addPicture("BROKEN_TOP", brokenTop());                          // 58
    addPicture("TOP_STOREY", topStorey());                          // 59
    addRun("DEBRIS_BUILDING", debris(DebrisSet::Building));         // 60..75
    addRun("MUZZLE_FLASH", muzzleFlash());                          // 76..87
    addPicture("POINTER", crosshair());                             // 88
    addRun("TRAIL_RARE", trailRare());                              // 89..96
    objects.push_back(paletteObject("GFX_GAMEPAL", gamePalette())); // 97
    addPicture("FLAG_GERMAN", flagGerman());                        // 98
    addPicture("TITLE_GERMAN", titleGerman());                      // 99
    addPicture("GROUND", ground());                                 // 100
    addPicture("BARREL", barrel());                                 // 101
    addRun("DEBRIS_CANNON", debris(DebrisSet::Cannon));             // 102..117
    addPicture("CANNON_BODY", cannonBody());                        // 118
    addRun("DRILL_BOMB", drillBomb());                              // 119..128
    addPicture("GAME_BACKGROUND", gameBackground());                // 129
    addRun("DEBRIS_MEDIUM", debris(DebrisSet::MediumSaucer));       // 130..145
    addRun("SAUCER_MEDIUM", saucerMedium());                        // 146..156
    addRun("DEBRIS_TUNNEL", debris(DebrisSet::Tunnel));             // 157..160
    addRun("SHELL", shell());                                       // 161..168
    addRun("HIT_FLASH", hitFlash());                                // 169..178
    addFonts("FONT_MEDIUM", mediumFont());                          // 179..181
    addRun("DEBRIS_SMALL", debris(DebrisSet::SmallSaucer));         // 182..197
    addRun("SAUCER_SMALL", saucerSmall());                          // 198..209
    addRun("TRAIL", trailFrequent());                               // 210..217
    addFonts("FONT_SMALL", smallFont());                            // 218..220
    addPicture("MENU_BACKGROUND", menuBackground());                // 221
    addPicture("SCREEN_BACKGROUND", screenBackground());            // 222
    addRun("BROKEN_SEGMENT", brokenSegments());                     // 223..233
    objects.push_back(rawObject("MUSIC", DAT_ID('I', 'T', ' ', ' '), buildMusicModule())); // 234
    const char* effectNames[7] = {"SND_BIG_EXPLOSION",    "SND_DEMOLITION", "SND_FIRE",
                                  "SND_MEDIUM_EXPLOSION", "SND_WAVE_START", "SND_HIT",
                                  "SND_SMALL_EXPLOSION"};
    for (int i = 0; i < 7; i++) {
        Effect e = synthEffect(235 + i);
        objects.push_back(sampleObject(effectNames[i], e.freq, e.pcm)); // 235..241
    }

    if (objects.size() != 242) {
        std::fprintf(stderr, "internal error: %zu objects\n", objects.size());
        return 1;
    }
    if (!writeDatafile(argv[1], DATAFILE_PASSWORD, objects)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
