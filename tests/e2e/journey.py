"""What the player journeys share: the datafile's palette and pictures, the game's texts drawn
as the game draws them (to read words and numbers out of a frame), F12 frame dumps, and a
simple automatic player that aims at what it sees in those dumps.

Everything here waits for conditions with timeouts; nothing relies on a fixed pause."""
import ctypes
import ctypes.util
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

    def __init__(self, data, when, requested=None):
        self.data = data
        self.when = when  # when it had been written
        self.requested = when if requested is None else requested  # when F12 went down

    def at(self, x, y):
        return self.data[y * W + x]

    def count(self, colours, box):
        x1, y1, x2, y2 = box
        colours = set(colours)
        return sum(1 for y in range(y1, y2 + 1) for x in range(x1, x2 + 1)
                   if self.data[y * W + x] in colours)

    def image(self, datafile):
        pal = [datafile.rgb(i) for i in range(256)]
        return Image(W, H, b"".join(bytes(pal[c]) for c in self.data))


class XInput:
    """Pointer and keys through the XTest extension, from this process (ctypes): a few
    milliseconds, where starting xdotool takes a tenth of a second or more on a busy machine,
    which is too slow for aiming."""

    def __init__(self, display):
        x11 = self.x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
        xtst = self.xtst = ctypes.CDLL(ctypes.util.find_library("Xtst"))
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XStringToKeysym.restype = ctypes.c_ulong
        x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                           ctypes.c_ulong]
        xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                              ctypes.c_ulong]
        xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                              ctypes.c_int, ctypes.c_ulong]
        self.dpy = x11.XOpenDisplay(display.encode())
        if not self.dpy:
            raise HarnessError("cannot open display %s" % display)

    def key(self, name, down):
        code = self.x11.XKeysymToKeycode(self.dpy, self.x11.XStringToKeysym(name.encode()))
        self.xtst.XTestFakeKeyEvent(self.dpy, code, 1 if down else 0, 0)
        self.x11.XFlush(self.dpy)

    def tap(self, name, shift=False):
        """Presses and releases a key in one go: a press left waiting for its release on a
        busy machine would start the X server's key repeat."""
        code = self.x11.XKeysymToKeycode(self.dpy, self.x11.XStringToKeysym(name.encode()))
        shift_code = self.x11.XKeysymToKeycode(self.dpy, self.x11.XStringToKeysym(b"Shift_L"))
        if shift:
            self.xtst.XTestFakeKeyEvent(self.dpy, shift_code, 1, 0)
        self.xtst.XTestFakeKeyEvent(self.dpy, code, 1, 0)
        self.xtst.XTestFakeKeyEvent(self.dpy, code, 0, 0)
        if shift:
            self.xtst.XTestFakeKeyEvent(self.dpy, shift_code, 0, 0)
        self.x11.XFlush(self.dpy)

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.dpy, -1, x, y, 0)
        self.x11.XFlush(self.dpy)

    def button(self, number, down):
        self.xtst.XTestFakeButtonEvent(self.dpy, number, 1 if down else 0, 0)
        self.x11.XFlush(self.dpy)

    def close(self):
        self.x11.XCloseDisplay(self.dpy)


def type_text(g, text):
    """Types letters and spaces, one key at a time, each pressed and released at once."""
    xi = xinput(g)
    for ch in text:
        xi.tap("space" if ch == " " else ch.lower(), shift=ch.isupper())
        time.sleep(0.1)


def xinput(g):
    """The XTest connection to a game's X server, made once per Game."""
    if getattr(g, "journey_xinput", None) is None:
        g.journey_xinput = XInput(g.display)
    return g.journey_xinput


# Long enough for a logic tick (every 40 ms) to see a key or button down.
HOLD = 0.07


def request_dump(g, timeout=15):
    """Presses F12 in the game and returns the frame it dumps to shot.raw."""
    path = g.path(SHOT)
    deadline = time.time() + timeout
    while True:
        try:
            os.remove(path)
        except FileNotFoundError:
            pass
        requested = time.time()
        xi = xinput(g)
        xi.key("F12", True)
        time.sleep(HOLD)
        xi.key("F12", False)
        wait_until = min(deadline, time.time() + 2)
        while time.time() < wait_until:
            try:
                before = os.stat(path).st_mtime_ns
                with open(path, "rb") as f:
                    blob = f.read()
                if len(blob) == W * H and os.stat(path).st_mtime_ns == before:
                    return Dump(blob, time.time(), requested)
            except FileNotFoundError:
                pass
            time.sleep(0.02)
        if time.time() > deadline:
            raise HarnessError("no frame dump within %ss%s" % (timeout, g._exit_note()))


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


