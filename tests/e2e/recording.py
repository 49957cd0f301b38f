"""The game's own clock in a game's recording (LASTGAME.ZRP): its ticks, each with the input
the game read in it. A test that means game time (so many ticks after something) reads it
here, never from the wall clock, which a busy machine stretches."""
import struct
import zlib

MAGIC = b"ZARNOKRP"
# Magic, format, version, settings, generator, spacing, results, counts (the tick count 16
# bytes before the end); format 2 has the build's platform and compiler after the version.
HEADER_SIZE = {1: 200, 2: 240}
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
    header = HEADER_SIZE.get(struct.unpack_from("<I", blob, 8)[0])
    if header is None:
        raise ValueError("%s is a recording of an unknown format" % path)
    count = struct.unpack_from("<I", blob, header - 16)[0]
    body = zlib.decompress(blob[header:-4])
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
