"""What the player hears, captured through ALSA's file sink (16-bit unsigned stereo,
44100 Hz): the menu is silent, a game with music plays it from its first moments, the left
cannon's shots add a left-leaning effect on top, Escape fades the music to near silence
over the end countdown, and with the music switched off in the menu only the effects sound.

The file sink is not real time: it takes samples faster than the clock. Segments are
therefore marked by the capture's size at the moments the game or the test acts, never
by elapsed time."""
import time

from harness import Checks, Game, HarnessError, build_dir_from_argv
from journey import enter_menu
from sound_capture import FRAME, RATE, levels, rms, size, wait_growth

build = build_dir_from_argv()
check = Checks(verbose=True)


def music_lines(g):
    return [e for e in g.log_lines() if "DUMB plyr:" in e]


# ---- A game with the music on ----
with Game(build, sound="file") as g:
    enter_menu(g)
    menu = size(g)
    check(menu > 0 and rms(g, 0, menu) < 20, "the menu is silent (RMS %.1f over %d frames)"
          % (rms(g, 0, menu), menu // FRAME))
    g.key("1")
    g.wait_for_log("a) DUMB plyr:", timeout=20)
    started = size(g)

    # The first second of sound of the game: the music.
    first = wait_growth(g, 1.0)
    music = rms(g, started, first)
    check(music > 500, "music from the start of the game (RMS %.0f)" % music)

    # Holding the left button fires the left cannon again and again; its shots sound on the
    # left (pan 10), so the left channel gains on the right.
    g.move(320, 150)
    calm_start = size(g)
    calm_end = wait_growth(g, 1.0)
    g._x("xdotool", "mousedown", "1")
    fire_start = size(g)
    # Shots come 12 ticks apart and the sink runs ahead of the clock: take a stretch long
    # enough to hold several of them, whatever the pace.
    fire_end = wait_growth(g, 4.0)
    g._x("xdotool", "mouseup", "1")
    cl, cr = levels(g, calm_start, calm_end)
    fl, fr = levels(g, fire_start, fire_end)
    print("music alone L/R %.0f/%.0f, with fire L/R %.0f/%.0f" % (cl, cr, fl, fr))
    # The music keeps its balance within a few per cent (0.97..1.05 over the whole piece).
    check(cl / cr < 1.08, "the music alone is balanced (L/R %.2f)" % (cl / cr))
    check(fl / fr > 1.12, "the left cannon's shots tip the balance left (L/R %.2f)" % (fl / fr))
    ring = wait_growth(g, 0.5)  # let the last shot ring out
    before = rms(g, ring, wait_growth(g, 1.0))

    # Escape: the music fades over the 3-second countdown until the player stops.
    esc = size(g)
    # The game reads the key's state once a tick: hold it long enough to be seen.
    g._x("xdotool", "keydown", "Escape", "sleep", "0.3", "keyup", "Escape")
    g.wait_for_log("b) DUMB plyr:", timeout=30)
    stopped = size(g)
    n = 12
    part = (stopped - esc) // n // FRAME * FRAME
    parts = [rms(g, esc + i * part, esc + (i + 1) * part) for i in range(n)]
    print("music before Escape RMS %.0f; %.1f s captured over the countdown, in twelfths: %s"
          % (before, (stopped - esc) / FRAME / RATE, " ".join("%.0f" % p for p in parts)))
    # The game sets each tick's volume on the player, but what the sink takes was rendered a
    # buffer or two earlier, and how far ahead the sink runs differs from machine to machine:
    # the last twelfth still holds some of the louder ticks before it (a tenth to a sixth of
    # the level before Escape has been seen). Without a fade it stays near the full level.
    check(parts[-1] < 0.25 * before, "near silence at the end (%.0f against %.0f)"
          % (parts[-1], before))
    half = n // 2
    # The music's own swells ride on the fade and can lift one twelfth over the one before,
    # so the fall is followed in sixths.
    sixths = [(parts[i] + parts[i + 1]) / 2 for i in range(0, n, 2)]
    check(all(sixths[i + 1] < sixths[i] for i in range(len(sixths) // 2 - 1, len(sixths) - 1)),
          "the level falls through the second half of the countdown")
    check(sum(parts[half:]) < 0.6 * sum(parts[:half]), "the second half is much quieter")
    g.wait_for_log("c) DUMB plyr: 0 | DUMB duh: 0", timeout=10)
    check(len(music_lines(g)) == 3, "lines a, b and c once each")
    g.quit(timeout=60)

# ---- The music switched off in the menu: effects only ----
with Game(build, sound="file") as g:
    enter_menu(g)
    g.key("m")
    g.key("1")
    g.move(320, 150)
    # The game is running once the held button makes the cannon heard.
    g._x("xdotool", "mousedown", "1")
    deadline = time.time() + 20
    mark = size(g)
    while rms(g, mark, size(g)) < 200:
        if time.time() > deadline:
            raise HarnessError("no shot heard")
        time.sleep(0.1)
    fire_start = size(g)
    fire_end = wait_growth(g, 4.0)
    g._x("xdotool", "mouseup", "1")
    fl, fr = levels(g, fire_start, fire_end)
    wait_growth(g, 1.5)  # the last shot dies away
    quiet_start = size(g)
    quiet_end = wait_growth(g, 1.0)
    quiet = rms(g, quiet_start, quiet_end)
    print("effects only: firing L/R %.0f/%.0f, between shots RMS %.1f" % (fl, fr, quiet))
    check(fl > 300 and fl > 1.3 * fr, "shots heard on the left without music")
    check(quiet < 30, "no music under the effects (RMS %.1f)" % quiet)
    g.key("Escape")
    g.quit(timeout=60)
    check(music_lines(g) == [], "no music lines with the music off")

check.finish("all sound checks passed")
