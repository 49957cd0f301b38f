"""The start-up and shutdown log lines as the game writes them, for the e2e checks."""

ROW = {
    1: "Initialising startup...",
    2: "Startup successful.",
    3: "Initialising Allegro...",
    4: "Error: Allegro couldn't be started!",
    5: "Allegro initialised.",
    6: "Initialising mouse...",
    8: "Mouse initialised.",
    9: "Initialising timer...",
    11: "Timer initialised.",
    12: "Initialising keyboard-handler...",
    14: "Keyboard-handler initialised.",
    17: "Graphicsmode ready.",
    18: "Initializing soundcard...",
    19: "Error: No compatible soundcard found!",
    20: "Soundcard ready.",
    21: "DEBUG.TXT successfully created.",
    22: "DEBUG SESSION closed.",
    23: "Loading datafiles...",
    24: "Error: One of the datafiles cannot be loaded!",
    25: "Datafiles ready.",
    26: "Unloading datafiles...",
    27: "Datafiles unloaded.",
    29: "Creating backbuffer...",
    30: "Backbuffer ready.",
    33: "Freeing up memory...",
    34: "Memory is free.",
}
GRAPHICS_LINE = "Switching to graphicsmode... (640x480x8bpp)"
# Stands for the line with Allegro's own error text after row 19.
ALLEGRO_ERROR = object()


def rows(*numbers):
    return [ROW[n] for n in numbers]


def expected_run(sound, datafile_ok):
    """The whole log of a run that reaches the menus (datafile_ok) or stops at the datafile."""
    seq = rows(21, 1, 3, 5, 9, 11, 6, 8, 12, 14, 18)
    seq += rows(20) if sound else [ROW[19], ALLEGRO_ERROR]
    seq += rows(2) + [GRAPHICS_LINE] + rows(17, 29, 30, 29, 30, 23)
    if datafile_ok:
        seq += rows(25, 26, 27, 33, 34, 33, 34, 22)
    else:
        seq += rows(24, 33, 34, 33, 34, 22)
    return seq


# What the sound library itself writes while sound is installed goes to the log after the
# outcome's rows, each line after this; the game's own rows are matched without them.
SOUND_LIBRARY = "Sound library: "


def match_log(entries, expected):
    """Returns None when entries, less the sound library's lines, follow expected exactly, else a
    readable difference."""
    entries = [e for e in entries if not e.startswith(SOUND_LIBRARY)]
    known = set(ROW.values()) | {GRAPHICS_LINE}
    problems = []
    if len(entries) != len(expected):
        problems.append("%d entries, expected %d" % (len(entries), len(expected)))
    for i, (got, want) in enumerate(zip(entries, expected)):
        if want is ALLEGRO_ERROR:
            # Allegro's own text: present, and not one of the game's rows.
            if not got.strip() or got in known:
                problems.append("entry %d: %r is not an Allegro error text" % (i, got))
        elif got != want:
            problems.append("entry %d: %r, expected %r" % (i, got, want))
    if problems:
        return "\n".join(problems) + "\nlog entries:\n" + "\n".join(entries)
    return None
