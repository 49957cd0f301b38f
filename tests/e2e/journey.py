"""What the player journeys share: the datafile's palette and pictures, the game's texts drawn
as the game draws them (to read words and numbers out of a frame), F12 frame dumps, and a
simple automatic player that aims at what it sees in those dumps.

Everything here waits for conditions with timeouts; nothing relies on a fixed pause."""
import collections
import math
import os
import subprocess
import time

from harness import HarnessError, Image

W, H = 640, 480
SHOT = "shot.raw"

# Font objects of the datafile: (front, back).
LARGE = (21, 20)
MEDIUM = (181, 180)
SMALL = (220, 219)
BUILTIN = (-1, -1)

# Datafile objects by role.
BACKDROP = 129
SAUCER_FRAMES = list(range(38, 46)) + list(range(146, 157)) + list(range(198, 210))
BOMB_FRAMES = list(range(46, 55))
DRILL_FRAMES = list(range(119, 129))
OTHER_MOVING = (list(range(3, 19)) + list(range(22, 38)) + list(range(60, 97))
                + list(range(102, 118)) + list(range(130, 146)) + list(range(157, 179))
                + list(range(182, 198)) + list(range(210, 218)))
CITY = [57, 58, 59, 88, 100, 101, 118] + list(range(223, 234))
STAR_COLOURS = set(range(16, 26))
# Colours of texts and bars that the game screen draws over the sky.
HUD_COLOURS = {15, 16, 22, 25, 31, 32, 33, 71, 86, 96, 122, 135}
STANDARD = sorted(set(SAUCER_FRAMES + BOMB_FRAMES + DRILL_FRAMES + OTHER_MOVING + CITY
                      + [BACKDROP]))
HUD_BOTTOM = 45
PIVOTS = {1: (25, 295), 3: (614, 295)}  # X button -> cannon pivot
SHELL_SPEED = 250.0  # pixels per second: 10 per tick at 25 ticks per second
MUZZLE = 37


def tool(build, name):
    return os.path.join(build, "tests", "e2e", name)


class Datafile:
    """The game palette and chosen pictures, read with zarnok_datdump."""

    def __init__(self, build, objects=()):
        objects = sorted(set(objects) | set(STANDARD))
        out = subprocess.run([tool(build, "zarnok_datdump"), os.path.join(build, "ZRNKDAT2.DAT")]
                             + [str(o) for o in objects], stdout=subprocess.PIPE, check=True,
                             timeout=120).stdout.decode()
        lines = out.splitlines()
        self.palette = [tuple(int(v) for v in lines[1 + i].split()) for i in range(256)]
        self.bitmaps = {}
        pos = 257
        while pos < len(lines):
            _, index, w, h = lines[pos].split()
            w, h = int(w), int(h)
            rows = [[int(v) for v in lines[pos + 1 + y].split()] for y in range(h)]
            self.bitmaps[int(index)] = (w, h, rows)
            pos += 1 + h

    def rgb(self, index):
        return tuple((c << 2) | (c >> 4) for c in self.palette[index])

    def colours(self, objects):
        found = set()
        for o in objects:
            for row in self.bitmaps[o][2]:
                found.update(row)
        found.discard(0)
        return found


class Dump:
    """One F12 frame dump: 640x480 palette indices."""

    def __init__(self, data, when, requested=None, frame=None):
        self.data = data
        self.when = when  # when it had been read
        self.requested = when if requested is None else requested  # when F12 went down
        # When the game wrote it (the file's own time stamp): the moment the picture shows,
        # closer than the time it was read, which a busy machine delays.
        self.frame = when if frame is None else frame

    def at(self, x, y):
        return self.data[y * W + x]

    def count(self, colours, box):
        x1, y1, x2, y2 = box
        colours = set(colours)
        return sum(1 for y in range(y1, y2 + 1) for x in range(x1, x2 + 1)
                   if self.data[y * W + x] in colours)

    def image(self, datafile):
        return indexed_image(self.data, datafile)


def indexed_image(indices, datafile):
    """The 640x480 picture of a frame of palette indices in the datafile's colours."""
    pal = [datafile.rgb(i) for i in range(256)]
    rgb = bytearray(len(indices) * 3)
    for c in range(3):
        rgb[c::3] = bytes(indices).translate(bytes(p[c] for p in pal))
    return Image(W, H, rgb)


