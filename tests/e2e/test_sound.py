"""What the player hears, captured through ALSA's file sink (16-bit unsigned stereo,
44100 Hz): the menu is silent, a game with music plays it from its first moments, the left
cannon's shots add a left-leaning effect on top, Escape fades the music to near silence
over the end countdown, and with the music switched off in the menu only the effects sound.
The fade is measured against the song itself, rendered unfaded by zarnok_music_gain.

The file sink is not real time: it takes samples faster than the clock. Segments are
therefore marked by the capture's size at the moments the game or the test acts, never
by elapsed time."""
import statistics
import time

from harness import Checks, Game, HarnessError, build_dir_from_argv
from journey import enter_menu
from sound_capture import FRAME, levels, music_buffers, rms, size, wait_growth

build = build_dir_from_argv()
check = Checks(verbose=True)


def music_lines(g):
    return [e for e in g.log_lines() if "DUMB plyr:" in e]


# A lost game's music: each tick sets the player's volume to the end countdown's ticks left
# over 75, so what the player renders falls by one 75th a tick from full to silence.
END_COUNTDOWN = 75


def check_fade(buffers, ring, esc):
    """The fade measured against the song itself: each buffer's gain over the same stretch
    of the song rendered unfaded, in 75ths of the level before Escape. The song's own swells
    do not enter it, nor does how far the sink runs ahead of the game's ticks.

    Allegro's ALSA driver hands the sink a period of 1024 frames each 10 ms of its
    background thread: one player buffer (4096 frames) every 40 ms, a tick's time, so the
    capture's buffers are a clock of their own. The game renders a buffer on a tick that
    finds a half of the stream free, at that tick's volume; a half it did not refill in time
    is played again. So every new buffer after Escape holds a whole number of 75ths, fewer
    than the one before, and they fall by one for each buffer of the sink's clock."""
    music = [b for b in buffers if b.song >= 0 and b.gain > 4 * b.sigma]
    before = [b for b in music if ring <= b.offset < esc]
    if not check(len(before) >= 15, "the music before Escape found in the capture (%d buffers)"
                 % len(before)):
        return
    full = statistics.median(b.gain for b in before)

    def n(b):
        return END_COUNTDOWN * b.gain / full

    def n_sigma(b):
        return END_COUNTDOWN * b.sigma / full

    steady = [b for b in before if n_sigma(b) < 0.1]
    check(len(steady) >= 15 and all(abs(n(b) - END_COUNTDOWN) < 0.25 for b in steady),
          "the music keeps its level up to Escape (%d clean buffers, %.2f..%.2f 75ths)"
          % (len(steady), min(map(n, steady), default=0), max(map(n, steady), default=0)))
    # Each song buffer once, where the sink first took it; the fade from the first one below
    # full level on, up to the silence where the player stopped.
    new, seen = [], set()
    for b in buffers:
        if b.song < 0 and new and n(new[-1]) < END_COUNTDOWN - 0.5:
            break
        if b in music and b.offset >= esc and b.song not in seen:
            new.append(b)
        seen.add(b.song)
    # (A sound effect can pull a buffer's fit below full level; the fade starts at a buffer
    # measured exactly.)
    first = next((i for i, b in enumerate(new)
                  if n(b) < END_COUNTDOWN - 0.5 and n_sigma(b) < 0.03), None)
    fade = new[first:] if first is not None else []
    print("the fade, 75ths at the sink's buffer: %s"
          % " ".join("%.1f@%d" % (n(b), b.index) for b in fade))
    if fade:
        print("then: %s" % " ".join("%.1f+-%.1f@%d(song %d)" % (n(b), n_sigma(b), b.index, b.song)
                                    for b in buffers if fade[-1].index < b.index)[:400])
    if not check(len(fade) >= 10, "the music fades after Escape (%d buffers below full level)"
                 % len(fade)):
        return
    # Each step, in the buffers measured exactly: a sound effect over a buffer moves its fit
    # more than its residual tells (up to five sigmas have been seen), so those without one;
    # and not the buffer the player stopped within, measured over its first frames only, where
    # DUMB still smooths the step from the buffer before (its 1 75th has measured 0.94 over
    # 1024 frames, as rendered here).
    exact = [b for b in fade[:-1] if n_sigma(b) < 0.03]
    worst = max((abs(n(b) - round(n(b))) for b in exact), default=1)
    check(len(exact) >= 10 and worst < 0.2,
          "each buffer of the fade is played at a whole number of 75ths (%d measured, off by "
          "%.2f at most)" % (len(exact), worst))
    steps = [round(n(b)) for b in exact]
    check(all(b < a for a, b in zip(steps, steps[1:])),
          "the fade falls from buffer to buffer, never holds or rises")
    # The fall per buffer of the sink's clock: the median slope over all pairs, which one
    # stall of the game or the sink does not move.
    slopes = sorted((n(b) - n(a)) / (b.index - a.index)
                    for i, a in enumerate(fade) for b in fade[i + 1:])
    slope = -statistics.median(slopes)
    check(0.87 < slope < 1.15, "the fade falls one 75th a tick (%.3f per buffer)" % slope)
    last = n(fade[-1])
    check(last < 6, "the fade ends near silence (%.1f 75ths in the last buffer with music)" % last)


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
    wait_growth(g, 2.0)  # the level before Escape: some twenty of the player's buffers

    # Escape: the music fades over the 3-second countdown until the player stops.
    esc = size(g)
    # The game reads the key's state once a tick: hold it long enough to be seen.
    g._x("xdotool", "keydown", "Escape", "sleep", "0.3", "keyup", "Escape")
    g.wait_for_log("b) DUMB plyr:", timeout=30)
    g.wait_for_log("c) DUMB plyr: 0 | DUMB duh: 0", timeout=10)
    # The player has stopped; what the sink took before is in the file once it has written on.
    wait_growth(g, 0.5)
    check_fade(music_buffers(g, build), ring, esc)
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
