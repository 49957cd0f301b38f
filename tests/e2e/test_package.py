# e2e-timeout: 300
"""The Debian package as a distribution ships it (make deb), unpacked with dpkg -x into a
temporary root: everything in its place (/usr/games, /usr/share/games/zarnok, the desktop
entry, AppStream data, icons, man pages, the copyright file with the fonts' licences), the
version the game reports is the package's, and the launcher starts the game from there under
Xvfb with the player's files in the player's own directory. zarnok-shot2png turns a frame into
a picture. Without a built package the test is skipped (status 77), never passed."""
import glob
import gzip
import os
import shutil
import subprocess
import sys
import tempfile

from harness import Checks, Game, build_dir_from_argv
from startup_rows import ROW

build = build_dir_from_argv()
check = Checks()
here = os.path.dirname(os.path.abspath(__file__))
deb_dir = os.environ.get("ZARNOK_DEB_DIR") or os.path.join(here, "..", "..", "build-deb")
debs = sorted(glob.glob(os.path.join(deb_dir, "zarnok_*.deb")))
if not debs:
    print("no package in %s: run make deb first" % deb_dir)
    sys.exit(77)
deb = debs[-1]


def run(*args, **kw):
    return subprocess.run(list(args), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          timeout=60, **kw)


def field(name):
    return run("dpkg-deb", "-f", deb, name).stdout.decode().strip()


top = tempfile.mkdtemp(prefix="zarnok-deb-")
try:
    root = os.path.join(top, "root")
    r = run("dpkg", "-x", deb, root)
    check(r.returncode == 0, "dpkg -x: %s" % r.stderr.decode())
    usr = os.path.join(root, "usr")
    version = field("Version")
    check(field("Package") == "zarnok" and field("Section") == "games",
          "control: %s %s" % (field("Package"), field("Section")))

    launcher = os.path.join(usr, "games", "zarnok")
    for path, executable in (("games/zarnok", True), ("games/zarnok-shot2png", True),
                             ("libexec/zarnok/zarnok", True),
                             ("share/games/zarnok/ZRNKDAT2.DAT", False),
                             ("share/applications/zarnok.desktop", False),
                             ("share/metainfo/io.github.zarnok.zarnok.metainfo.xml", False),
                             ("share/man/man6/zarnok.6.gz", False),
                             ("share/man/man6/zarnok-shot2png.6.gz", False),
                             ("share/doc/zarnok/copyright", False)) + tuple(
            ("share/icons/hicolor/%dx%d/apps/zarnok.png" % (s, s), False)
            for s in (32, 48, 64, 128)):
        full = os.path.join(usr, path)
        ok = os.path.isfile(full) and (not executable or os.access(full, os.X_OK))
        check(ok, "package lacks %s/usr/%s" % ("an executable " if executable else "", path))
    check(os.path.getsize(os.path.join(usr, "share/games/zarnok/ZRNKDAT2.DAT")) ==
          os.path.getsize(os.path.join(build, "ZRNKDAT2.DAT")), "packaged datafile differs in size")

    # One version everywhere: the game's --version, the package, the AppStream release, the
    # man page's header. --help and --version need no display.
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    r = run(launcher, "--version", env=env)
    check(r.returncode == 0 and r.stdout.decode().strip() == "zarnok " + version,
          "zarnok --version %r against the package's %s" % (r.stdout, version))
    r = run(launcher, "--help", env=env)
    check(r.returncode == 0 and "--fullscreen" in r.stdout.decode(), "zarnok --help %r" % r.stdout)
    metainfo = os.path.join(usr, "share/metainfo/io.github.zarnok.zarnok.metainfo.xml")
    with open(metainfo) as f:
        check('<release version="%s"' % version in f.read(), "AppStream release is not " + version)
    with gzip.open(os.path.join(usr, "share/man/man6/zarnok.6.gz"), "rt") as f:
        check('"Zarnok %s"' % version in f.readline(), "man page not of version " + version)
    r = run("appstreamcli", "validate", "--no-net", metainfo)
    check(r.returncode == 0, "appstreamcli validate:\n%s" % r.stdout.decode())
    r = run("desktop-file-validate", os.path.join(usr, "share/applications/zarnok.desktop"))
    check(r.returncode == 0 and not r.stdout.strip(), "desktop-file-validate: %s" % r.stdout)
    with open(os.path.join(usr, "share/doc/zarnok/copyright")) as f:
        text = f.read()
    for needle in ("License: Expat", "License: OFL-1.1", "License: bitstream-vera",
                   "Jonas Hecksher", "Bitstream, Inc."):
        check(needle in text, "copyright file lacks %r" % needle)

    # The launcher from the unpacked root, as a desktop starts it: a window, the files in the
    # player's XDG directory, nothing written into the package's tree.
    before = sorted(os.path.relpath(os.path.join(d, f), root)
                    for d, _, fs in os.walk(root) for f in fs)
    xdg = os.path.join(top, "xdg")
    user_dir = os.path.join(xdg, "zarnok")
    with Game(build, windowed=True, start=False) as g:
        own = g.workdir
        env = g.env()
        env.pop("ALLEGRO", None)
        env["XDG_DATA_HOME"] = xdg
        env["HOME"] = top
        g._stdout = open(os.path.join(g._private, "stdout.txt"), "wb")
        g._stderr = open(os.path.join(g._private, "stderr.txt"), "wb")
        g.proc = subprocess.Popen([launcher], cwd=top, env=env, stdin=subprocess.DEVNULL,
                                  stdout=g._stdout, stderr=g._stderr, start_new_session=True)
        g.workdir = user_dir
        try:
            g.wait_for_log(ROW[25], timeout=30)
            wid = g.wait_window()
            check(g.window_size(wid) == (640, 480), "window %r" % (g.window_size(wid),))
            check(g.quit(timeout=60) == 0, "exit status of the packaged game")
            check(g.log_lines()[-1:] == [ROW[22]], "DEBUG.TXT in the player's directory")
        finally:
            g.workdir = own
    check(os.path.realpath(os.path.join(user_dir, "ZRNKDAT2.DAT")) ==
          os.path.join(usr, "share/games/zarnok/ZRNKDAT2.DAT"), "datafile link")
    after = sorted(os.path.relpath(os.path.join(d, f), root) for d, _, fs in os.walk(root) for f in fs)
    check(before == after, "the game wrote into the package's tree: %r"
          % sorted(set(after) - set(before)))

    # zarnok-shot2png in the player's directory, where its defaults are.
    with open(os.path.join(user_dir, "shot.raw"), "wb") as f:
        f.write(bytes([15]) * (640 * 480))
    r = run(os.path.join(usr, "games", "zarnok-shot2png"), cwd=user_dir)
    png = os.path.join(user_dir, "shot.png")
    ok = r.returncode == 0 and os.path.isfile(png)
    if ok:
        with open(png, "rb") as f:
            head = f.read(26)
        ok = head[12:16] == b"IHDR" and head[16:24] == (640).to_bytes(4, "big") + \
            (480).to_bytes(4, "big") and head[25] == 3
    check(ok, "zarnok-shot2png: %d %s" % (r.returncode, r.stderr.decode()))
finally:
    shutil.rmtree(top, ignore_errors=True)

check.finish("package: ok")
