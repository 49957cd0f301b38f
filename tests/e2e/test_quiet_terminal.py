"""A quiet terminal: the sound library's own error lines (ALSA's, about a card that is not there)
go to DEBUG.TXT after the rows that say sound is off and why, and none reaches standard error;
the same with sound working (ALSA complains about its mixer there too). The machine's own ALSA
set-up has no card on a test machine (a card there makes it a second run with sound)."""
from harness import Checks, Game, build_dir_from_argv
from startup_rows import ROW, SOUND_LIBRARY

build = build_dir_from_argv()
check = Checks(verbose=True)

for what, sound in (("the machine's own set-up", True), ("sound into a file", "file")):
    with Game(build, sound=sound) as g:
        g.wait_for_log("Datafiles ready.", timeout=60)
        g.quit()
        log = g.log_lines()
        err = g.stderr_text()
    outcome = 20 if ROW[20] in log else 19
    said = [e for e in log if e.startswith(SOUND_LIBRARY)]
    print("%s: %d sound library lines in the log, e.g. %r" % (what, len(said), said[:1]))
    check("ALSA" not in err, "%s: standard error holds no ALSA line: %r" % (what, err[:300]))
    check(any("ALSA lib" in e for e in said), "%s: the log holds ALSA's lines" % what)
    at = log.index(ROW[outcome]) if ROW[outcome] in log else -1
    check(at > 0 and log[at - 1] == ROW[18], "%s: row 18 then row %d" % (what, outcome))
    if outcome == 19:
        check(at >= 0 and log[at + 1] == "Can not open card/pcm device",
              "%s: the reason follows row 19: %r" % (what, log[at + 1:at + 2]))
        first = at + 2
    else:
        first = at + 1
    check(at >= 0 and log[first:first + len(said)] == said,
          "%s: the library's lines follow the outcome together" % what)

check.finish("quiet terminal: all checks passed")
