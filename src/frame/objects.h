#pragma once
// Index map of the game datafile ZRNKDAT2.DAT. The game addresses objects only by these
// numbers (and the palette by its name), so the builder in data/ must keep this order.

constexpr int OBJ_BADGE_ALLEGRO = 0;
constexpr int OBJ_BADGE_AUTHOR = 1;
constexpr int OBJ_BADGE_DUMB = 2;
constexpr int OBJ_EXPLOSION = 3; // 16 frames; the building hit uses the last 9
constexpr int OBJ_EXPLOSION_COUNT = 16;
constexpr int OBJ_BUILDING_HIT = 10;
constexpr int OBJ_BUILDING_HIT_COUNT = 9;
constexpr int OBJ_FONT_LARGE = 19;
constexpr int OBJ_FONT_LARGE_BACK = 20;
constexpr int OBJ_FONT_LARGE_FRONT = 21;
constexpr int OBJ_DEBRIS_BIG = 22; // 4 kinds x 4 frames
constexpr int OBJ_SAUCER_BIG = 38;
constexpr int OBJ_SAUCER_BIG_COUNT = 8;
constexpr int OBJ_BOMB = 46;
constexpr int OBJ_BOMB_COUNT = 9;
constexpr int OBJ_FLAG_ENGLISH = 55;
constexpr int OBJ_TITLE_ENGLISH = 56;
constexpr int OBJ_STOREY = 57;
constexpr int OBJ_BROKEN_TOP = 58;
constexpr int OBJ_TOP_STOREY = 59;
constexpr int OBJ_DEBRIS_BUILDING = 60; // 4 kinds x 4 frames
constexpr int OBJ_MUZZLE_FLASH = 76;
constexpr int OBJ_MUZZLE_FLASH_COUNT = 12;
constexpr int OBJ_POINTER = 88;
constexpr int OBJ_TRAIL_RARE = 89;
constexpr int OBJ_TRAIL_RARE_COUNT = 8;
constexpr int OBJ_UNUSED_SLOT = 97; // not used by index; the palette may stand here
constexpr int OBJ_FLAG_GERMAN = 98;
constexpr int OBJ_TITLE_GERMAN = 99;
constexpr int OBJ_GROUND = 100;
constexpr int OBJ_BARREL = 101;
constexpr int OBJ_DEBRIS_CANNON = 102; // 4 kinds x 4 frames
constexpr int OBJ_CANNON_BODY = 118;
constexpr int OBJ_DRILL_BOMB = 119;
constexpr int OBJ_DRILL_BOMB_COUNT = 10;
constexpr int OBJ_GAME_BACKGROUND = 129;
constexpr int OBJ_DEBRIS_MEDIUM = 130; // 4 kinds x 4 frames
constexpr int OBJ_SAUCER_MEDIUM = 146;
constexpr int OBJ_SAUCER_MEDIUM_COUNT = 11;
constexpr int OBJ_DEBRIS_TUNNEL = 157;
constexpr int OBJ_SHELL = 161;
constexpr int OBJ_SHELL_COUNT = 8;
constexpr int OBJ_HIT_FLASH = 169;
constexpr int OBJ_HIT_FLASH_COUNT = 10;
constexpr int OBJ_FONT_MEDIUM = 179;
constexpr int OBJ_FONT_MEDIUM_BACK = 180;
constexpr int OBJ_FONT_MEDIUM_FRONT = 181;
constexpr int OBJ_DEBRIS_SMALL = 182; // 4 kinds x 4 frames
constexpr int OBJ_SAUCER_SMALL = 198;
constexpr int OBJ_SAUCER_SMALL_COUNT = 12;
constexpr int OBJ_TRAIL = 210;
constexpr int OBJ_TRAIL_COUNT = 8;
constexpr int OBJ_FONT_SMALL = 218;
constexpr int OBJ_FONT_SMALL_BACK = 219;
constexpr int OBJ_FONT_SMALL_FRONT = 220;
constexpr int OBJ_MENU_BACKGROUND = 221;
constexpr int OBJ_SCREEN_BACKGROUND = 222;
constexpr int OBJ_BROKEN_SEGMENT = 223; // 11 pictures, segment 0..10
constexpr int OBJ_MUSIC = 234;
constexpr int OBJ_SAMPLE_BIG_EXPLOSION = 235;
constexpr int OBJ_SAMPLE_DEMOLITION = 236;
constexpr int OBJ_SAMPLE_FIRE = 237;
constexpr int OBJ_SAMPLE_MEDIUM_EXPLOSION = 238;
constexpr int OBJ_SAMPLE_WAVE_START = 239;
constexpr int OBJ_SAMPLE_HIT = 240;
constexpr int OBJ_SAMPLE_SMALL_EXPLOSION = 241;
constexpr int OBJ_COUNT = 242;

inline constexpr char PALETTE_NAME[] = "GFX_GAMEPAL";
inline constexpr char DATAFILE_NAME[] = "ZRNKDAT2.DAT";

// The bitmap of datafile object `index` (a frame number).
#define FRAME_BITMAP(index) (static_cast<BITMAP*>(gameData[(index)].dat))
