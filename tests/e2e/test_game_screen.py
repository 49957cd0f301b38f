"""A game as a player sees it: English, start a game, wait for the first saucer, fire with both
buttons, press F12, convert "shot.raw" with shot2png and look at what it shows: the sky and the
city from the datafile, the display's texts in their places, a saucer or a shell, the
crosshair; the PNG's colours are those of the screen.

Expected pixels come from the datafile itself (zarnok_datdump)."""
import os
import subprocess
import sys
import time

from harness import Checks, Game, HarnessError, build_dir_from_argv
from indexed_png import read_indexed_png
from journey import Datafile, enter_menu, leave_after_game, request_dump, wait_capture

build = os.path.abspath(build_dir_from_argv())
check = Checks()

OBJ_TITLE_ENGLISH, OBJ_STOREY, OBJ_TOP_STOREY, OBJ_POINTER = 56, 57, 59, 88
OBJ_GROUND, OBJ_BACKDROP = 100, 129
SAUCER_FRAMES = list(range(198, 210)) + list(range(146, 157)) + list(range(38, 46))
SHELL_FRAMES = list(range(161, 169))
START_FLOORS = [4, 6, 6, 4]  # difficulty 1, the menu's first setting
BUILDING_X = [183, 263, 337, 417]
W, H = 640, 480


DATA = Datafile(build, [OBJ_TITLE_ENGLISH, OBJ_STOREY, OBJ_TOP_STOREY, OBJ_POINTER, OBJ_GROUND,
                       OBJ_BACKDROP] + SAUCER_FRAMES + SHELL_FRAMES)
PICS = DATA.bitmaps
rgb = DATA.rgb


def near(a, b):
    return all(abs(x - y) <= 3 for x, y in zip(a, b))


def picture_at(shot, obj, x0, y0, tolerance=0):
    """Whether the opaque pixels of datafile picture obj are in the shot at (x0, y0); up to
    `tolerance` of them may be covered by something else."""
    w, h, rows = PICS[obj]
    misses = 0
    for y in range(h):
        for x in range(w):
            c = rows[y][x]
            if c and not (0 <= x0 + x < W and 0 <= y0 + y < H and shot[(y0 + y) * W + x0 + x] == c):
                misses += 1
                if misses > tolerance:
                    return False
    return True


def find_picture(shot, obj, region):
    """Top-left corners in region (x1, y1, x2, y2) where picture obj shows whole."""
    w, h, rows = PICS[obj]
    # anchor on the picture's first opaque pixel
    ax, ay = next((x, y) for y in range(h) for x in range(w) if rows[y][x])
    c = rows[ay][ax]
    x1, y1, x2, y2 = region
    found = []
    for y in range(y1 + ay, y2 - h + ay + 2):
        row = shot[y * W:(y + 1) * W]
        x = row.find(bytes([c]), x1 + ax)
        while 0 <= x <= x2 - w + ax + 1:
            if picture_at(shot, obj, x - ax, y - ay):
                found.append((x - ax, y - ay))
            x = row.find(bytes([c]), x + 1)
    return found


def pictures_in_sky(shot, frames):
    return [(f, p) for f in frames for p in find_picture(shot, f, (0, 45, W - 1, 290))]


def take_shot(g, timeout):
    """The frame F12 dumps to shot.raw, read whole (journey.request_dump), or None when the game
    dumps none within timeout: F12 works only in a game."""
    try:
        return request_dump(g, timeout=timeout).data
    except HarnessError:
        if not g.running():
            raise
        return None


def title_shown(img):
    w, h, rows = PICS[OBJ_TITLE_ENGLISH]
    x0 = 320 - w // 2
    return all(rows[y][x] == 0 or near(img.pixel(x0 + x, y), rgb(rows[y][x]))
               for y in range(0, h, 3) for x in range(0, w, 3))


