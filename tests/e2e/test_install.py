# e2e-timeout: 480
"""An installation as a Linux player gets it: `cmake --install` into a temporary prefix puts
the launcher, the program, the datafile, zarnok-shot2png, a desktop entry, AppStream data, the
icons, the man pages and the licence in their places; the launcher starts the game in a window
under Xvfb from a per-user directory, where the game writes its files; an allegro.cfg the
player edited (fullscreen) is left alone and obeyed. Started without a terminal, a start that
fails is shown in a dialog (zenity, kdialog or xmessage, whichever is there; quietly nothing
without one); with an unwritable home the game plays from a temporary directory and says so."""
import os
import pwd
import re
import shutil
import signal
import struct
import subprocess
import tempfile
import time

from harness import (Checks, Game, HarnessError, READONLY_USER, SCREEN_W, SCREEN_H,
                     build_dir_from_argv)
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


class Launched:
    """A harness Game whose program is the installed launcher and whose files are looked for
    in the per-user directory (the harness still cleans up its own directories)."""

    def __init__(self, windowed, prefix, xdg, cwd, user_dir, **launch_options):
        self.g = Game(build, windowed=windowed, start=False)
        self.args = (prefix, xdg, cwd)
        self.launch_options = launch_options
        self.user_dir = user_dir

    def __enter__(self):
        g = self.g.__enter__()
        self.own = g.workdir
        launch(g, *self.args, **self.launch_options)
        if self.user_dir:
            g.workdir = self.user_dir
        return g

    def __exit__(self, *exc):
        self.g.workdir = self.own
        return self.g.__exit__(*exc)


def launch(g, prefix, xdg, cwd, path=None, home=None, user=None, tmpdir=None):
    """Starts the installed launcher as a desktop would: no ALLEGRO, no terminal, a per-user
    XDG dir (or, with xdg None, only a HOME; with home "" not even that); `user` runs it as
    that account."""
    env = g.env()
    env.pop("ALLEGRO", None)
    env.pop("XDG_DATA_HOME", None)
    if xdg:
        env["XDG_DATA_HOME"] = xdg
    env["HOME"] = home or os.path.join(xdg or "", "home")
    if home == "":
        env.pop("HOME")
    if tmpdir:
        env["TMPDIR"] = tmpdir
    if path:
        env["PATH"] = path
    cmd = [os.path.join(prefix, "bin", "zarnok")]
    if user:
        pw = pwd.getpwnam(user)
        cmd = ["setpriv", "--reuid=%d" % pw.pw_uid, "--regid=%d" % pw.pw_gid, "--clear-groups",
               "--"] + cmd
    g._stdout = open(os.path.join(g._private, "stdout.txt"), "wb")
    g._stderr = open(os.path.join(g._private, "stderr.txt"), "wb")
    g.proc = subprocess.Popen(cmd, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                              stdout=g._stdout, stderr=g._stderr, start_new_session=True)


DIALOG_TOOLS = ("zenity", "kdialog", "xmessage")


def bin_without_dialogs(top):
    """A PATH directory with every program of /usr/bin except the dialog tools."""
    d = os.path.join(top, "bin-nodialog")
    os.makedirs(d)
    for name in os.listdir("/usr/bin"):
        if name not in DIALOG_TOOLS:
            os.symlink(os.path.join("/usr/bin", name), os.path.join(d, name))
    return d


def fake_zenity(top):
    """A zenity that writes its arguments, one a line, to a file anyone may write."""
    d = os.path.join(top, "fake-zenity")
    os.makedirs(d)
    os.chmod(d, 0o777)
    said = os.path.join(d, "said.txt")
    with open(os.path.join(d, "zenity"), "w") as f:
        f.write("#!/bin/sh\nprintf '%%s\\n' \"$@\" >> %s\n" % said)
    os.chmod(os.path.join(d, "zenity"), 0o755)
    return d, said


