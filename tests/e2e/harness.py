"""End-to-end harness: runs the real game in an X window under its own Xvfb.

    from harness import Game
    with Game(build_dir, windowed=True, sound=False, datafile="good") as g:
        g.wait_for_log("Startup successful.", timeout=20)
        g.key("Escape")
        assert g.wait_exit(10) == 0

Every Game owns a private Xvfb (display chosen by Xvfb itself through -displayfd), a
temporary working directory with the datafile variant asked for ("good", "missing",
"wrongpass", "truncated", "nopalette": the palette object renamed, "magenta0": palette
entry 0 magenta), and an allegro.cfg there
that selects the graphics driver. Options: sound=False (no device), "file" (ALSA writes the
game's output to g.audio_path), None (the machine's own set-up); readonly=True runs the game
as an unprivileged user in a directory it cannot write; ordinary=True runs it as that user in
a directory the user owns (g.user_ids() gives its uid and gid, for files a test adds); start=False leaves g.start() to the
test; xserver=False starts no X server and gives the game no DISPLAY; wm=True starts a window manager
on it before the game (tests/e2e/desktop.py). Leaving the `with` block kills the game and the X server
and removes the temporary directories (set ZARNOK_E2E_KEEP=1 to keep them for a look).
"""

import operator
import os
import pwd
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import traceback
import zlib

import xgrab
from xtest import HarnessError, XInput  # noqa: F401 (HarnessError is the tests' error)

GAME_W = 640
GAME_H = 480
SCREEN_W = 1024
SCREEN_H = 768
DATAFILE_NAME = "ZRNKDAT2.DAT"
LOG_NAME = "DEBUG.TXT"
LOG_ARROW = " --> "
# The unprivileged account a read-only run uses: root ignores directory permissions.
READONLY_USER = "nobody"


def _die_with_parent():
    """Runs in a child before exec: it gets SIGKILL when the harness process dies, so even a
    test killed from outside leaves no X server or game behind."""
    try:
        import ctypes
        libc = ctypes.CDLL(None, use_errno=True)
        PR_SET_PDEATHSIG = 1
        libc.prctl(PR_SET_PDEATHSIG, signal.SIGKILL, 0, 0, 0)
    except Exception:
        pass


