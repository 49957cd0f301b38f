"""An installation as a Linux player gets it: `cmake --install` into a temporary prefix puts
the launcher, the program, the datafile, a desktop entry and the icons in their places; the
launcher starts the game in a window under Xvfb from a per-user directory, where the game
writes its files; an allegro.cfg the player edited (fullscreen) is left alone and obeyed."""
import os
import shutil
import struct
import subprocess
import tempfile

from harness import Checks, Game, HarnessError, SCREEN_W, SCREEN_H, build_dir_from_argv
from startup_rows import ROW

build = build_dir_from_argv()
check = Checks()


def png_info(path):
    """(width, height, colour type, compressed pixel rows) of a PNG."""
    with open(path, "rb") as f:
        blob = f.read()
    if blob[:8] != b"\x89PNG\r\n\x1a\n":
        raise HarnessError("%s is no PNG" % path)
    pos, idat, head = 8, b"", None
    while pos < len(blob):
        n, tag = struct.unpack(">I4s", blob[pos:pos + 8])
        body = blob[pos + 8:pos + 8 + n]
        if tag == b"IHDR":
            head = struct.unpack(">IIBBBBB", body)
        elif tag == b"IDAT":
            idat += body
        pos += 12 + n
    return head[0], head[1], head[3], idat


def window_size(g, wid):
    out = subprocess.run(["xwininfo", "-id", wid], stdout=subprocess.PIPE, timeout=10,
                         env=dict(os.environ, DISPLAY=g.display)).stdout.decode()
    fields = dict(l.strip().split(":", 1) for l in out.splitlines() if ":" in l)
    return int(fields["Width"]), int(fields["Height"])


class Launched:
    """A harness Game whose program is the installed launcher and whose files are looked for
    in the per-user directory (the harness still cleans up its own directories)."""

    def __init__(self, windowed, prefix, xdg, cwd, user_dir):
        self.g = Game(build, windowed=windowed, start=False)
        self.args = (prefix, xdg, cwd)
        self.user_dir = user_dir

    def __enter__(self):
        g = self.g.__enter__()
        self.own = g.workdir
        launch(g, *self.args)
        g.workdir = self.user_dir
        return g

    def __exit__(self, *exc):
        self.g.workdir = self.own
        return self.g.__exit__(*exc)


def launch(g, prefix, xdg, cwd):
    """Starts the installed launcher as a desktop would: no ALLEGRO, a per-user XDG dir."""
    env = g.env()
    env.pop("ALLEGRO", None)
    env["XDG_DATA_HOME"] = xdg
    env["HOME"] = os.path.join(xdg, "home")
    g._stdout = open(os.path.join(g._private, "stdout.txt"), "wb")
    g._stderr = open(os.path.join(g._private, "stderr.txt"), "wb")
    g.proc = subprocess.Popen([os.path.join(prefix, "bin", "zarnok")], cwd=cwd, env=env,
                              stdin=subprocess.DEVNULL, stdout=g._stdout, stderr=g._stderr,
                              start_new_session=True)


