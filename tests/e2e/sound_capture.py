"""Reading the sound the game played into ALSA's file sink (harness sound="file"): 16-bit
unsigned stereo at 44100 Hz. The sink takes samples faster than the clock, so stretches are
marked by the capture's size when the game or the test acts, never by elapsed time."""
import array
import math
import os
import sys
import time

from harness import HarnessError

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