class Image:
    """An RGB picture, row-major, 3 bytes per pixel."""

    def __init__(self, width, height, data):
        self.width = width
        self.height = height
        self.data = bytes(data)
        self._codes = None

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise IndexError("pixel (%d, %d) outside %dx%d" % (x, y, self.width, self.height))
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    @staticmethod
    def code(rgb):
        """The number codes() gives a pixel of colour rgb."""
        return int.from_bytes(bytes(rgb) + b"\0", sys.byteorder)

    @staticmethod
    def rgb(code):
        return tuple(code.to_bytes(4, sys.byteorder)[:3])

    def codes(self):
        """The pixels, row-major, as one number each (code(rgb)): counting and comparing them
        runs in the interpreter's C code instead of a Python step a pixel."""
        if self._codes is None:
            wide = bytearray(len(self.data) // 3 * 4)
            for c in range(3):
                wide[c::4] = self.data[c::3]
            self._codes = memoryview(bytes(wide)).cast("I")
        return self._codes

    def colours(self):
        """The set of distinct (r, g, b) colours in the picture."""
        return {self.rgb(c) for c in set(self.codes())}

    def count(self, rgb, box=None):
        """How many pixels of colour rgb lie in box (x1, y1, x2, y2 inclusive) or everywhere."""
        x1, y1, x2, y2 = box if box else (0, 0, self.width - 1, self.height - 1)
        if x1 > x2 or y1 > y2:
            return 0
        self.pixel(x1, y1), self.pixel(x2, y2)  # a box reaching outside is an error
        codes, w, want = self.codes(), self.width, self.code(rgb)
        return sum(codes[y * w + x1:y * w + x2 + 1].tolist().count(want)
                   for y in range(y1, y2 + 1))

    def _same_size(self, other):
        if (self.width, self.height) != (other.width, other.height):
            raise ValueError("pictures of %dx%d and %dx%d" % (self.width, self.height,
                                                              other.width, other.height))

    def far_from(self, other, slack=(0, 0, 0), skip=None):
        """The positions (x, y) where a channel of this picture is further from the same pixel
        of `other` (a picture of the same size) than slack (r, g, b) allows, leaving out those
        where skip(x, y) holds. Each distinct pair of colours is judged once."""
        self._same_size(other)
        far = {(a, b) for a, b in set(zip(self.codes(), other.codes()))
               if any(abs(p - q) > d for p, q, d in zip(self.rgb(a), self.rgb(b), slack))}
        if not far:
            return []
        w = self.width
        found = [(i % w, i // w) for i, pair in enumerate(zip(self.codes(), other.codes()))
                 if pair in far]
        return [(x, y) for x, y in found if not (skip and skip(x, y))]

    def differing(self, other):
        """How many pixels differ from those of `other`, a picture of the same size."""
        self._same_size(other)
        if self.data == other.data:
            return 0
        return sum(map(operator.ne, self.codes(), other.codes()))

    def every(self, s):
        """The picture made of every s-th pixel of every s-th row, from the top left."""
        w, h = (self.width + s - 1) // s, (self.height + s - 1) // s
        rows = []
        for y in range(0, self.height, s):
            row = self.data[y * self.width * 3:(y + 1) * self.width * 3]
            out = bytearray(w * 3)
            for c in range(3):
                out[c::3] = row[c::3 * s]
            rows.append(bytes(out))
        return Image(w, h, b"".join(rows))

    def crop(self, x, y, w, h):
        rows = []
        for yy in range(y, y + h):
            i = (yy * self.width + x) * 3
            rows.append(self.data[i:i + w * 3])
        return Image(w, h, b"".join(rows))

    def save(self, path):
        """Writes a PNG (stdlib only)."""
        raw = b"".join(b"\x00" + self.data[y * self.width * 3:(y + 1) * self.width * 3]
                       for y in range(self.height))

        def chunk(tag, body):
            c = struct.pack(">I", len(body)) + tag + body
            return c + struct.pack(">I", zlib.crc32(tag + body) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n"
        png += chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(raw, 6))
        png += chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)

    @staticmethod
    def from_ppm(blob):
        # P6 header: magic, width, height, maxval, each separated by whitespace.
        fields = []
        pos = 0
        while len(fields) < 4:
            while blob[pos:pos + 1].isspace():
                pos += 1
            if blob[pos:pos + 1] == b"#":
                pos = blob.index(b"\n", pos) + 1
                continue
            start = pos
            while not blob[pos:pos + 1].isspace():
                pos += 1
            fields.append(blob[start:pos])
        pos += 1
        if fields[0] != b"P6" or int(fields[3]) != 255:
            raise HarnessError("unexpected picture format %r" % fields[:1])
        w, h = int(fields[1]), int(fields[2])
        return Image(w, h, blob[pos:pos + w * h * 3])


def _exit_on_sigterm(signum, frame):
    # Unwinds the `with` blocks, so a test stopped by its time limit still cleans up, and says
    # where it was, which tells what it waited for.
    print("stopped by signal %d here:" % signum, file=sys.stderr)
    traceback.print_stack(frame, file=sys.stderr)
    sys.exit(128 + signum)


if signal.getsignal(signal.SIGTERM) == signal.SIG_DFL:
    signal.signal(signal.SIGTERM, _exit_on_sigterm)

# ctest gives each test a time limit (ZARNOK_E2E_TIMEOUT says which) and kills it outright when
# it runs out. A little before that the test fails by itself instead, like a step that waited
# in vain, saying where it was waiting; its `with` blocks still clean up.
TIME_UP_MARGIN = 20


def _time_up(signum, frame):
    raise HarnessError("the test's %s s are nearly up (ctest stops it then); it was waiting "
                       "here:\n%s" % (os.environ.get("ZARNOK_E2E_TIMEOUT"),
                                      "".join(traceback.format_stack(frame))))


def _arm_time_limit():
    try:
        limit = int(os.environ.get("ZARNOK_E2E_TIMEOUT", "0"))
    except ValueError:
        return
    if limit > 2 * TIME_UP_MARGIN and signal.getsignal(signal.SIGALRM) == signal.SIG_DFL:
        signal.signal(signal.SIGALRM, _time_up)
        signal.alarm(limit - TIME_UP_MARGIN)


_arm_time_limit()


def _tool(*args, timeout=10, check=True, env=None):
    r = subprocess.run(list(args), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                       timeout=timeout, env=env)
    if check and r.returncode != 0:
        raise HarnessError("%s failed (%d): %s" % (args[0], r.returncode,
                                                    r.stderr.decode(errors="replace")))
    return r.stdout


def parse_log_line(line):
    """Splits one DEBUG.TXT line into (time stamp, entry); the entry follows the arrow."""
    stamp, sep, entry = line.partition(LOG_ARROW)
    if not sep:
        raise HarnessError("log line without arrow: %r" % line)
    return stamp, entry


NON_FILES = ("fifo", "directory", "device")


def place_non_file(path, kind):
    """Puts something that is no regular file at `path`: a FIFO, a directory or a device (a
    link to /dev/zero), which the game must refuse at once instead of waiting on it."""
    {"fifo": os.mkfifo, "directory": os.mkdir,
     "device": lambda t: os.symlink("/dev/zero", t)}[kind](path)


class Game:
    def __init__(self, build_dir, windowed=True, sound=False, datafile="good", workdir=None,
                 readonly=False, start=True, extra_env=None, xserver=True, screen=None,
                 scale=None, args=(), ordinary=False, depth=24, wm=False):
        self.build_dir = os.path.abspath(build_dir)
        self.windowed = windowed
        self.sound = sound
        self.datafile = datafile
        self.readonly = readonly
        self.ordinary = ordinary
        self.start_game = start
        self.extra_env = dict(extra_env or {})
        self.xserver = xserver
        self.wm = wm  # a window manager on the X server (tests/e2e/desktop.py)
        self._wm_proc = None
        self._own_workdir = workdir is None
        self.workdir = workdir
        self.audio_path = None
        self.display = None
        self.xvfb = None
        self.proc = None
        self._private = None
        self._screen = None  # the connection captures are read through
        self._xinput = None  # the connection keys and buttons are given through
        # Whether wait_looked() can tell when the game has looked at its input: true for the
        # game started by start(); a test harness that starts another program (Wine) presses
        # keys the quick way.
        self._looks_known = False
        self._stdout = None
        self._stderr = None
        # The X screen's size; the game's picture is scale x scale blocks of window pixels.
        # A windowed game's scale is what it chooses for this screen unless told (scale), a
        # fullscreen one's the largest that fits, centred.
        # ZARNOK_E2E_SCALE=N runs every game at scale N on a screen large enough for it.
        if scale is None and screen is None and os.environ.get("ZARNOK_E2E_SCALE"):
            scale = int(os.environ["ZARNOK_E2E_SCALE"])
            screen = (max(SCREEN_W, GAME_W * scale + 320), max(SCREEN_H, GAME_H * scale + 80))
        self.screen = screen or (SCREEN_W, SCREEN_H)
        self.depth = depth  # the X screen's bits a pixel
        self.args = list(args) + (["--scale", str(scale)] if scale else [])
        sw, sh = self.screen
        if scale:
            self.scale = scale
        elif windowed:
            self.scale = max(1, min(sw // GAME_W, (sh - 80) // GAME_H))
        else:
            self.scale = max(1, min(sw // GAME_W, sh // GAME_H))
        self.offset = ((0, 0) if windowed else
                       ((sw - GAME_W * self.scale) // 2, (sh - GAME_H * self.scale) // 2))

    # ----- set-up and tear-down -----

    def __enter__(self):
        try:
            self._private = tempfile.mkdtemp(prefix="zarnok-e2e-")
            # A read-only run is another user: it must read the sound set-up kept here.
            os.chmod(self._private, 0o755)
            if self._own_workdir:
                self.workdir = tempfile.mkdtemp(prefix="zarnok-run-")
            self._prepare_workdir()
            if self.xserver:
                self._start_xvfb()
                if self.wm:
                    from desktop import start_window_manager
                    self._wm_proc = start_window_manager(self.display, self._private)
            if self.start_game:
                self.start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def close(self):
        alive = self.xvfb is not None and self.xvfb.poll() is None
        if self._screen is not None:
            self._screen.close(alive)
            self._screen = None
        if self._xinput is not None:
            self._xinput.close(alive)
            self._xinput = None
        if self.proc is not None:
            self._kill_group(self.proc)
            self.proc = None
        if self._wm_proc is not None:
            self._kill_group(self._wm_proc)
            self._wm_proc = None
        if self.xvfb is not None:
            self._kill_group(self.xvfb)
            self.xvfb = None
        for f in (self._stdout, self._stderr):
            if f is not None:
                f.close()
        self._stdout = self._stderr = None
        if os.environ.get("ZARNOK_E2E_KEEP"):
            print("harness: kept %s and %s" % (self.workdir, self._private), file=sys.stderr)
            return
        if self._private:
            shutil.rmtree(self._private, ignore_errors=True)
            self._private = None
        if self._own_workdir and self.workdir:
            self._make_writable(self.workdir)
            shutil.rmtree(self.workdir, ignore_errors=True)

    @staticmethod
    def _kill_group(proc):
        if proc.poll() is None:
            try:
                os.killpg(proc.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                proc.wait(3)
            except subprocess.TimeoutExpired:
                try:
                    os.killpg(proc.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                proc.wait(3)
        else:
            # The leader is gone; make sure nothing it started lingers in its group.
            try:
                os.killpg(proc.pid, signal.SIGKILL)
            except (ProcessLookupError, PermissionError):
                pass

    @staticmethod
    def _make_writable(path):
        try:
            os.chmod(path, 0o755)
        except OSError:
            pass

    def _prepare_workdir(self):
        good = os.path.join(self.build_dir, DATAFILE_NAME)
        target = os.path.join(self.workdir, DATAFILE_NAME)
        if self.datafile == "good":
            shutil.copyfile(good, target)
        elif self.datafile in ("wrongpass", "nopalette", "magenta0"):
            variant = "ZRNKDAT2_%s.DAT" % self.datafile.upper()
            shutil.copyfile(os.path.join(self.build_dir, "tests", "e2e", variant), target)
        elif self.datafile == "truncated":
            with open(good, "rb") as f:
                blob = f.read()
            with open(target, "wb") as f:
                f.write(blob[:len(blob) // 2])
        elif self.datafile == "missing":
            if os.path.exists(target):
                os.remove(target)
        elif self.datafile in NON_FILES:
            # Something that is no file in the datafile's place: it must be refused, not waited on.
            if os.path.exists(target):
                os.remove(target)
            place_non_file(target, self.datafile)
        else:
            raise HarnessError("unknown datafile variant %r" % self.datafile)

        # Allegro looks for allegro.cfg beside the program or in the directory named by the
        # ALLEGRO variable, which env() points here. The windowed X11 driver keeps the picture
        # at the top left of the screen and the keyboard ungrabbed.
        # Games run paced, as the launcher and make play run them, set in the same file;
        # ZARNOK_E2E_PACING=0 runs them unpaced.
        cfg = os.path.join(self.workdir, "allegro.cfg")
        text = "[graphics]\ngfx_card = XWIN\n" if self.windowed else ""
        if os.environ.get("ZARNOK_E2E_PACING", "1") != "0":
            text += "[zarnok]\npacing = 1\n"
        if text:
            with open(cfg, "w") as f:
                f.write(text)
        elif os.path.exists(cfg):
            os.remove(cfg)

        if self.ordinary and os.geteuid() == 0:
            uid, gid = self.user_ids()
            for name in os.listdir(self.workdir):
                os.chown(os.path.join(self.workdir, name), uid, gid)
            os.chown(self.workdir, uid, gid)
            os.chmod(self.workdir, 0o755)

        if self.readonly:
            for name in os.listdir(self.workdir):
                os.chmod(os.path.join(self.workdir, name), 0o644)
            os.chmod(self.workdir, 0o555)

    def _alsa_config(self):
        path = os.path.join(self._private, "asound.conf")
        if self.sound == "file":
            self.audio_path = os.path.join(self._private, "audio.raw")
            text = ('pcm.!default { type file; slave.pcm "null"; file "%s"; format "raw" }\n'
                    % self.audio_path)
            # The game may run as another user; it must be able to write the capture.
            open(self.audio_path, "wb").close()
            os.chmod(self.audio_path, 0o666)
        elif not self.sound:
            # A default device that does not exist: ALSA fails and Allegro keeps no sound.
            text = "pcm.!default { type hw; card 63 }\nctl.!default { type hw; card 63 }\n"
        else:
            return None
        with open(path, "w") as f:
            f.write(text)
        return "/usr/share/alsa/alsa.conf:" + path

    def _start_xvfb(self):
        rfd, wfd = os.pipe()
        try:
            self.xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(wfd), "-screen", "0",
                 "%dx%dx%d" % (self.screen + (self.depth,)), "-nolisten", "tcp", "-noreset",
                 # Keys are held until the game has looked (key()): no repeats of them.
                 "-r"],
                pass_fds=(wfd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                start_new_session=True, preexec_fn=_die_with_parent)
            os.close(wfd)
            wfd = -1
            text = b""
            deadline = time.time() + 20
            while not text.endswith(b"\n"):
                left = deadline - time.time()
                if left <= 0 or self.xvfb.poll() is not None:
                    raise HarnessError("Xvfb did not report a display")
                ready, _, _ = select.select([rfd], [], [], left)
                if ready:
                    part = os.read(rfd, 64)
                    if not part:
                        break
                    text += part
            self.display = ":" + text.decode().strip()
        finally:
            os.close(rfd)
            if wfd >= 0:
                os.close(wfd)
        if not self.display[1:].isdigit():
            raise HarnessError("Xvfb gave no display number")

    def env(self):
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        if self.display:
            env["DISPLAY"] = self.display
        env.pop("XAUTHORITY", None)
        env["ALLEGRO"] = self.workdir
        alsa = self._alsa_config()
        if alsa:
            env["ALSA_CONFIG_PATH"] = alsa
        env.update(self.extra_env)
        return env

    def start(self):
        binary = os.path.join(self.build_dir, "zarnok")
        cmd = [binary] + self.args
        if (self.readonly or self.ordinary) and os.geteuid() == 0:
            user = pwd.getpwnam(READONLY_USER)
            cmd = ["setpriv", "--reuid=%d" % user.pw_uid, "--regid=%d" % user.pw_gid,
                   "--clear-groups", "--"] + cmd
        self._stdout = open(os.path.join(self._private, "stdout.txt"), "wb")
        self._stderr = open(os.path.join(self._private, "stderr.txt"), "wb")
        self.proc = subprocess.Popen(cmd, cwd=self.workdir, env=self.env(), stdin=subprocess.DEVNULL,
                                     stdout=self._stdout, stderr=self._stderr,
                                     start_new_session=True, preexec_fn=_die_with_parent)
        self._looks_known = True
        return self.proc

    # ----- the game's files -----

    @staticmethod
    def user_ids():
        """The uid and gid the game runs with (the unprivileged account when we are root)."""
        if os.geteuid() != 0:
            return os.geteuid(), os.getegid()
        user = pwd.getpwnam(READONLY_USER)
        return user.pw_uid, user.pw_gid

    def path(self, name):
        return os.path.join(self.workdir, name)

    def log_text(self):
        try:
            with open(self.path(LOG_NAME), "r", errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def log_raw_lines(self):
        return self.log_text().splitlines()

    def log_lines(self):
        """The entries of DEBUG.TXT (the text after the arrow), one per line."""
        return [parse_log_line(line)[1] for line in self.log_raw_lines()]

    def wait_for_log(self, text, timeout=20):
        """Waits until some entry contains text; returns that entry."""
        deadline = time.time() + timeout
        while True:
            for entry in self.log_lines():
                if text in entry:
                    return entry
            if time.time() > deadline:
                raise HarnessError("no log entry with %r after %ss; log:\n%s%s"
                                   % (text, timeout, self.log_text(), self._exit_note()))
            time.sleep(0.05)

    def wait_for_file(self, name, timeout=20):
        deadline = time.time() + timeout
        while not os.path.exists(self.path(name)):
            if time.time() > deadline:
                raise HarnessError("%s did not appear within %ss" % (name, timeout))
            time.sleep(0.05)
        return self.path(name)

    def stderr_text(self):
        return self._private_text("stderr.txt")

    def stdout_text(self):
        return self._private_text("stdout.txt")

    def _private_text(self, name):
        if not self._private:
            return ""
        try:
            with open(os.path.join(self._private, name), "r", errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def _exit_note(self):
        if self.proc is not None and self.proc.poll() is not None:
            return "\n(game exited with %d)" % self.proc.returncode
        return ""

    # ----- process -----

    def running(self):
        return self.proc is not None and self.proc.poll() is None

    def wait_exit(self, timeout=20):
        """Waits for the game to end and returns its exit status (negative: killed by signal)."""
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise HarnessError("game still running after %ss" % timeout)

    def quit(self, timeout=30):
        """Leaves the game the way a player does, from whatever screen is up, and returns the
        exit status. Each round: 2 (English on the language screen), Return (ends a name
        entry), Escape held for a few ticks (ends a game, then leaves the main menu), and a
        click low on the screen (leaves the story pages and the top-ten table; in the main
        menu that is End Game, outside the pictures of the language screen)."""
        deadline = time.time() + timeout
        steps = (("key", "--delay", "100", "2"), ("key", "--delay", "100", "Return"),
                 ("keydown", "Escape", "sleep", "0.3", "keyup", "Escape"), None)
        while self.running():
            for step in steps:
                if time.time() > deadline:
                    raise HarnessError("game did not quit within %ss" % timeout)
                if not self.running():
                    break
                try:
                    if step is None:
                        self.click(320, 470)
                    else:
                        self._x("xdotool", *step)
                except (HarnessError, subprocess.TimeoutExpired):
                    pass  # the window went away in between
                try:
                    self.proc.wait(0.3)
                except subprocess.TimeoutExpired:
                    pass
        return self.proc.returncode

    def _switches(self):
        """How often each thread of the game has been switched out so far, {tid: count}."""
        counts = {}
        task = "/proc/%d/task" % self.proc.pid
        try:
            tids = os.listdir(task)
        except OSError:
            return counts
        for tid in tids:
            try:
                with open("%s/%s/status" % (task, tid), "rb") as f:
                    text = f.read()
                # "voluntary_ctxt_switches:\tN\nnonvoluntary_ctxt_switches:\tM", the last rows.
                fields = text[text.index(b"\nvoluntary_ctxt_switches:"):].split()
                counts[tid] = int(fields[1]) + int(fields[3])
            except (OSError, IndexError, ValueError):
                pass  # the thread or the game ended meanwhile
        return counts

    # Allegro's input thread naps a millisecond at a time and reads the X events every 10 ms of
    # them: this many of its naps hold two of its rounds, counted loosely.
    INPUT_THREAD_NAPS = 30
    # The game's loop may stop for its display's lock inside a pass as well as nap at its end:
    # this many stops hold one whole pass. Unpaced, it hardly stops: this much time on a
    # processor holds many passes.
    MAIN_THREAD_STOPS = 3
    MAIN_THREAD_CPU_NS = 50 * 1000 * 1000

    def _cpu_ns(self, tid):
        """How long thread tid of the game has run on a processor so far, in nanoseconds."""
        try:
            with open("/proc/%d/task/%s/schedstat" % (self.proc.pid, tid)) as f:
                return int(f.read().split()[0])
        except (OSError, IndexError, ValueError):
            return 0

    def wait_looked(self, timeout=60):
        """Returns once input given before the call (and taken by the X server) has reached the
        game's loops, however busy the machine: every other thread of the game has run since
        (been switched out twice), Allegro's input thread (the one that naps most) for two of its
        rounds of reading the X events, then the main thread has stopped MAIN_THREAD_STOPS times
        more or run MAIN_THREAD_CPU_NS (its loop has looked at keys and buttons since). Raises if
        the game does not run for timeout seconds."""
        deadline = time.time() + timeout
        for main_only in (False, True):
            start = self._switches()
            if not start:
                return
            main = str(self.proc.pid)
            busiest = max(start, key=start.get)
            cpu_at = self._cpu_ns(main)
            while True:
                now = self._switches()
                if not self.running():
                    return
                if main_only:
                    ran = (now.get(main, start[main] + self.MAIN_THREAD_STOPS) - start[main]
                           >= self.MAIN_THREAD_STOPS
                           or self._cpu_ns(main) - cpu_at >= self.MAIN_THREAD_CPU_NS)
                else:
                    ran = (all(now.get(t, c + 2) - c >= 2 for t, c in start.items()
                               if t != main)
                           and now.get(busiest, start[busiest] + self.INPUT_THREAD_NAPS)
                           - start[busiest] >= self.INPUT_THREAD_NAPS)
                if ran:
                    break
                if time.time() > deadline:
                    raise HarnessError("the game did not run for %ss after an input" % timeout)
                time.sleep(0.005)

    # ----- X input and output -----

    def _x(self, *args, timeout=10):
        return _tool(*args, timeout=timeout, env=dict(os.environ, DISPLAY=self.display))

    def window(self, timeout=60):
        """The X window id of the game's top-level window (waits until it is mapped)."""
        if self.wm:
            from desktop import managed_window
            return managed_window(self, timeout)
        env = dict(os.environ, DISPLAY=self.display)
        info = _tool("xwininfo", "-root", env=env).decode()
        root = int(info.split("Window id:")[1].split()[0], 16)
        deadline = time.time() + timeout
        while True:
            # The fullscreen driver's window has no name, so match every visible top level.
            out = subprocess.run(["xdotool", "search", "--onlyvisible", "--maxdepth", "1",
                                  "--name", ""], stdout=subprocess.PIPE,
                                 stderr=subprocess.DEVNULL, env=env, timeout=10).stdout
            ids = [i for i in out.split() if int(i) != root]
            if ids:
                return ids[-1].decode()
            if time.time() > deadline:
                raise HarnessError("no game window within %ss%s" % (timeout, self._exit_note()))
            time.sleep(0.1)

    def window_size(self, wid):
        """(width, height) of an X window."""
        out = self._x("xwininfo", "-id", wid).decode()
        fields = dict(l.strip().split(":", 1) for l in out.splitlines() if ":" in l)
        return int(fields["Width"]), int(fields["Height"])

    def wait_window(self, timeout=60):
        """Waits for the game window and gives it the keyboard focus."""
        w = self.window(timeout)
        self._x("xdotool", "windowfocus", "--sync", w)
        return w

    def xinput(self):
        """The XTest connection to the game's X server (xtest.XInput), made once."""
        if self._xinput is None:
            self._xinput = XInput(self.display)
        return self._xinput

    def key(self, *keys):
        """Presses keys by X keysym name ("Escape", "F12", "2", "BackSpace", "Return", "R",
        "alt+Return"), one after the other, as a player does: each stays down until the game's
        loop has looked at it, so that a loop polling key[] sees it however busy the machine,
        and up until the loop has looked again, so that the next press is not taken for the same
        one held on (the menu's key 2 eats what comes while 2 is down). The X server here
        repeats no key, so each is pressed once."""
        if not self._looks_known:
            self._x("xdotool", "key", "--delay", "100", *keys, timeout=10 + len(keys))
            return
        xi = self.xinput()
        for k in keys:
            chord = XInput.chord(k)
            for name in chord:
                xi.key(name, True)
            try:
                self.wait_looked()
            finally:
                for name in reversed(chord):
                    xi.key(name, False)
            self.wait_looked()

    def type(self, text):
        """Types text (letters, digits and spaces), one key at a time as key() presses it."""
        self.key(*("space" if ch == " " else ch for ch in text))

    def to_screen(self, x, y):
        """The X screen position of game position (x, y): the top left pixel of its block, where
        the game itself puts the pointer (Allegro draws its pointer at the window pixel)."""
        s = self.scale
        return self.offset[0] + x * s, self.offset[1] + y * s

    def pointer(self):
        """The pointer position in game coordinates."""
        screen = self._screen_connection()
        if screen is not None:
            try:
                x, y = screen.pointer()
            except OSError as e:
                raise HarnessError("no pointer position: %s" % e)
        else:
            out = self._x("xdotool", "getmouselocation").decode()
            fields = dict(kv.split(":", 1) for kv in out.split() if ":" in kv)
            x, y = int(fields["x"]), int(fields["y"])
        return (x - self.offset[0]) // self.scale, (y - self.offset[1]) // self.scale

    def move(self, x, y):
        """Puts the pointer at game position (x, y); the X server has moved it on return."""
        self.xinput().move(*self.to_screen(x, y))

    def click(self, x, y, button=1):
        self.move(x, y)
        xi = self.xinput()
        xi.button(button, True)
        try:
            time.sleep(0.1)
        finally:
            xi.button(button, False)

    def capture(self):
        """The 640x480 game picture as an Image: at a larger scale, the first pixel of every
        block."""
        return self._window_picture(self.scale)

    def _grab(self, x, y, w, h, step=1):
        """The box of the screen as an Image read in this process (every step-th pixel of every
        step-th row), or None where import must do it (another pixel format, or an X server not
        our own)."""
        screen = self._screen_connection()
        if screen is None:
            return None
        got = screen.grab(x, y, w, h, step)
        return Image(*got) if got else None

    def _screen_connection(self):
        """The connection captures and pointer positions are read through (xgrab.Screen), or
        None when the X server is not our own or has gone."""
        if self.xvfb is None or self.xvfb.poll() is not None:
            return None
        if self._screen is None:
            self._screen = xgrab.Screen(self.display)
        return self._screen

    def capture_window(self):
        """The game picture as the window shows it, (640 x 480) x scale."""
        return self._window_picture(1)

    def _window_picture(self, step):
        ox, oy = self.offset
        s = self.scale
        img = self._grab(ox, oy, GAME_W * s, GAME_H * s, step)
        if img:
            return img
        blob = self._x("import", "-window", "root", "-crop",
                       "%dx%d+%d+%d" % (GAME_W * s, GAME_H * s, ox, oy), "+repage", "-depth",
                       "8", "ppm:-", timeout=30)
        img = Image.from_ppm(blob)
        return img if step == 1 else img.every(step)

    def wait_for_picture(self, min_colours=3, timeout=20):
        """Waits until the game picture shows at least min_colours colours; returns it."""
        deadline = time.time() + timeout
        while True:
            img = self.capture()
            if len(img.colours()) >= min_colours:
                return img
            if time.time() > deadline:
                raise HarnessError("no picture with %d colours within %ss%s"
                                   % (min_colours, timeout, self._exit_note()))
            time.sleep(0.2)

    def capture_screen(self):
        """The whole X screen as an Image."""
        img = self._grab(0, 0, *self.screen)
        if img:
            return img
        blob = self._x("import", "-window", "root", "-depth", "8", "ppm:-", timeout=30)
        return Image.from_ppm(blob)


def build_dir_from_argv():
    if len(sys.argv) < 2:
        print("usage: %s BUILD_DIR" % sys.argv[0], file=sys.stderr)
        sys.exit(2)
    return sys.argv[1]


class Checks:
    """A test's checks. Each failure is printed at once and kept, so that one run shows every
    fault; `verbose` prints the passed ones too. finish() ends the test: status 1 if any check
    failed, otherwise the given line."""

    def __init__(self, verbose=False):
        self.failures = []
        self.verbose = verbose

    def __call__(self, ok, what):
        if self.verbose or not ok:
            print(("ok:   " if ok else "FAIL: ") + what)
        if not ok:
            self.failures.append(what)
        return ok

    def finish(self, passed="ok"):
        if self.failures:
            print("%d failure(s)" % len(self.failures))
            sys.exit(1)
        print(passed)
