"""The window as a desktop sees it, under a window manager: titled "Zarnok", of the class the
desktop entry's StartupWMClass names (so a taskbar matches the two), and carrying the game's icon
in _NET_WM_ICON, the very pictures the build draws for the icon theme."""
import os
import subprocess

from harness import Checks, Game, build_dir_from_argv

build = build_dir_from_argv()
check = Checks(verbose=True)
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def desktop_entry_class():
    with open(os.path.join(SOURCE, "packaging", "zarnok.desktop")) as f:
        for line in f:
            if line.startswith("StartupWMClass="):
                return line.strip().split("=", 1)[1]
    return None


def icons(numbers):
    """The pictures of a _NET_WM_ICON value: {size: [ARGB, ...]}."""
    out = {}
    i = 0
    while i + 2 <= len(numbers):
        w, h = numbers[i], numbers[i + 1]
        out[(w, h)] = numbers[i + 2:i + 2 + w * h]
        i += 2 + w * h
    return out


def png_argb(path):
    """The pixels of a PNG as ARGB numbers, transparent ones as 0."""
    raw = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], stdout=subprocess.PIPE,
                         check=True).stdout
    px = []
    for i in range(0, len(raw), 4):
        r, g, b, a = raw[i:i + 4]
        px.append((a << 24 | r << 16 | g << 8 | b) if a else 0)
    return px


with Game(build, wm=True) as g:
    g.wait_for_log("Datafiles ready.", timeout=60)
    w = g.window()
    props = g._x("xprop", "-id", w, "WM_CLASS", "WM_NAME").decode()
    print(props.strip())
    entry_class = desktop_entry_class()
    check(entry_class == "Zarnok", "the desktop entry names the class Zarnok (%r)" % entry_class)
    check('WM_CLASS(STRING) = "zarnok", "%s"' % entry_class in props,
          "the window's class is the desktop entry's StartupWMClass")
    check('WM_NAME(STRING) = "Zarnok"' in props, "the window is titled Zarnok")

    value = g._x("xprop", "-id", w, "-notype", "-f", "_NET_WM_ICON", "32c", " = $0+",
                 "_NET_WM_ICON").decode()
    numbers = [int(n) for n in value.split("=", 1)[1].replace(",", " ").split()] if "=" in value else []
    pictures = icons(numbers)
    print("icon sizes:", sorted(pictures))
    check({(16, 16), (32, 32), (48, 48), (64, 64)} <= set(pictures), "the icon comes in 16 to 64")
    for size in (32, 48, 64):
        theme = os.path.join(build, "icons", "%dx%d" % (size, size), "zarnok.png")
        carried = pictures.get((size, size))
        check(carried is not None and carried == png_argb(theme),
              "the %dx%d icon is the icon theme's picture" % (size, size))
    shown = [p for p in pictures.get((32, 32), []) if p >> 24]
    check(len(shown) > 100 and len(set(shown)) > 3, "the icon shows a picture (%d pixels)" % len(shown))
    g.quit()

check.finish("window identity: all checks passed")
