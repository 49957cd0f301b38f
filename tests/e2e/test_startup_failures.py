"""Start-up failures: no datafile, one stored under another password, a truncated one, one
without the palette, a FIFO, a directory or a device in its place, no X display. Each stops at its stage, undoes what was done, logs the
documented lines, exits with the stage's result code and writes the log's error row, and only
that, as one "zarnok:" line to standard error. A missing sound card is logged and is no
failure: status 0 and no such line."""

from harness import Checks, Game, build_dir_from_argv
from startup_rows import ROW, expected_run, match_log, rows

build = build_dir_from_argv()
check = Checks()


def crashed(g):
    err = g.stderr_text()
    return any(s in err for s in ("Segmentation", "double free", "Aborted", "Sanitizer"))


def reason_lines(g):
    """The lines the game wrote to standard error for the player (ALSA adds its own)."""
    return [l for l in g.stderr_text().splitlines() if l.startswith("zarnok:")]


# Each case: how the game is started, its whole expected log, its exit status and the row that
# says why on standard error.
no_datafile = expected_run(sound=False, datafile_ok=False)
cases = [
    ("missing", dict(datafile="missing"), no_datafile, 5, 24),
    ("wrongpass", dict(datafile="wrongpass"), no_datafile, 5, 24),
    ("truncated", dict(datafile="truncated"), no_datafile, 5, 24),
    ("nopalette", dict(datafile="nopalette"), no_datafile, 5, 24),
    # No file at all in its place: refused at once, never waited on.
    ("fifo", dict(datafile="fifo"), no_datafile, 5, 24),
    ("directory", dict(datafile="directory"), no_datafile, 5, 24),
    ("device", dict(datafile="device"), no_datafile, 5, 24),
    # allegro_init itself fails: nothing was installed, so only the log is closed.
    ("no display", dict(xserver=False), rows(21, 1, 3, 4, 22), 1, 4),
]
for name, options, expected, want_status, error_row in cases:
    with Game(build, **options) as g:
        try:
            status = g.wait_exit(timeout=30)
        except Exception as e:  # a hang is as much a failure as a wrong log
            check(False, "%s: %s" % (name, e))
            continue
        check(status == want_status, "%s: exit status %r, not %d" % (name, status, want_status))
        check(reason_lines(g) == ["zarnok: " + ROW[error_row]],
              "%s: standard error:\n%s" % (name, g.stderr_text()))
        diff = match_log(g.log_lines(), expected)
        check(diff is None, "%s: log:\n%s" % (name, diff))
        check(not crashed(g), "%s: stderr shows a crash:\n%s" % (name, g.stderr_text()))

# No sound card: row 19 and Allegro's reason, and start-up still goes all the way.
with Game(build, sound=False) as g:
    g.wait_for_log(ROW[2], timeout=30)
    entries = g.log_lines()
    at = entries.index(ROW[19]) if ROW[19] in entries else -1
    check(at > 0 and entries[at - 1] == ROW[18], "row 19 follows row 18: %r" % entries)
    check(at > 0 and entries[at + 1].strip() and entries[at + 1] != ROW[2],
          "Allegro's error text follows row 19: %r" % entries)
    check(ROW[20] not in entries, "no-sound run claims a sound card")
    g.wait_for_log(ROW[25], timeout=30)
    status = g.quit(timeout=60)
    check(status == 0, "no-sound run exit status %r" % status)
    check(reason_lines(g) == [], "no-sound run reports a failure:\n%s" % g.stderr_text())
    diff = match_log(g.log_lines(), expected_run(sound=False, datafile_ok=True))
    check(diff is None, "no-sound run log:\n%s" % diff)

check.finish("ok")