def reasons(g):
    return [l for l in g.stderr_text().splitlines() if l.startswith("zarnok:")]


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
    for part in (("bin", "zarnok-shot2png"), ("share", "man", "man6", "zarnok.6"),
                 ("share", "man", "man6", "zarnok-shot2png.6"),
                 ("share", "metainfo", "io.github.zarnok.zarnok.metainfo.xml"),
                 ("share", "doc", "zarnok", "LICENSE")):
        check(os.path.isfile(os.path.join(prefix, *part)), "not installed: %s" % "/".join(part))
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
        check(g.window_size(wid) == (640, 480),
              "launcher's game is not a 640x480 window: %r" % (g.window_size(wid),))
        status = g.quit(timeout=60)
        check(status == 0, "exit status %r" % status)
        check(g.log_lines()[-1:] == [ROW[22]], "per-user DEBUG.TXT incomplete")
        check(os.listdir(elsewhere) == [], "files left in the starting directory: %r"
              % os.listdir(elsewhere))
        with open(os.path.join(user_dir, "allegro.cfg")) as f:
            cfg = f.read()
        check("gfx_card = XWIN" in cfg, "allegro.cfg made by the launcher:\n%s" % cfg)
        check("[zarnok]\npacing = 1" in cfg, "no pacing in the launcher's allegro.cfg:\n%s" % cfg)

    # The player switches to fullscreen: the edit survives the next start and is obeyed.
    edited = cfg.replace("gfx_card = XWIN", "gfx_card = XWFS")
    with open(os.path.join(user_dir, "allegro.cfg"), "w") as f:
        f.write(edited)
    with Launched(False, prefix, xdg, elsewhere, user_dir) as g:
        g.wait_for_log(ROW[25], timeout=30)
        wid = g.window()
        check(g.window_size(wid) == (SCREEN_W, SCREEN_H),
              "edited allegro.cfg not obeyed: window %r" % (g.window_size(wid),))
        status = g.quit(timeout=60)
        check(status == 0, "fullscreen exit status %r" % status)
        with open(os.path.join(user_dir, "allegro.cfg")) as f:
            check(f.read() == edited, "the launcher overwrote the player's allegro.cfg")

    # No terminal and a start that fails: the reason goes to standard error and into the
    # dialog of the first tool there is; the launcher ends with the game's status.
    os.chmod(top, 0o755)
    nodialog = bin_without_dialogs(top)
    zenity_dir, said = fake_zenity(top)
    hidden = datafile + ".away"
    os.rename(datafile, hidden)
    try:
        reason = "zarnok: " + ROW[24]
        xmessage_dir = os.path.join(top, "xmessage-only")
        os.makedirs(xmessage_dir)
        os.symlink("/usr/bin/xmessage", os.path.join(xmessage_dir, "xmessage"))
        for name, path in (("zenity", zenity_dir + ":" + nodialog),
                           ("xmessage", xmessage_dir + ":" + nodialog),
                           ("no tool", nodialog)):
            with Launched(True, prefix, xdg, elsewhere, user_dir, path=path) as g:
                if name == "xmessage":
                    env = dict(os.environ, DISPLAY=g.display)
                    deadline = time.time() + 30
                    found = b""
                    while not found and time.time() < deadline and g.proc.poll() is None:
                        found = subprocess.run(["xdotool", "search", "--class", "^Xmessage$"],
                                               stdout=subprocess.PIPE, env=env).stdout.strip()
                        time.sleep(0.2)
                    check(found != b"", "xmessage: no dialog window appeared")
                    for wid in found.split():
                        subprocess.run(["xdotool", "windowkill", wid], env=env)
                try:
                    status = g.proc.wait(30)
                except subprocess.TimeoutExpired:
                    status = None
                check(status == 5, "%s: launcher's status %r" % (name, status))
                check(reasons(g) == [reason], "%s: stderr %r" % (name, g.stderr_text()))
                if name == "no tool":
                    check(not re.search("not found|No such", g.stderr_text()),
                          "no tool: launcher not quiet: %r" % g.stderr_text())
        with open(said) as f:
            words = f.read().splitlines()
        check("--error" in words and any(reason in w for w in words),
              "zenity was told %r" % words)
    finally:
        os.rename(hidden, datafile)

    # A home the player cannot write: the launcher says so and the game plays from a
    # temporary directory, which is gone afterwards.
    if os.geteuid() == 0:
        home = os.path.join(top, "lockedhome")
        os.makedirs(home)
        os.chmod(home, 0o555)
        os.remove(said)
        with Launched(True, prefix, None, "/", None, home=home, user=READONLY_USER,
                      path=zenity_dir + ":" + nodialog) as g:
            deadline = time.time() + 30
            while not reasons(g) and time.time() < deadline:
                time.sleep(0.1)
            note = reasons(g)
            m = re.match(r"zarnok: cannot write (\S+); playing from (\S+),", note[0] if note else "")
            check(m is not None and m.group(1) == os.path.join(home, ".local", "share", "zarnok"),
                  "unwritable home: stderr %r" % g.stderr_text())
            if m:
                g.workdir = m.group(2)
                g.wait_for_log(ROW[25], timeout=30)
                wid = g.wait_window()
                check(g.window_size(wid) == (640, 480), "unwritable home: no game window")
                status = g.quit(timeout=60)
                check(status == 0, "unwritable home: exit status %r" % status)
                check(not os.path.exists(m.group(2)), "temporary directory left behind")
                with open(said) as f:
                    check(any(note[0] in w for w in f.read().splitlines()),
                          "the note was not shown in a dialog")

    # No HOME at all, as a stripped environment starts it: the passwd entry's home (unwritable
    # for this account) and then a temporary directory; or an unwritable HOME. A quit signal to
    # the launcher, which has no terminal, reaches the game; the launcher ends with its status
    # and leaves nothing in TMPDIR.
    if os.geteuid() == 0:
        passwd_home = pwd.getpwnam(READONLY_USER).pw_dir
        for sig, given in ((signal.SIGTERM, ""), (signal.SIGINT, ""), (signal.SIGHUP, home)):
            name = signal.Signals(sig).name
            tmp = tempfile.mkdtemp(prefix="tmp-", dir=top)
            os.chmod(tmp, 0o1777)
            with Launched(True, prefix, None, "/", None, home=given, user=READONLY_USER,
                          path=nodialog, tmpdir=tmp) as g:
                deadline = time.time() + 30
                while not reasons(g) and time.time() < deadline and g.running():
                    time.sleep(0.1)
                note = reasons(g)
                m = re.match(r"zarnok: cannot write (\S+); playing from (\S+),",
                             note[0] if note else "")
                if not check(m is not None and
                             m.group(1) == (given or passwd_home) + "/.local/share/zarnok",
                             "HOME %r: stderr %r" % (given, g.stderr_text())):
                    continue
                g.workdir = m.group(2)
                g.wait_for_log(ROW[25], timeout=30)
                g.wait_window()
                g.proc.send_signal(sig)
                try:
                    status = g.wait_exit(timeout=20)
                except Exception as e:
                    check(False, "%s to the launcher: %s" % (name, e))
                    continue
                check(status == 128 + sig, "%s to the launcher: status %r" % (name, status))
                check(not os.path.exists(m.group(2)) and not os.listdir(tmp),
                      "%s: left behind in TMPDIR: %r" % (name, os.listdir(tmp)))
                running = subprocess.run(["pgrep", "-a", "-f", prefix], capture_output=True, text=True)
                check(running.stdout == "", "%s: the game runs on: %r" % (name, running.stdout))

finally:
    for root, dirs, _ in os.walk(top):
        for d in dirs:
            os.chmod(os.path.join(root, d), 0o755)
    shutil.rmtree(top, ignore_errors=True)

check.finish("install: ok")