class Player:
    """Aims from frame dumps: finds saucers (and falling bombs, when asked) by the colours
    that only their pictures use, follows them from dump to dump to learn their speed, and
    fires the nearer living cannon at the point where a shell will meet the target."""

    def __init__(self, g, data, cannons=(1, 3), bombs=True):
        self.g = g
        self.cannons = list(cannons)
        self.bombs = bombs
        moving = data.colours(OTHER_MOVING) | STAR_COLOURS | HUD_COLOURS
        backdrop = data.colours([BACKDROP])
        saucer = data.colours(SAUCER_FRAMES)
        bomb = data.colours(BOMB_FRAMES)
        drill = data.colours(DRILL_FRAMES)
        self.saucer_colours = saucer - moving - data.colours(CITY) - backdrop - bomb - drill
        # Bombs share colours with the city, so they are looked for only in the open sky.
        self.bomb_colours = bomb - drill - saucer - moving - backdrop
        self.drill_colours = drill - bomb - saucer - moving - backdrop
        if not self.saucer_colours:
            raise HarnessError("no palette index is used only by the saucers")
        self.last = {}  # kind -> list of (x, y, when)
        self.next_shot = {b: 0.0 for b in self.cannons}
        self.shots = 0

    def _track(self, kind, found, when):
        """Pairs targets with the nearest ones of the last dump to estimate velocities."""
        previous = self.last.get(kind, [])
        tracked = []
        for x, y, _ in found:
            vx = vy = 0.0
            best = None
            for px, py, pw in previous:
                dt = when - pw
                dist = math.hypot(x - px, y - py)
                if dt > 0 and dist < 60 * max(dt, 0.2) * 3 and (best is None or dist < best[0]):
                    best = (dist, (x - px) / dt, (y - py) / dt)
            if best:
                _, vx, vy = best
            tracked.append((x, y, vx, vy))
        self.last[kind] = [(x, y, when) for x, y, _ in found]
        return tracked

    def _intercept(self, pivot, x, y, vx, vy, age):
        t = 0.0
        for _ in range(6):
            px, py = x + vx * (age + t), y + vy * (age + t)
            t = max(0.0, math.hypot(px - pivot[0], py - pivot[1]) - MUZZLE) / SHELL_SPEED
        return x + vx * (age + t), y + vy * (age + t)

    def _targets(self, dump):
        """(bonus, x, y, vx, vy) of everything worth a shell; a higher bonus goes first."""
        found = [(0, t) for t in self._track("saucer", blobs(dump, self.saucer_colours),
                                              dump.when)]
        if not self.bombs:
            return found
        for kind, colours in (("bomb", self.bomb_colours), ("drill", self.drill_colours)):
            if not colours:
                continue
            seen = [b for b in blobs(dump, colours, bottom=290) if 66 <= b[0] <= 574]
            for x, y, vx, vy in self._track(kind, seen, dump.when):
                if kind == "drill":
                    found.append((500, (x, y, vx, vy)))  # it bores towards a cannon
                elif 263 <= x <= 377:
                    found.append((250, (x, y, vx, vy)))  # flattening these opens the tunnels
                elif 183 <= x <= 223 or 417 <= x <= 457:
                    found.append((150, (x, y, vx, vy)))
        return found

    def step(self, dump=None):
        """One look and at most one shot per ready cannon. Returns the dump it looked at."""
        dump = dump or request_dump(self.g)
        targets = self._targets(dump)
        now = time.time()
        ready = [b for b in self.cannons if now >= self.next_shot[b]]
        taken = set()
        for _ in range(len(ready)):
            best = None
            for i, (bonus, (x, y, vx, vy)) in enumerate(targets):
                if i in taken:
                    continue
                for button in ready:
                    pivot = PIVOTS[button]
                    ax, ay = self._intercept(pivot, x, y, vx, vy,
                                             time.time() - dump.when + 0.08)
                    if not (30 <= ax <= 609 and 50 <= ay <= 285):
                        continue
                    cost = math.hypot(ax - pivot[0], ay - pivot[1]) - bonus
                    if best is None or cost < best[0]:
                        best = (cost, button, ax, ay, i)
            if best is None:
                break
            _, button, ax, ay, i = best
            ox, oy = self.g.offset
            xi = xinput(self.g)
            xi.move(int(ax) + ox, int(ay) + oy)
            xi.button(button, True)
            time.sleep(HOLD)
            xi.button(button, False)
            self.next_shot[button] = time.time() + 0.5
            self.shots += 1
            ready.remove(button)
            taken.add(i)
        return dump


def enter_menu(g):
    """Picks English with the key 2 and waits until the language screen gives way; unlike
    english_menu it needs no datafile dump or text reader."""
    g.wait_for_log("Datafiles ready.", timeout=30)
    g.wait_window()
    before = g.capture()
    deadline = time.time() + 20
    while True:
        g.key("2")
        time.sleep(0.3)
        if g.capture().data != before.data:
            return
        if time.time() > deadline:
            raise HarnessError("the language screen did not give way to the menu")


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
    """Moves and clicks in one go (a synchronous move would wait for a motion that never
    comes when the pointer is already there). The button stays down long enough for a screen
    loop that polls mouse_b to see it even on a busy machine."""
    ox, oy = g.offset
    g._x("xdotool", "mousemove", str(x + ox), str(y + oy), "mousedown", str(button), "sleep",
         str(hold), "mouseup", str(button))


def click_through(g, leaving, arrived, what, timeout=30):
    """Clicks to leave a screen until the next one shows: clicks again only while the screen
    to be left (leaving(capture)) is still up, so a late click is never doubled."""
    deadline = time.time() + timeout
    click(g, 320, 300)
    while True:
        img = g.capture()
        if arrived(img):
            return img
        if time.time() > deadline:
            raise HarnessError("%s: not seen on screen within %ss" % (what, timeout))
        if leaving(img):
            click(g, 320, 300)


def read_wave(dump, texts):
    """The wave number of the heads-up display ("Wave: N", centred), or None."""
    for n in range(1, 31):
        if texts.shown(dump, LARGE, (15, 31), "c", 320, 20, "Wave: %d" % n, share=0.99):
            return n
    return None


def dump_from_capture(img, data):
    """A screen capture turned back into palette indices (the first index of each colour), for
    runs where the game cannot write its F12 dump."""
    index = {}
    for i in range(255, -1, -1):
        index[data.rgb(i)] = i
    d = img.data
    return Dump(bytes(index.get((d[p], d[p + 1], d[p + 2]), 0) for p in range(0, len(d), 3)),
                time.time())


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
