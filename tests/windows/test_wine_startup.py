"""zarnok.exe under Wine starts as the Linux game does: the same start-up rows in DEBUG.TXT, a
window titled "Zarnok", and the player's files kept beside the exe. Without its
datafile it stops with code 5, the datafile's row in DEBUG.TXT and on standard error, and a
message box titled "Zarnok" that the player closes."""
import os
import subprocess
import time

from wine_harness import WineGame, win_dir_from_argv
from harness import Checks, HarnessError, parse_log_line
from startup_rows import ALLEGRO_ERROR, ROW, expected_run

build, win_dir = win_dir_from_argv()
check = Checks()


def rows_match(lines, expected):
    if len(lines) != len(expected):
        return False
    return all(e is ALLEGRO_ERROR or line == e for line, e in zip(lines, expected))


with WineGame(build, win_dir, windowed=True) as g:
    g.wait_for_log("Datafiles ready.", timeout=120)
    wid = g.wait_window(timeout=30)
    deadline = time.time() + 10
    title = None
    while title != "Zarnok" and time.time() < deadline:
        title = g._x("xdotool", "getwindowname", wid).decode().strip()
        time.sleep(0.2)
    check(title == "Zarnok", "window title %r, not 'Zarnok'" % title)
    # Up to the menu the rows are Linux's. (Leaving with Escape after keys went to the window
    # hangs now and then under Wine inside Allegro's DirectDraw shutdown, so the whole log of
    # a run, its shutdown rows too, is checked with a replay, which ends by itself:
    # test_wine_replays.)
    lines = g.log_lines()
    check(rows_match(lines, expected_run(False, True)[:len(lines)]) and ROW[25] in lines,
          "start-up rows differ from Linux's:\n%s" % "\n".join(lines))
    # Every line carries the time stamp the Linux log has.
    stamps = [parse_log_line(l)[0] for l in g.log_raw_lines()]
    check(all(stamps), "a log line without its time stamp")
    check(os.path.exists(g.path("allegro.cfg")), "no allegro.cfg beside zarnok.exe")

with WineGame(build, win_dir, windowed=True, datafile="missing") as g:
    g.wait_for_log(ROW[24], timeout=120)
    # The failure waits in a message box (smaller than the game's window, which is also
    # titled Zarnok) until the player closes it.
    env = dict(os.environ, DISPLAY=g.display)
    # Wine opens the box well after the log's last row on a busy machine (over 30 s seen).
    # A window seen small may be the game's own on its way out: a window gone before it takes the
    # focus is looked for again.
    deadline = time.time() + 60
    box = None
    while box is None and time.time() < deadline:
        for wid in subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Zarnok$"],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                  env=env).stdout.split():
            try:
                if g.window_size(wid.decode())[0] < 640:
                    g._x("xdotool", "windowfocus", "--sync", wid.decode())
                    box = wid.decode()
                    break
            except HarnessError:
                pass
        time.sleep(0.3)
    check(box, "no message box titled Zarnok")
    check(g.running(), "the game ended before its message was read")
    if box:
        g.key("Return")
    try:
        status = g.wait_exit(30)
    except HarnessError:
        status = None
    check(status == 5, "exit status %r without a datafile, not 5" % status)
    check(rows_match(g.log_lines(), expected_run(False, False)),
          "failed start's rows differ from Linux's:\n%s" % g.log_text())
    check("zarnok: " + ROW[24] in g.stderr_text(),
          "standard error lacks the row: %r" % g.stderr_text()[-300:])

check.finish("zarnok.exe under Wine: start-up rows, title, failed start with its message box")
