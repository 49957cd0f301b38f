"""Reading the sound the game played into ALSA's file sink (harness sound="file"): 16-bit
unsigned stereo at 44100 Hz. The sink takes samples faster than the clock, so stretches are
marked by the capture's size when the game or the test acts, never by elapsed time."""
import array
import collections
import math
import os
import subprocess
import sys
import time

from harness import DATAFILE_NAME, HarnessError

FRAME = 4  # bytes per stereo frame
RATE = 44100


def size(g):
    return os.path.getsize(g.audio_path) // FRAME * FRAME


def wait_growth(g, seconds, timeout=30):
    """Waits until `seconds` more of sound have been captured; returns the new size."""
    target = size(g) + int(seconds * RATE) * FRAME
    deadline = time.time() + timeout
    while size(g) < target:
        if time.time() > deadline:
            raise HarnessError("the capture stopped growing")
        time.sleep(0.02)
    return target


def levels(g, start, end):
    """RMS of the left and right channel between two capture offsets."""
    with open(g.audio_path, "rb") as f:
        f.seek(start)
        blob = f.read(max(0, end - start) // FRAME * FRAME)
    a = array.array("H")
    a.frombytes(blob)
    if sys.byteorder != "little":
        a.byteswap()
    if not a:
        return 0.0, 0.0
    left = math.sqrt(sum((v - 32768) ** 2 for v in a[0::2]) / (len(a) / 2))
    right = math.sqrt(sum((v - 32768) ** 2 for v in a[1::2]) / (len(a) / 2))
    return left, right


def rms(g, start, end):
    """RMS of both channels together between two capture offsets."""
    l, r = levels(g, start, end)
    return math.sqrt((l * l + r * r) / 2)


# One buffer of the music player as the sink took it (tests/e2e/music_gain.cpp): the capture's
# buffer `index` from the music's start, at byte `offset`, holds the song's buffer `song` (-1:
# no sound) played at `gain` times the song rendered unfaded, give or take `sigma`.
MusicBuffer = collections.namedtuple("MusicBuffer", "index offset song gain sigma")


def music_buffers(g, build):
    """The capture so far as the music player's buffers, measured against the song itself."""
    out = subprocess.run([os.path.join(build, "tests", "e2e", "zarnok_music_gain"),
                          os.path.join(build, DATAFILE_NAME), g.audio_path],
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
    if out.returncode != 0:
        raise HarnessError("zarnok_music_gain: %s" % out.stderr.decode(errors="replace").strip())
    lines = out.stdout.decode().splitlines()
    return [MusicBuffer(int(j), int(o), int(k), float(gn), float(sg))
            for j, o, k, gn, sg in (line.split() for line in lines[1:])]
