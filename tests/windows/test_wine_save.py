"""The Windows form of the crash-safe save holds its promise under Wine: zarnok_savekill.exe
(the game's replaceFileContents alone) killed with SIGKILL at random moments of saving
TOPTEN2.DAT over and over leaves the whole old or the whole new file every time, never a torn
one, and the next save clears the dead writer's temporary file; a table the player made
read-only (no write bits: Windows' read-only attribute under Wine) is refused and left as it
was."""
import os
import random
import signal
import subprocess
import time

from wine_harness import WineGame, helper_exe, win_dir_from_argv, wine_path
from harness import Checks

KILLS = 30
build, win_dir = win_dir_from_argv()
check = Checks()
rng = random.Random(34)

with WineGame(build, win_dir, windowed=True, start=False, xserver=False) as g:
    g._make_prefix()
    exe = helper_exe(win_dir, "zarnok_savekill.exe")
    table = g.path("TOPTEN2.DAT")
    with open(table, "wb") as f:
        f.write(bytes(360))
    env = g.env()
    # wineserver stays up between the runs, so each starts in a fraction of a second.
    subprocess.run(["wineserver", "-p10"], env=env, check=True)
    seen, torn, temps = set(), 0, 0
    for _ in range(KILLS):
        p = subprocess.Popen(["wine", exe, wine_path(table), "loop"], env=env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(rng.uniform(0.4, 1.2))
        p.send_signal(signal.SIGKILL)
        p.wait()
        with open(table, "rb") as f:
            blob = f.read()
        if len(blob) != 360 or len(set(blob)) != 1:
            torn += 1
        else:
            seen.add(blob[0])
        temps = max(temps, len([n for n in os.listdir(g.workdir) if n.endswith(".tmp")]))
    print("%d kills: %d different whole tables, %d torn, at most %d temporary file(s) left"
          % (KILLS, len(seen), torn, temps))
    check(torn == 0, "%d of %d kills left a torn table" % (torn, KILLS))
    check(len(seen) > 5, "only %d different tables were seen: the kills came too early" % len(seen))
    check(temps <= 1, "%d temporary files beside the table" % temps)

    r = subprocess.run(["wine", exe, wine_path(table), "once"], env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    check(r.returncode == 0, "a save after the kills was refused")
    check(open(table, "rb").read() == bytes([0x55]) * 360, "the save after the kills is not whole")
    check(not [n for n in os.listdir(g.workdir) if n.endswith(".tmp")],
          "the dead writers' temporary files are still there")

    with open(table, "wb") as f:
        f.write(bytes([7]) * 360)
    os.chmod(table, 0o444)
    r = subprocess.run(["wine", exe, wine_path(table), "once"], env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    check(r.returncode == 1, "a read-only table was saved over (status %d)" % r.returncode)
    check(open(table, "rb").read() == bytes([7]) * 360, "the read-only table changed")
    os.chmod(table, 0o644)

check.finish("the table survives %d kills mid-save and a read-only file" % KILLS)
