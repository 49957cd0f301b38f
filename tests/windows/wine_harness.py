"""The Windows build under Wine, driven like the Linux one (tests/e2e/harness.py).

    with WineGame(linux_build, win_dir) as g:   # win_dir: the unpacked zip's folder
        g.wait_for_log("Startup successful.")

The game's folder is a temporary copy of the zip's (zarnok.exe beside the datafile, so it is a
portable install and keeps its files there), its allegro.cfg asks for DirectX's window and,
as the allegro.cfg zarnok.exe writes for its players does, pacing (ZARNOK_E2E_PACING=0 leaves
it out, as for the Linux games), and each game has a Wine prefix of its own: the template
made once by scripts/windows/build.sh, hard-linked (its registry files copied, as Wine
rewrites them), so a test starts in seconds.
The Wine window is placed where Wine puts it (centred): its offset is read from X.
"""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import Game, HarnessError, _tool  # noqa: E402

EXE = "zarnok.exe"


def win_dir_from_argv():
    if len(sys.argv) < 3:
        print("usage: %s LINUX_BUILD WINDOWS_FOLDER" % sys.argv[0], file=sys.stderr)
        sys.exit(2)
    return sys.argv[1], sys.argv[2]


def helper_exe(win_dir, name):
    """A test helper the Windows build made beside zarnok.exe's build (OUT/game), for win_dir
    OUT/stage/zarnok-VERSION-windows-x86_64."""
    return os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(win_dir))), "game", name)


def wine_path(path):
    """The Windows name of a Linux path (Wine's Z: drive is /)."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class WineGame(Game):
    def __init__(self, build_dir, win_dir, **kw):
        self.win_dir = os.path.abspath(win_dir)
        self.prefix = None
        super().__init__(build_dir, **kw)

    def _prepare_workdir(self):
        super()._prepare_workdir()
        shutil.copyfile(os.path.join(self.win_dir, EXE), os.path.join(self.workdir, EXE))
        cfg = os.path.join(self.workdir, "allegro.cfg")
        if os.path.exists(cfg):
            os.chmod(self.workdir, 0o755)
            with open(cfg, "w") as f:
                f.write("[graphics]\r\ngfx_card = %s\r\n" % ("DXWN" if self.windowed else "DXAC"))
                if os.environ.get("ZARNOK_E2E_PACING", "1") != "0":
                    f.write("[zarnok]\r\npacing = 1\r\n")
            if self.readonly:
                os.chmod(cfg, 0o644)
                os.chmod(self.workdir, 0o555)
        if self.readonly:
            os.chmod(os.path.join(self.workdir, EXE), 0o755)

    def _make_prefix(self):
        # win_dir is OUT/stage/zarnok-VERSION-windows-x86_64
        template = os.path.join(os.path.dirname(os.path.dirname(self.win_dir)), "wine-template")
        self.prefix = os.path.join(self._private, "prefix")
        subprocess.run(["cp", "-al", template, self.prefix], check=True)
        for name in os.listdir(template):
            if name.endswith(".reg"):
                os.remove(os.path.join(self.prefix, name))
                shutil.copyfile(os.path.join(template, name), os.path.join(self.prefix, name))
        if (self.readonly or self.ordinary) and os.geteuid() == 0:
            # Debian's Wine names its server's folder in the prefix's "wineserver" file; the
            # template's names root's, which the other user cannot enter: it makes its own.
            if os.path.exists(os.path.join(self.prefix, "wineserver")):
                os.remove(os.path.join(self.prefix, "wineserver"))
            uid, gid = self.user_ids()
            for folder, dirs, files in os.walk(self.prefix):
                os.lchown(folder, uid, gid)
                for n in files:
                    os.lchown(os.path.join(folder, n), uid, gid)

    def env(self):
        env = super().env()
        env.pop("ALLEGRO", None)  # zarnok.exe points Allegro at its own folder
        env["WINEPREFIX"] = self.prefix
        env["WINEDEBUG"] = "-all"
        env["WINEDLLOVERRIDES"] = "mscoree,mshtml=;winemenubuilder.exe=d"
        # The DirectDraw window is drawn through OpenGL, on Xvfb by Mesa's llvmpipe. Wine's
        # command-stream thread spins waiting for work between frames and llvmpipe wakes a
        # thread a core for each small frame: a paced replay took 1.2 cores under Wine for
        # what one thread draws in 0.2 of one. Both draw the same pictures.
        env["WINE_D3D_CONFIG"] = "csmt=0"
        env["LP_NUM_THREADS"] = "0"
        return env

    def command(self):
        """What runs the game: Wine with zarnok.exe and its options."""
        return ["wine", os.path.join(self.workdir, EXE)] + self.args

    def start(self):
        if self.prefix is None:
            self._make_prefix()
        cmd = self.command()
        if (self.readonly or self.ordinary) and os.geteuid() == 0:
            import pwd
            user = pwd.getpwnam("nobody")
            cmd = ["setpriv", "--reuid=%d" % user.pw_uid, "--regid=%d" % user.pw_gid,
                   "--clear-groups", "--"] + cmd
        # Appending: Wine's side and the Linux libraries it loads write through descriptors of
        # their own, which would otherwise write over each other's lines.
        self._stdout = open(os.path.join(self._private, "stdout.txt"), "ab")
        self._stderr = open(os.path.join(self._private, "stderr.txt"), "ab")
        env = self.env()
        env["HOME"] = self._private
        self.proc = subprocess.Popen(cmd, cwd=self.workdir, env=env, stdin=subprocess.DEVNULL,
                                     stdout=self._stdout, stderr=self._stderr,
                                     start_new_session=True)
        return self.proc

    def close(self):
        super_close = super().close
        if self.prefix and os.path.isdir(self.prefix):
            subprocess.run(["wineserver", "-k"], env=dict(os.environ, WINEPREFIX=self.prefix),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=20)
        super_close()

    def game_pid(self):
        """The Linux process that runs zarnok.exe."""
        out = subprocess.run(["pgrep", "-f", "-s", str(self.proc.pid), "zarnok.exe"],
                             stdout=subprocess.PIPE, text=True).stdout.split()
        return int(out[0]) if out else None

    def window(self, timeout=20):
        """The game's X window: the one Wine named after the program's title, once mapped;
        its place sets the offset of game positions on the screen."""
        env = dict(os.environ, DISPLAY=self.display)
        deadline = time.time() + timeout
        while True:
            out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Zarnok$|^zarnok$"],
                                 stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env,
                                 timeout=10).stdout.split()
            for wid in out:
                info = _tool("xwininfo", "-id", wid, env=env).decode()
                fields = dict(l.strip().split(":", 1) for l in info.splitlines() if ":" in l)
                if int(fields["Width"]) >= 640:
                    self.offset = (int(fields["Absolute upper-left X"]),
                                   int(fields["Absolute upper-left Y"]))
                    return wid.decode()
            if time.time() > deadline:
                raise HarnessError("no game window within %ss%s" % (timeout, self._exit_note()))
            time.sleep(0.2)