top = tempfile.mkdtemp(prefix="zarnok-install-")
try:
    prefix = os.path.join(top, "prefix")
    r = subprocess.run(["cmake", "--install", build, "--prefix", prefix],
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
    check(r.returncode == 0, "cmake --install failed:\n%s" % r.stdout.decode(errors="replace"))

    launcher = os.path.join(prefix, "bin", "zarnok")
    program = os.path.join(prefix, "libexec", "zarnok", "zarnok")
    datafile = os.path.join(prefix, "share", "zarnok", "ZRNKDAT2.DAT")
    desktop = os.path.join(prefix, "share", "applications", "zarnok.desktop")
    check(os.access(launcher, os.X_OK), "no executable launcher bin/zarnok")
    check(os.access(program, os.X_OK), "no executable libexec/zarnok/zarnok")
    check(os.path.isfile(datafile) and os.path.getsize(datafile) ==
          os.path.getsize(os.path.join(build, "ZRNKDAT2.DAT")), "datafile not installed whole")
    entry = {}
    if check(os.path.isfile(desktop), "no desktop entry"):
        with open(desktop) as f:
            entry = dict(l.rstrip("\n").split("=", 1) for l in f if "=" in l)
    check(entry.get("Exec", "").split()[:1] == ["zarnok"] and entry.get("Icon") == "zarnok"
          and entry.get("Type") == "Application", "desktop entry %r" % entry)
    for size in (32, 48, 64, 128):
        icon = os.path.join(prefix, "share", "icons", "hicolor", "%dx%d" % (size, size), "apps",
                            "zarnok.png")
        if not check(os.path.isfile(icon), "no %dx%d icon" % (size, size)):
            continue
        w, h, ctype, _ = png_info(icon)
        check((w, h, ctype) == (size, size, 6), "icon %d: %dx%d colour type %d" % (size, w, h, ctype))
        # The saucer covers part of the square; the rest is transparent.
        opaque = float(subprocess.run(["convert", icon, "-alpha", "extract", "-format",
                                       "%[fx:mean]", "info:"], stdout=subprocess.PIPE,
                                      check=True, timeout=30).stdout)
        check(0.1 < opaque < 0.9, "icon %d: %.2f of its pixels opaque" % (size, opaque))

    # Without a display the launcher says in one line what to do, and starts nothing.
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    env["XDG_DATA_HOME"] = os.path.join(top, "nodisplay")
    r = subprocess.run([launcher], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                       timeout=30)
    msg = r.stderr.decode().strip()
    check(r.returncode != 0 and "xvfb-run" in msg and len(msg.splitlines()) == 1,
          "launcher without a display: %d %r" % (r.returncode, msg))

    xdg = os.path.join(top, "xdg")
    user_dir = os.path.join(xdg, "zarnok")
    elsewhere = os.path.join(top, "cwd")
    os.makedirs(os.path.join(xdg, "home"))
    os.makedirs(elsewhere)

    # First start: the per-user directory is made, with a window chosen in allegro.cfg.
    with Launched(True, prefix, xdg, elsewhere, user_dir) as g:
        g.wait_for_log(ROW[25], timeout=30)
        wid = g.wait_window()
        check(window_size(g, wid) == (640, 480),
              "launcher's game is not a 640x480 window: %r" % (window_size(g, wid),))
        status = g.quit(timeout=60)
        check(status == 0, "exit status %r" % status)
        check(g.log_lines()[-1:] == [ROW[22]], "per-user DEBUG.TXT incomplete")
        check(os.listdir(elsewhere) == [], "files left in the starting directory: %r"
              % os.listdir(elsewhere))
        with open(os.path.join(user_dir, "allegro.cfg")) as f:
            cfg = f.read()
        check("gfx_card = XWIN" in cfg, "allegro.cfg made by the launcher:\n%s" % cfg)

    # The player switches to fullscreen: the edit survives the next start and is obeyed.
    edited = cfg.replace("gfx_card = XWIN", "gfx_card = XWFS")
    with open(os.path.join(user_dir, "allegro.cfg"), "w") as f:
        f.write(edited)
    with Launched(False, prefix, xdg, elsewhere, user_dir) as g:
        g.wait_for_log(ROW[25], timeout=30)
        wid = g.window()
        check(window_size(g, wid) == (SCREEN_W, SCREEN_H),
              "edited allegro.cfg not obeyed: window %r" % (window_size(g, wid),))
        status = g.quit(timeout=60)
        check(status == 0, "fullscreen exit status %r" % status)
        with open(os.path.join(user_dir, "allegro.cfg")) as f:
            check(f.read() == edited, "the launcher overwrote the player's allegro.cfg")
finally:
    for root, dirs, _ in os.walk(top):
        for d in dirs:
            os.chmod(os.path.join(root, d), 0o755)
    shutil.rmtree(top, ignore_errors=True)

check.finish("install: ok")
