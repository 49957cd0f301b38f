"""A window manager on the test's X server, for what only a managed window shows: the close
button's message, the title bar, the focus given and taken, pointer grabs against a desktop.
Openbox sends WM_DELETE_WINDOW for its close binding (Alt+F4) and leaves grabs to the server.

    with Game(build, wm=True) as g:     # the harness starts openbox before the game
        w = g.wait_window()             # the game's window (managed_window below); g.offset is
                                        # now where the window manager put it
"""
import os
import subprocess
import time

from harness import HarnessError

WINDOW_CLASS = "Zarnok"


def start_window_manager(display, home):
    """Starts openbox on `display` with its stock settings (HOME points at an empty folder, so no
    user's settings come in) and waits until it has taken the screen. Returns the process."""
    env = dict(os.environ, DISPLAY=display, HOME=home)
    env.pop("XAUTHORITY", None)
    proc = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, start_new_session=True)
    deadline = time.time() + 20
    while True:
        out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=10).stdout
        if b"window id" in out:
            break
        if proc.poll() is not None or time.time() > deadline:
            proc.kill()
            raise HarnessError("openbox did not start")
        time.sleep(0.1)
    # Openbox names itself early in its start: a window mapped before it has finished starting
    # can stay unmapped for good (Allegro then waits for the game's window for ever; on two busy
    # cores one start in 24 hung so). So it is ready once it has mapped a window of ours.
    left = 20
    r = subprocess.run(["/usr/bin/python3", "-c", _MAP_PROBE, display, str(left)], env=env,
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=left + 10)
    if r.returncode != 0:
        proc.kill()
        raise HarnessError("openbox mapped no window: %s" % r.stdout.decode(errors="replace"))
    return proc


def managed_window(g, timeout=60):
    """The game's own window (found by its class); g.offset becomes its place on the screen, so
    the harness's positions and captures follow the window manager's placement."""
    deadline = time.time() + timeout
    while True:
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", WINDOW_CLASS],
                             env=dict(os.environ, DISPLAY=g.display), stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, timeout=10).stdout.split()
        if out:
            wid = out[0].decode()
            break
        if time.time() > deadline:
            raise HarnessError("no window of class %s within %ss" % (WINDOW_CLASS, timeout))
        time.sleep(0.1)
    g.offset = window_place(g, wid)
    return wid


def window_place(g, wid):
    """The absolute (x, y) of a window's top left pixel."""
    info = g._x("xwininfo", "-id", wid).decode()
    fields = dict(l.strip().split(":", 1) for l in info.splitlines() if ":" in l)
    return int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"])


def pointer_screen(g):
    """The pointer's place on the X screen."""
    out = g._x("xdotool", "getmouselocation").decode()
    fields = dict(kv.split(":", 1) for kv in out.split() if ":" in kv)
    return int(fields["x"]), int(fields["y"])


def close_window(g, wid):
    """Asks to close the window as a player does with the window manager's close binding."""
    g._x("xdotool", "windowactivate", "--sync", wid)
    g._x("xdotool", "key", "--delay", "100", "alt+F4")


# Debian's Python with python3-xlib (the interpreter running the tests may be another one).
# A small window mapped until the window manager shows it (asked again each second), then gone.
_MAP_PROBE = """
import sys, time
from Xlib import X, display
d = display.Display(sys.argv[1])
deadline = time.time() + float(sys.argv[2])
w = d.screen().root.create_window(0, 0, 16, 16, 0, X.CopyFromParent)
while True:
    w.map()
    d.sync()
    asked = time.time()
    while time.time() < asked + 1:
        if w.get_attributes().map_state == X.IsViewable:
            w.destroy()
            d.sync()
            sys.exit(0)
        time.sleep(0.01)
    if time.time() > deadline:
        sys.exit("not shown")
    w.unmap()
"""

_GRAB_PROBE = """
import sys
from Xlib import X, display
d = display.Display(sys.argv[1])
status = d.screen().root.grab_pointer(False, X.ButtonPressMask, X.GrabModeAsync,
                                      X.GrabModeAsync, X.NONE, X.NONE, X.CurrentTime)
d.ungrab_pointer(X.CurrentTime)
d.sync()
print(status)
"""


def pointer_grabbed(g):
    """Whether some client holds the pointer: a grab of our own is refused (AlreadyGrabbed)."""
    out = subprocess.run(["/usr/bin/python3", "-c", _GRAB_PROBE, g.display], check=True,
                         stdout=subprocess.PIPE, timeout=20).stdout.decode().strip()
    return out != str(0)