with Game(build, windowed=True, sound=False) as g:
    # English with the key 2, pressed once, when the language screen is up (a 2 pressed again
    # in the menu changes the difficulty).
    enter_menu(g)
    try:
        wait_capture(g, title_shown, "the English menu", timeout=20)
    except HarnessError as e:
        check(False, str(e))
    g.key("1")
    g.move(320, 150)

    # F12 works only in a game: the first shot.raw says the game is running.
    shot = take_shot(g, 20)
    if not check(shot is not None, "no shot.raw after F12 in the game"):
        sys.exit(1)
    start_shot = shot
    check(len(shot) == W * H, "shot.raw holds %d bytes" % len(shot))

    # The first saucer comes about four seconds after the start.
    saucers = []
    deadline = time.time() + 25
    while not saucers and time.time() < deadline:
        shot = take_shot(g, 5)
        saucers = pictures_in_sky(shot, SAUCER_FRAMES) if shot else []
    check(saucers, "no saucer seen in the sky within 25 s")

    # Both buttons: a shell leaves each cannon; the dump a moment later shows shells.
    g.move(320, 120)
    g._x("xdotool", "mousedown", "1", "mousedown", "3", "sleep", "0.2", "mouseup", "1",
         "mouseup", "3")
    shot = take_shot(g, 5)
    if not check(shot is not None, "no shot.raw after firing"):
        sys.exit(1)
    capture = g.capture()
    shells = pictures_in_sky(shot, SHELL_FRAMES)
    saucers = pictures_in_sky(shot, SAUCER_FRAMES)
    check(shells or saucers, "neither a shell nor a saucer in the dump after firing")
    check(len(shells) >= 2, "shells from both cannons: %d found" % len(shells))

    # Convert it as a player would.
    png = os.path.join(g.workdir, "shot.png")
    r = subprocess.run([os.path.join(build, "tools", "shot2png", "shot2png"), "shot.raw",
                        "ZRNKDAT2.DAT", "shot.png"], cwd=g.workdir, stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE, timeout=30)
    check(r.returncode == 0, "shot2png failed: %s" % r.stderr.decode(errors="replace"))
    w, h, palette, rows = read_indexed_png(png)
    picture = b"".join(rows)
    check((w, h) == (W, H) and picture == shot, "the PNG holds other pixels than shot.raw")
    check(palette == [rgb(i) for i in range(256)], "the PNG's palette is not the game's")

    # What it shows. The sky: the backdrop wherever nothing moves (sampled on a grid away
    # from the display, the cannons and the crosshair).
    bw, bh, backdrop = PICS[OBJ_BACKDROP]
    pointer_x, pointer_y = 320, 120
    sky = [(x, y) for y in range(50, 250, 10) for x in range(60, 580, 10)
           if abs(x - pointer_x) > 25 or abs(y - pointer_y) > 25]
    same = sum(picture[y * W + x] == backdrop[y][x] for x, y in sky)
    check(same > 0.9 * len(sky), "sky: %d of %d sample points show the backdrop" % (same, len(sky)))

    # The city: the ground, its left half as drawn and its right half mirrored, checked
    # between the cannons and the outer buildings; then every storey.
    gw, gh, ground = PICS[OBJ_GROUND]
    ground_points = [(x, y) for y in range(300, 300 + gh, 2) for x in range(60, 176, 2)]
    left_ok = sum(picture[y * W + x] == ground[y - 300][x] or ground[y - 300][x] == 0
                  for x, y in ground_points)
    right_ok = sum(picture[y * W + 639 - x] == ground[y - 300][x] or ground[y - 300][x] == 0
                   for x, y in ground_points)
    check(left_ok > 0.98 * len(ground_points), "left half of the ground not in place")
    check(right_ok > 0.98 * len(ground_points), "right half of the ground not mirrored")
    # The storeys as the game started: later the paced game runs on while the harness looks for
    # a saucer, longer on a busy machine, and its bombs fall. Most, not all, must be intact, as
    # a bomb may already have fallen.
    storeys = [(b, i) for b, floors in enumerate(START_FLOORS) for i in range(floors)]
    intact = sum(picture_at(start_shot, OBJ_TOP_STOREY if i == START_FLOORS[b] - 1 else OBJ_STOREY,
                            BUILDING_X[b], 411 - i * 20, tolerance=10) for b, i in storeys)
    check(intact >= len(storeys) - 3, "only %d of %d storeys in place" % (intact, len(storeys)))

    # The display: each text in its place and colours (front colour over back colour 31).
    def inked(box, colour):
        x1, y1, x2, y2 = box
        return sum(picture[y * W + x] == colour for y in range(y1, y2 + 1)
                   for x in range(x1, x2 + 1))

    for name, box, colour in (("smalls left", (10, 0, 200, 14), 33),
                              ("mediums left", (10, 15, 200, 29), 86),
                              ("bigs left", (10, 30, 200, 44), 122),
                              ("hit ratio", (240, 0, 400, 14), 15),
                              ("wave", (220, 20, 420, 44), 15),
                              ("score label", (500, 0, 629, 14), 71),
                              ("score", (500, 20, 629, 44), 71)):
        check(inked(box, colour) > 10 and inked(box, 31) > 10,
              "%s: no text of colour %d over 31 in %r" % (name, colour, box))
    check(inked((630, 0, 639, 44), 71) == 0, "score text beyond x 630")

    # The crosshair is part of the dump, at the pointer with its focus (20, 20).
    check(picture_at(picture, OBJ_POINTER, pointer_x - 20, pointer_y - 20, tolerance=40),
          "crosshair not in the dump at the pointer")

    # The screen shows the same picture: the city band, which nothing crossed, matches the
    # capture through the palette.
    samples = [(x, y) for y in range(330, 480, 3) for x in range(0, W, 3)]
    diffs = sum(not near(capture.pixel(x, y), rgb(picture[y * W + x])) for x, y in samples)
    check(diffs <= len(samples) // 50,
          "%d of %d city pixels differ between the screen and the PNG" % (diffs, len(samples)))
    capture.save(os.path.join(g.workdir, "capture.png"))
    if os.environ.get("ZARNOK_E2E_KEEP"):
        print("pictures in", g.workdir)

    g.key("Escape")
    status = leave_after_game(g)
    check(status == 0, "exit status %r" % status)

check.finish()
