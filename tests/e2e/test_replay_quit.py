"""A replay hears every quit and no file makes the game wait: SIGTERM, SIGINT and SIGHUP end a
--replay at once with 128 + the signal, saying so; Escape in a replay is reported as Escape;
a FIFO, a directory or a device given to --replay is refused at once with its reason; a FIFO
as "shot.raw" refuses the watcher's F12 (logged) and the replay goes on; a regular "shot.raw"
gets the frame shown, and nothing else in the folder changes. Numbers read the same in a German
locale."""
# e2e-timeout: 300
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

from harness import NON_FILES, Checks, Game, build_dir_from_argv, place_non_file

build = build_dir_from_argv()
check = Checks()
HERE = os.path.dirname(os.path.abspath(__file__))
LOST = os.path.join(HERE, "..", "replays", "golden", "lost.zrp")  # 58 s of play


def replay(**kw):
    g = Game(build, windowed=True, start=False, args=["--replay", "lost.zrp"], **kw)
    return g


def started(g):
    shutil.copyfile(LOST, g.path("lost.zrp"))
    g.start()
    g.wait_for_log("Datafiles ready.", timeout=60)
    g.wait_window(timeout=30)
    time.sleep(2.0)


for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
    name = signal.Signals(sig).name
    with replay() as g:
        started(g)
        g.proc.send_signal(sig)
        try:
            status = g.wait_exit(timeout=10)
        except Exception as e:
            check(False, "%s: the replay went on: %s" % (name, e))
            continue
        check(status == 128 + sig, "%s: exit status %r" % (name, status))
        check("(stopped by a quit signal)." in g.stdout_text(),
              "%s: replay's line %r" % (name, g.stdout_text()))
        check(g.log_lines()[-1:] == ["DEBUG SESSION closed."], "%s: log %r" % (name, g.log_lines()[-3:]))

# Escape is Escape, not the recording's end.
with replay() as g:
    started(g)
    g.key("Escape")
    status = g.wait_exit(timeout=10)
    check(status == 0, "Escape: exit status %r" % status)
    check("(stopped by Escape)." in g.stdout_text(), "Escape: replay's line %r" % g.stdout_text())

# No file at all in the recording's place: refused at once.
for kind in NON_FILES:
    with Game(build, windowed=True, start=False, args=["--replay", "f.zrp"]) as g:
        place_non_file(g.path("f.zrp"), kind)
        g.start()
        try:
            status = g.wait_exit(timeout=20)
        except Exception as e:
            check(False, "%s: --replay waits on it: %s" % (kind, e))
            continue
        check(status == 1, "%s: exit status %r" % (kind, status))
        check("zarnok: Recording f.zrp ignored: it is not a regular file." in g.stderr_text(),
              "%s: stderr %r" % (kind, g.stderr_text()))

# The watcher's F12: a FIFO as shot.raw is refused and logged, the replay goes on; a regular
# shot.raw gets the frame shown. Nothing else in the folder is written.
with replay() as g:
    os.mkfifo(g.path("shot.raw"))
    started(g)
    g.key("F12")
    try:
        g.wait_for_log("Screenshot not saved: shot.raw cannot be written as a regular file.",
                       timeout=10)
    except Exception as e:
        check(False, "F12 on a FIFO: %s" % e)
    g.proc.send_signal(signal.SIGTERM)
    try:
        check(g.wait_exit(timeout=10) == 128 + signal.SIGTERM, "F12 on a FIFO: exit status")
    except Exception as e:
        check(False, "F12 on a FIFO froze the replay: %s" % e)
with replay() as g:
    started(g)
    before = sorted(os.listdir(g.workdir))
    g.key("F12")
    try:
        g.wait_for_file("shot.raw", timeout=10)
        time.sleep(0.5)
        check(os.path.getsize(g.path("shot.raw")) == 640 * 480, "shot.raw is not one whole frame")
    except Exception as e:
        check(False, "the watcher's F12: %s" % e)
    g.proc.send_signal(signal.SIGTERM)
    g.wait_exit(timeout=10)
    after = sorted(os.listdir(g.workdir))
    check(after == sorted(before + ["shot.raw"]), "the replay wrote %r" % sorted(set(after) - set(before)))

# The same numbers in every locale: a German one writes no decimal comma anywhere.
locales = tempfile.mkdtemp(prefix="zarnok-locale-")
made = subprocess.run(["localedef", "-i", "de_DE", "-f", "UTF-8",
                       os.path.join(locales, "de_DE.UTF-8")], capture_output=True, text=True)
if check(made.returncode in (0, 1) and os.path.isdir(os.path.join(locales, "de_DE.UTF-8")),
         "no German locale could be made: %s" % made.stderr):
    german = {"LOCPATH": locales, "LC_ALL": "de_DE.UTF-8", "LANG": "de_DE.UTF-8"}
    with replay(extra_env=german) as g:
        started(g)
        g.key("Escape")
        g.wait_exit(timeout=10)
        out = g.stdout_text()
        check(re.search(r"hit ratio \d\.\d{4} \(stopped by Escape\)\.", out) is not None,
              "German locale: replay's line %r" % out)
        line = [l for l in g.log_lines() if l.startswith("Replay of ")]
        check(len(line) == 1 and line[0] in out, "German locale: log %r" % line)
shutil.rmtree(locales, ignore_errors=True)

check.finish("replay quits and files: ok")
