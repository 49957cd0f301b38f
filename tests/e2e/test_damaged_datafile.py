"""Datafiles that pass the framing check but hold a damaged or unexpected object, each repacked
under the right password: start-up ends as for a missing datafile (the datafile error row, the
stages undone, the same exit status), never with a crash or a hang."""
import os
import subprocess
import tempfile

from harness import Checks, Game, build_dir_from_argv
from startup_rows import expected_run, match_log

build = build_dir_from_argv()
check = Checks()
CASES = ("bitmap-depth-7", "bitmap-depth-1", "bitmap-depth-9", "font-header", "module-damage",
         "221-objects", "font-as-data", "bitmap-as-font", "sample-as-data", "palette-12-bytes")
tool = os.path.join(build, "tests", "datafile", "zarnok_datmutate")
good = os.path.join(build, "ZRNKDAT2.DAT")


def crashed(g):
    err = g.stderr_text()
    return any(s in err for s in ("Segmentation", "double free", "Aborted", "Sanitizer",
                                  "Shutting down Allegro"))


with Game(build, datafile="missing") as g:
    missing_status = g.wait_exit(timeout=30)

expected = expected_run(sound=False, datafile_ok=False)
with tempfile.TemporaryDirectory(prefix="zarnok-damaged-") as tmp:
    for case in CASES:
        path = os.path.join(tmp, case + ".dat")
        subprocess.run([tool, good, "write", case, path], check=True, timeout=60)
        with Game(build, datafile="missing", start=False) as g:
            with open(path, "rb") as src, open(g.path("ZRNKDAT2.DAT"), "wb") as dst:
                dst.write(src.read())
            g.start()
            try:
                status = g.wait_exit(timeout=30)
            except Exception as e:
                check(False, "%s: %s" % (case, e))
                continue
            check(status == missing_status, "%s: exit status %r, a missing datafile gives %r"
                  % (case, status, missing_status))
            diff = match_log(g.log_lines(), expected)
            check(diff is None, "%s: log:\n%s" % (case, diff))
            check(not crashed(g), "%s: stderr:\n%s" % (case, g.stderr_text()))

check.finish("damaged datafiles: ok")