def type_text(g, text):
    """Types letters and spaces, one key at a time, each held until the game has looked at it
    and at its release (Game.key)."""
    g.key(*("space" if ch == " " else ch for ch in text))


def xinput(g):
    """The XTest connection to a game's X server, made once per Game."""
    return g.xinput()


# Long enough for a logic tick (every 40 ms) to see a key or button down.
HOLD = 0.07


def request_dump(g, timeout=30):
    """Presses F12 in the game and returns the frame it dumps to shot.raw. The key stays down
    until the dump is there, so that the game sees it however late its next tick comes, and it
    is pressed once: the recording of the game shows one run of F12 ticks per dump."""
    path = g.path(SHOT)
    try:
        os.remove(path)
    except FileNotFoundError:
        pass
    xi = xinput(g)
    requested = time.time()
    deadline = requested + timeout
    xi.key("F12", True)
    try:
        while True:
            try:
                before = os.stat(path).st_mtime_ns
                if os.path.getsize(path) == W * H:
                    break
            except FileNotFoundError:
                pass
            if time.time() > deadline or not g.running():
                raise HarnessError("no frame dump within %ss of F12%s" % (timeout, g._exit_note()))
            time.sleep(0.02)
    finally:
        xi.key("F12", False)
    # Frames drawn before the game saw the release write the dump again; read a whole one.
    while True:
        with open(path, "rb") as f:
            blob = f.read()
        after = os.stat(path).st_mtime_ns
        if len(blob) == W * H and after == before:
            return Dump(blob, time.time(), requested, before / 1e9)
        before = after
        if time.time() > deadline + 5:
            raise HarnessError("the frame dump kept changing%s" % g._exit_note())
        time.sleep(0.02)


def wait_dump(g, predicate, what, timeout=30):
    """Dumps frames until predicate(dump) holds; returns that dump."""
    deadline = time.time() + timeout
    while True:
        d = request_dump(g)
        if predicate(d):
            return d
        if time.time() > deadline:
            raise HarnessError("%s: not seen in a frame dump within %ss" % (what, timeout))


def wait_capture(g, predicate, what, timeout=30):
    deadline = time.time() + timeout
    while True:
        img = g.capture()
        if predicate(img):
            return img
        if time.time() > deadline:
            raise HarnessError("%s: not seen on screen within %ss" % (what, timeout))
        time.sleep(0.1)


