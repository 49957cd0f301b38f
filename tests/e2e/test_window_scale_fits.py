"""A scale larger than the desktop can show: --scale 3 (or `scale = 3` in allegro.cfg) on a
1920x1080 desktop with a window manager opens the 2x window, the largest that fits, with one line
saying so on standard error and in DEBUG.TXT; a scale that fits is kept without a word."""
from harness import Checks, Game, build_dir_from_argv

build = build_dir_from_argv()
check = Checks(verbose=True)
SAID = "Scale 3 does not fit the desktop (1920x1080): the window opens at scale 2."

for how, args, cfg in (("--scale 3", ["--scale", "3"], ""), ("scale = 3", [], "[zarnok]\nscale = 3\n"),
                       ("--scale 2", ["--scale", "2"], "")):
    with Game(build, screen=(1920, 1080), wm=True, args=args, start=False) as g:
        if cfg:
            with open(g.path("allegro.cfg"), "a") as f:
                f.write(cfg)
        g.start()
        g.wait_for_log("Graphicsmode ready.", timeout=60)
        size = g.window_size(g.window())
        check(size == (1280, 960), "%s: the window is %dx%d" % (how, size[0], size[1]))
        lines = [l for l in g.stderr_text().splitlines() if "does not fit" in l]
        logged = [e for e in g.log_lines() if "does not fit" in e]
        if how == "--scale 2":
            check(not lines and not logged, "%s: nothing said (%r %r)" % (how, lines, logged))
        else:
            check(lines == ["zarnok: " + SAID], "%s: standard error says %r" % (how, lines))
            check(logged == [SAID], "%s: the log says %r" % (how, logged))
        g.quit()

check.finish("scale that fits: all checks passed")
