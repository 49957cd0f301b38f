"""Start-up failures: no datafile, one stored under another password, a truncated one.
Each stops at the datafile stage, undoes what was done, logs the documented lines and
exits with status 0. A missing sound card is logged and is no failure."""
import sys

from harness import Game, build_dir_from_argv
from startup_rows import ROW, expected_run, match_log

build = build_dir_from_argv()
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


for variant in ("missing", "wrongpass", "truncated"):
    with Game(build, datafile=variant) as g:
        try:
            status = g.wait_exit(timeout=30)
        except Exception as e:  # a hang is as much a failure as a wrong log
            check(False, "%s: %s" % (variant, e))
            continue
        check(status == 0, "%s: exit status %r" % (variant, status))
        diff = match_log(g.log_lines(), expected_run(sound=False, datafile_ok=False))
        check(diff is None, "%s: log:\n%s" % (variant, diff))
        check("Segmentation" not in g.stderr_text() and "double free" not in g.stderr_text(),
              "%s: stderr shows a crash:\n%s" % (variant, g.stderr_text()))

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
    diff = match_log(g.log_lines(), expected_run(sound=False, datafile_ok=True))
    check(diff is None, "no-sound run log:\n%s" % diff)

if failures:
    sys.exit(1)
print("ok")
