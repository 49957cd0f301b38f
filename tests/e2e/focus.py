"""Another X client to hand the keyboard focus to, as a player switches to another window.
With cover=True it opens over the game's picture (the windowed game sits at the top left), so
the game's window is really damaged while it is away."""
import os
import subprocess
import time

from harness import HarnessError


class OtherWindow:
    def __init__(self, g, cover=False):
        self.g = g
        env = dict(os.environ, DISPLAY=g.display)
        # Beside the game's picture when the screen has room there, so it covers none of it.
        right = g.offset[0] + 640 * g.scale + 20
        beside = "+%d+100" % right if right + 200 <= g.screen[0] else "+700+520"
        geometry = "600x440+20+20" if cover else beside
        self.proc = subprocess.Popen(["xmessage", "-geometry", geometry, "-name", "zarnok-away",
                                      "somewhere else"], env=env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        deadline = time.time() + 20
        while True:
            out = subprocess.run(["xdotool", "search", "--onlyvisible", "--classname",
                                  "zarnok-away"], env=env, stdout=subprocess.PIPE,
                                 stderr=subprocess.DEVNULL, timeout=10).stdout.split()
            if out:
                self.wid = out[0].decode()
                return
            if time.time() > deadline:
                self.close()
                raise HarnessError("the other window did not appear")
            time.sleep(0.1)

    def focus(self):
        """Gives the focus to this window."""
        self.g._x("xdotool", "windowfocus", "--sync", self.wid)

    def close(self):
        self.proc.kill()
        self.proc.wait()
