"""The game's own clock in a game's recording (LASTGAME.ZRP): its ticks, each with the input
the game read in it. A test that means game time (so many ticks after something) reads it
here, never from the wall clock, which a busy machine stretches."""
import struct
import zlib

MAGIC = b"ZARNOKRP"
HEADER_SIZE = 200  # magic, format, version, settings, generator, spacing, results, counts
TICKS_AT = 184  # the tick count; the checkpoint count, body size and packed size follow
FLAG_F12 = 8
FLAG_OWED = 16


def _varint(body, at):
    value, shift = 0, 0
    while True:
        b = body[at]
        at += 1
        value |= (b & 0x7F) << shift
        if not b & 0x80:
            return value, at
        shift += 7


def ticks(path):
    """The flags byte of every tick of the recording at path, in order."""
    with open(path, "rb") as f:
        blob = f.read()
    if blob[:8] != MAGIC:
        raise ValueError("%s is not a recording" % path)
    count = struct.unpack_from("<I", blob, TICKS_AT)[0]
    body = zlib.decompress(blob[HEADER_SIZE:-4])
    flags, at = [], 0
    for _ in range(count):
        _, at = _varint(body, at)  # pointer x, y as changes
        _, at = _varint(body, at)
        f = body[at]
        at += 1
        if f & FLAG_OWED:
            _, at = _varint(body, at)
        flags.append(f)
    return flags


def f12_runs(path):
    """(first, last) tick numbers, counted from 1, of each run of ticks with F12 down."""
    runs = []
    for i, f in enumerate(ticks(path), start=1):
        if f & FLAG_F12:
            if runs and runs[-1][1] == i - 1:
                runs[-1][1] = i
            else:
                runs.append([i, i])
    return [tuple(r) for r in runs]