class Texts:
    """The game's texts drawn by zarnok_textdump exactly as the game draws them."""

    def __init__(self, build):
        self.proc = subprocess.Popen([tool(build, "zarnok_textdump"),
                                      os.path.join(build, "ZRNKDAT2.DAT")],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.cache = {}

    def close(self):
        if self.proc.poll() is None:
            self.proc.stdin.close()
            self.proc.wait(10)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def render(self, fonts, colours, align, x, y, text):
        """(advance width, {(x, y): colour}) of text drawn back layer first, then front."""
        key = (fonts, colours, align, x, y, text)
        if key not in self.cache:
            front, back = fonts
            fcol, bcol = colours
            self.proc.stdin.write(("%d %d %d %d %s %d %d %s\n" % (front, back, fcol, bcol, align,
                                                                   x, y, text)).encode())
            self.proc.stdin.flush()
            fields = self.proc.stdout.readline().decode().split()
            if not fields or fields[0] == "error":
                raise HarnessError("textdump refused %r" % (key,))
            pixels = {}
            for f in fields[1:]:
                px, py, c = (int(v) for v in f.split(","))
                pixels[(px, py)] = c
            self.cache[key] = (int(fields[0]), pixels)
        return self.cache[key]

    def match(self, where, fonts, colours, align, x, y, text):
        """Share of the text's pixels that the picture shows in the right palette index.
        where is a Dump, or a (capture, datafile) pair for screen captures."""
        _, pixels = self.render(fonts, colours, align, x, y, text)
        if not pixels:
            return 0.0
        if isinstance(where, Dump):
            hits = sum(1 for (px, py), c in pixels.items() if where.at(px, py) == c)
        else:
            img, data = where
            hits = sum(1 for (px, py), c in pixels.items()
                       if all(abs(a - b) <= 3 for a, b in zip(img.pixel(px, py), data.rgb(c))))
        return hits / len(pixels)

    def shown(self, where, *args, share=0.97):
        return self.match(where, *args) >= share

    def read_number(self, dump, fonts, colours, right, y):
        """Reads a right-aligned number (as the heads-up score) out of a dump: digit by digit
        from the right, each the digit whose front-layer pixels all show in the front colour
        (the largest such digit, so that a 3 is not taken for part of an 8)."""
        front_colour = colours[0]
        glyphs = {}
        for d in "0123456789":
            width, pixels = self.render(fonts, colours, "l", 0, y, d)
            glyphs[d] = (width, [(px, py) for (px, py), c in pixels.items() if c == front_colour])
        digits = ""
        end = right
        while end > 0:
            best = None
            for d, (width, front) in glyphs.items():
                left = end - width
                if left < 0 or not front:
                    continue
                if all(dump.at(px + left, py) == front_colour for px, py in front):
                    if best is None or len(front) > len(glyphs[best][1]):
                        best = d
            if best is None:
                break
            digits = best + digits
            end -= glyphs[best][0]
        return int(digits) if digits else None


# ----- the automatic player -----

def blobs(dump, colours, top=HUD_BOTTOM, bottom=294):
    """Centres and sizes of the clusters of pixels of the given colours between two rows."""
    cells = {}
    lookup = bytes(1 if i in colours else 0 for i in range(256))
    marked = dump.data[top * W:(bottom + 1) * W].translate(lookup)
    pos = marked.find(1)
    while pos >= 0:
        x, y = pos % W, top + pos // W
        cells.setdefault((x // 12, y // 12), []).append((x, y))
        pos = marked.find(1, pos + 1)
    # Join neighbouring cells into clusters.
    seen, found = set(), []
    for cell in cells:
        if cell in seen:
            continue
        stack, points = [cell], []
        seen.add(cell)
        while stack:
            cx, cy = stack.pop()
            points += cells[(cx, cy)]
            for nx in (cx - 1, cx, cx + 1):
                for ny in (cy - 1, cy, cy + 1):
                    if (nx, ny) in cells and (nx, ny) not in seen:
                        seen.add((nx, ny))
                        stack.append((nx, ny))
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        found.append(((min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2, len(points)))
    return found


# What the player knows of the game's rules, in pixels and seconds (25 ticks a second).
TICK = 0.04
FIRE_DELAY = 0.015  # button down -> the tick that fires, as measured through frame dumps
FIRST_STEP = MUZZLE + 10  # the shell leaves the muzzle and moves once in the tick it is fired
SAUCER_SIZES = (  # frames, speed, hit points; the speed is exact, only the heading wanders
    ("small", range(198, 210), 150.0, 1),
    ("medium", range(146, 157), 100.0, 2),
    ("big", range(38, 46), 50.0, 3),
)
BOMB_START, BOMB_GAIN, BOMB_MAX = 40.0, 65.4, 84.0  # a bomb's fall speeds up to a limit
DRILL_SPEED = 50.0  # a drill bomb falls straight down at an even speed
BOMB_COLUMNS = (203, 283, 357, 437)  # saucers drop over the middle of a building only
TUNNEL_COLUMNS = (283, 357)  # over buildings 1 and 2: flattened, they let drill bombs through
LOWEST_AIM = 293  # the crosshair cannot go below the cannons' pivots (295)
# Heat: a shell adds 1.84, a barrel at 18.28 or above refuses; it cools 0.09 a tick (0.072 above
# 15). Saucers may only use a barrel that keeps a few shells in reserve for bombs.
HEAT_SHOT = 1.84
HEAT_GATE = {"drill": 17.9, "bomb": 16.2, "saucer": 12.5}
RELOAD = 0.5  # 12 ticks between two shells of one cannon


class Track:
    """One thing followed from dump to dump."""

    def __init__(self, kind, x, y, when, speed=0.0, hp=1):
        self.kind, self.speed, self.hp = kind, speed, hp
        self.hist = [(when, x, y)]
        self.vx = self.vy = None
        self.pending = []  # when shells fired at it should have met it

    @property
    def x(self):
        return self.hist[-1][1]

    @property
    def y(self):
        return self.hist[-1][2]

    @property
    def when(self):
        return self.hist[-1][0]

    def at(self, when):
        """Where it will be at a given time."""
        dt = when - self.when
        if self.kind == "drill":
            return self.x, self.y + DRILL_SPEED * dt
        if self.kind == "bomb":
            v = BOMB_START if self.vy is None else self.vy
            ramp = max(0.0, min(dt, (BOMB_MAX - v) / BOMB_GAIN))
            fall = v * ramp + BOMB_GAIN * ramp * ramp / 2 + BOMB_MAX * max(0.0, dt - ramp)
            return self.x, self.y + fall
        return self.x + (self.vx or 0.0) * dt, self.y + (self.vy or 0.0) * dt

    def add(self, x, y, when):
        self.hist.append((when, x, y))
        # The longest baseline of the last 0.6 s (a saucer turns at most 10 degrees every half
        # second), for a steadier velocity than from two dumps in a row.
        self.hist = [h for h in self.hist if when - h[0] <= 0.6]
        t0, x0, y0 = self.hist[0]
        if when - t0 < 0.05:
            return
        vx, vy = (x - x0) / (when - t0), (y - y0) / (when - t0)
        if self.kind == "saucer":
            norm = math.hypot(vx, vy)
            if norm > 0.3 * self.speed:
                vx, vy = vx * self.speed / norm, vy * self.speed / norm
        elif self.kind == "bomb":
            # The velocity over the baseline belongs to its middle; the bomb sped up since.
            vx, vy = 0.0, min(BOMB_MAX, vy + BOMB_GAIN * (when - t0) / 2)
        self.vx, self.vy = vx, vy

    def ready(self):
        """Has a velocity (or needs none) to lead it."""
        return self.kind == "drill" or self.vy is not None

    def covered(self, now):
        self.pending = [p for p in self.pending if p > now]
        return len(self.pending) >= self.hp


class Player:
    """Aims from frame dumps with what it knows of the game's rules: finds saucers, bombs and
    drill bombs by the colours that only their pictures use, follows them from dump to dump,
    leads them from the time each dump was written, and fires the cannon that reaches the
    target first. Drill bombs come first (each one breaks a tunnel segment on the way to a
    cannon), then bombs over the two middle buildings (flattened, they let the drill bombs in),
    then other bombs, then saucers. A target that a shell is already on its way to is left to
    it, and each barrel's heat is followed so that saucers never take the last shells."""

    def __init__(self, g, data, cannons=(1, 3), bombs=True):
        self.g = g
        self.cannons = list(cannons)
        self.bombs = bombs
        moving = data.colours(OTHER_MOVING) | STAR_COLOURS | HUD_COLOURS
        backdrop = data.colours([BACKDROP])
        city = data.colours(CITY)
        saucer = data.colours(SAUCER_FRAMES)
        bomb = data.colours(BOMB_FRAMES)
        drill = data.colours(DRILL_FRAMES)
        self.sizes = []
        for _, frames, speed, hp in SAUCER_SIZES:
            others = data.colours([f for f in SAUCER_FRAMES if f not in frames])
            own = data.colours(frames) - others - moving - city - backdrop - bomb - drill
            if own:
                self.sizes.append((own, speed, hp))
        self.saucer_colours = set().union(*(c for c, _, _ in self.sizes)) if self.sizes else set()
        if not self.saucer_colours:
            raise HarnessError("no palette index is used only by the saucers")
        # Bombs share colours with the city, so they are looked for only in the open sky.
        self.bomb_colours = bomb - drill - saucer - moving - backdrop
        self.drill_colours = drill - bomb - saucer - moving - backdrop
        self.tracks = {"saucer": [], "bomb": [], "drill": []}
        self.ready_at = {b: 0.0 for b in self.cannons}
        self.heat = {b: 0.0 for b in self.cannons}
        self.heat_when = time.time()
        self.shots = 0
        self.fired = {"drill": 0, "bomb": 0, "saucer": 0}
        self.seen = {"bomb": 0, "drill": 0}
        self.lost = {"bomb": 0, "drill": 0}  # fell out of reach

    # -- what the dump shows --

    def _found(self, dump):
        """(kind, x, y, speed, hp) of everything the dump shows in the sky."""
        found = []
        for colours, speed, hp in self.sizes:
            for x, y, _ in blobs(dump, colours, top=0, bottom=290):
                found.append(("saucer", x + 0.5, y + 1, speed, hp))
        if self.bombs:
            for kind, colours in (("bomb", self.bomb_colours), ("drill", self.drill_colours)):
                if not colours:
                    continue
                for x, y, _ in blobs(dump, colours, top=0, bottom=300):
                    if any(abs(x - c) <= 6 for c in BOMB_COLUMNS):
                        found.append((kind, x, y, 0.0, 1))
        return found

    def _track(self, dump):
        when = dump.frame
        found = self._found(dump)
        for kind, tracks in self.tracks.items():
            seen = [f for f in found if f[0] == kind]
            pairs = []
            for ti, t in enumerate(tracks):
                dt = when - t.when
                px, py = t.at(when) if t.ready() else (t.x, t.y)
                for fi, (_, x, y, speed, _) in enumerate(seen):
                    if kind == "saucer":
                        if speed != t.speed:
                            continue
                        gate = 25 if t.ready() else speed * dt + 15
                    else:
                        if abs(x - t.x) > 4 or y < t.y - 3:
                            continue
                        gate = 20 if t.ready() else BOMB_MAX * dt + 15
                    dist = math.hypot(x - px, y - py)
                    if dist <= gate:
                        pairs.append((dist, ti, fi))
            used_t, used_f, kept = set(), set(), []
            for _, ti, fi in sorted(pairs):
                if ti in used_t or fi in used_f:
                    continue
                used_t.add(ti)
                used_f.add(fi)
                _, x, y, _, _ = seen[fi]
                tracks[ti].add(x, y, when)
                kept.append(tracks[ti])
            for ti, t in enumerate(tracks):
                if ti not in used_t and kind != "saucer" and t.y > LOWEST_AIM - 20:
                    self.lost[kind] += 1  # gone below the cannons' reach: it bores or bombs
            for fi, (_, x, y, speed, hp) in enumerate(seen):
                if fi not in used_f:
                    kept.append(Track(kind, x, y, when, speed, hp))
                    if kind != "saucer":
                        self.seen[kind] += 1
            self.tracks[kind] = kept

    # -- aiming --

    def _intercept(self, pivot, track, press):
        """Aim point and meeting time of a shell fired at press time, or None."""
        lag = TICK if track.kind == "saucer" else TICK / 2  # tested where the last tick left it
        meet = press + FIRE_DELAY
        for _ in range(8):
            x, y = track.at(meet)
            dist = math.hypot(x - pivot[0], y - pivot[1])
            meet = press + FIRE_DELAY + max(0.0, dist - FIRST_STEP) / SHELL_SPEED - lag
        x, y = track.at(meet)
        if dist < FIRST_STEP + 5 or not (30 <= x <= 609 and 2 <= y <= LOWEST_AIM):
            return None
        return x, y, meet

    def _cool(self, now):
        dt = now - self.heat_when
        self.heat_when = now
        for b in self.cannons:
            h = self.heat[b]
            rate = 1.8 if h > 15 else 2.25
            self.heat[b] = max(0.0, h - rate * dt)

    def _rank(self, track, meet, now):
        """Lower is more urgent."""
        if track.kind == "drill":
            return 0, -track.y
        if track.kind == "bomb":
            return (1 if any(abs(track.x - c) <= 6 for c in TUNNEL_COLUMNS) else 2), -track.y
        # Saucers heading for the middle buildings first, then the ones met soonest.
        x, _ = track.at(now + 1.0)
        towards = any(min(track.x, x) - 30 <= c <= max(track.x, x) + 30 for c in TUNNEL_COLUMNS)
        return 3, (meet - now) - (0.6 if towards else 0.0)

    def step(self, dump=None):
        """One look and at most one shot per ready cannon. Returns the dump it looked at."""
        dump = dump or request_dump(self.g)
        self._track(dump)
        for _ in range(len(self.cannons)):
            now = time.time()
            self._cool(now)
            best = None
            for kind, tracks in self.tracks.items():
                for t in tracks:
                    if not t.ready() or t.covered(now):
                        continue
                    for button in self.cannons:
                        if now < self.ready_at[button] or self.heat[button] >= HEAT_GATE[kind]:
                            continue
                        aim = self._intercept(PIVOTS[button], t, now)
                        if aim is None:
                            continue
                        rank = self._rank(t, aim[2], now)
                        if best is None or rank < best[0]:
                            best = (rank, button, t, aim)
            if best is None:
                break
            _, button, t, (ax, ay, meet) = best
            self._fire(button, ax, ay)
            t.pending.append(meet + 0.2)  # after that, a target still there was missed
            self.fired[t.kind] += 1
        return dump

    def _fire(self, button, ax, ay):
        xi = xinput(self.g)
        xi.move(*self.g.to_screen(int(round(ax)), int(round(ay))))
        xi.button(button, True)
        pressed = time.time()
        time.sleep(HOLD)
        xi.button(button, False)
        self.ready_at[button] = pressed + RELOAD
        self.heat[button] = min(20.0, self.heat[button] + HEAT_SHOT)
        self.shots += 1

    def summary(self):
        return ("shells at drill bombs %d, bombs %d, saucers %d; out of reach: %d of %d drill "
                "bombs, %d of %d bombs" % (self.fired["drill"], self.fired["bomb"],
                                           self.fired["saucer"], self.lost["drill"],
                                           self.seen["drill"], self.lost["bomb"],
                                           self.seen["bomb"]))

def enter_menu(g):
    """Picks English with the key 2 and waits until the language screen gives way; unlike
    english_menu it needs no datafile dump or text reader. The key is pressed once, when the
    language screen is up: a second 2 would change the difficulty in the menu."""
    g.wait_for_log("Datafiles ready.", timeout=60)
    g.wait_window()
    before = language_screen(g)
    g.key("2")
    next_picture(g, before, "the menu after the language screen")


def language_screen(g):
    """Waits until the language screen is drawn whole and still; returns it."""
    g.wait_for_picture(min_colours=16, timeout=30)
    return settle(g)


def next_picture(g, before, what, timeout=30):
    """The first capture that differs from before: what an input just given shows."""
    now = moved(g, before, timeout)
    if now is None:
        raise HarnessError("%s: the picture did not change within %ss%s"
                           % (what, timeout, g._exit_note()))
    return now


def english_menu(g, data, texts, timeout=30):
    """From a fresh start: waits for the language screen, picks English, waits for the menu."""
    g.wait_for_log("Datafiles ready.", timeout=timeout)
    g.wait_window()
    wait_capture(g, lambda i: all(i.pixel(x, y) == data.rgb(15) for x, y in
                                  ((320, 169), (279, 200), (320, 370))), "language screen")
    g.key("2")
    wait_capture(g, lambda i: texts.shown((i, data), LARGE, (25, 31), "c", 320, 330,
                                          "Instructions", share=0.7)
                 or texts.shown((i, data), LARGE, (16, 31), "c", 320, 330, "Instructions",
                                share=0.7), "English main menu")


def start_game(g):
    """Starts a game from the main menu and waits until it draws (an F12 dump answers)."""
    g.key("1")
    return request_dump(g, timeout=20)


def click(g, x, y, button=1, hold=0.25):
    """Moves and clicks as a player does (a synchronous move would wait for a motion that never
    comes when the pointer is already there). The click waits until the game's loop has looked
    at the move (the menu picks the item it last saw under the pointer); the button stays down
    for hold seconds and until the loop has looked at it, so that a screen loop polling mouse_b
    sees it however busy the machine, and the next input waits until the loop has seen the
    release (a screen left on the release drops the keys that came before it was left)."""
    xi = xinput(g)
    xi.move(*g.to_screen(x, y))
    g.wait_looked()
    xi.button(button, True)
    try:
        time.sleep(hold)
        g.wait_looked()
    finally:
        xi.button(button, False)
    g.wait_looked()


def click_through(g, leaving, arrived, what, timeout=30):
    """Clicks once to leave a screen and waits until the next one shows. The click is held
    until the game has seen it, so it is never given twice: a second one would skip the next
    screen. leaving(capture) tells, on failure, whether the click was not taken."""
    click(g, 320, 300)
    deadline = time.time() + timeout
    while True:
        img = g.capture()
        if arrived(img):
            return img
        if time.time() > deadline:
            raise HarnessError("%s: not seen on screen within %ss%s" % (
                what, timeout, " (the screen before is still up)" if leaving(img) else ""))
        time.sleep(0.1)


def read_wave(dump, texts):
    """The wave number of the heads-up display ("Wave: N", centred), or None."""
    for n in range(1, 31):
        if texts.shown(dump, LARGE, (15, 31), "c", 320, 20, "Wave: %d" % n, share=0.99):
            return n
    return None


def dump_from_capture(img, data):
    """A screen capture turned back into palette indices (the first index of each colour; 0 for
    one the palette does not have), for runs where the game cannot write its F12 dump."""
    index = collections.defaultdict(int)
    for i in range(255, -1, -1):
        index[Image.code(data.rgb(i))] = i
    return Dump(bytes(map(index.__getitem__, img.codes())), time.time())


def shell_moves(g, colours, box, seconds):
    """How the shells inside box (x1, y1, x2, y2) moved between consecutive frame dumps over
    the next seconds: (dx, dy) of each shell paired with the nearest one of the dump before;
    and every position seen."""
    x1, y1, x2, y2 = box
    moves, before, seen = [], [], []
    end = time.time() + seconds
    while time.time() < end:
        d = request_dump(g)
        now = [(x, y) for x, y, _ in blobs(d, colours, top=0, bottom=479)
               if x1 <= x <= x2 and y1 <= y <= y2]
        for x, y in now:
            near = [(abs(x - px) + abs(y - py), px, py) for px, py in before if abs(x - px) < 60]
            if near:
                _, px, py = min(near)
                moves.append((x - px, y - py))
        before = now
        seen += now
    return moves, seen


def fire_sweeping(g, seconds):
    """Both buttons held for seconds while the crosshair sweeps the sky left to right, five
    steps a second: a busy wave's input without frame dumps, for the measuring scripts."""
    ox, oy = g.offset
    g._x("xdotool", "mousedown", "1", "mousedown", "3")
    end = time.monotonic() + seconds
    x = 60
    while time.monotonic() < end:
        x = 60 if x > 560 else x + 40
        g._x("xdotool", "mousemove", str(x + ox), str(120 + oy), "sleep", "0.2")
    g._x("xdotool", "mouseup", "1", "mouseup", "3")


def leave_after_game(g, timeout=60):
    """After a game was ended: through the name entry (Enter), the table (a click) and the menu
    (Escape) until the program has exited. Returns the exit status."""
    g.wait_for_log("Score ", timeout=15)
    deadline = time.time() + timeout
    while g.running():
        if time.time() > deadline:
            raise HarnessError("the game did not quit within %ss" % timeout)
        try:
            g.key("Return")
            click(g, 320, 300)
            g.key("Escape")
        except (HarnessError, subprocess.TimeoutExpired):
            pass  # the window went away between two inputs
        try:
            g.proc.wait(0.5)
        except subprocess.TimeoutExpired:
            pass
    return g.proc.returncode


def moved(g, since, timeout=30):
    """Whether the picture changes from the capture `since` within timeout seconds (a game
    that goes on); the first capture that differs, or None."""
    deadline = time.time() + timeout
    while time.time() <= deadline:
        now = g.capture()
        if now.data != since.data:
            return now
        time.sleep(0.05)
    return None


def settle(g, timeout=10):
    """Waits until two captures in a row are equal (a static screen), returns the capture."""
    deadline = time.time() + timeout
    last = g.capture()
    while True:
        time.sleep(0.3)
        now = g.capture()
        if now.data == last.data:
            return now
        if time.time() > deadline:
            raise HarnessError("the screen did not settle")
        last = now
