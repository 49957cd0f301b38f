"""The F12 dump as the pause and display tests take it: the key pressed, and the file the game
writes anew waited for (a paused game writes the same bytes again, so its time tells)."""
import os
import time


def dump(g, timeout=10):
    """A fresh F12 dump: the raw 640x480 picture of the game screen, or None."""
    path = g.path("shot.raw")

    def stamp():
        try:
            st = os.stat(path)
            return st.st_mtime_ns, st.st_size
        except FileNotFoundError:
            return None

    before = stamp()
    g.key("F12")
    deadline = time.time() + timeout
    while time.time() < deadline:
        time.sleep(0.1)
        now = stamp()
        if now is not None and now != before and now[1] == 640 * 480:
            time.sleep(0.1)  # written whole
            with open(path, "rb") as f:
                return f.read()
    return None
