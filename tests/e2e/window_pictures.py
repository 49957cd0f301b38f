"""Pictures of the window as a scaled-window test needs them: waiting for a still or a changed
picture, checking that a scaled picture is made of whole blocks, and the language screen and the
menu taken the same way in every window a test compares."""
import time

from harness import HarnessError

# Where the game screen shows its pause mark (a black panel with a frame), bounds included: on a
# pause, and while the window is away from the focus.
PAUSE_MARK = (170, 70, 469, 153)


def in_pause_mark(x, y):
    x1, y1, x2, y2 = PAUSE_MARK
    return x1 <= x <= x2 and y1 <= y <= y2


def shows_pause_mark(img):
    """Whether the 640x480 picture shows the pause mark: its panel mostly black."""
    x1, y1, x2, y2 = PAUSE_MARK
    return img.count((0, 0, 0), PAUSE_MARK) > 0.6 * (x2 - x1 + 1) * (y2 - y1 + 1)


def steady(grab, what, timeout=20):
    """A capture that equals the one taken half a second before."""
    deadline = time.time() + timeout
    last = grab()
    while True:
        time.sleep(0.5)
        now = grab()
        if now.data == last.data:
            return now
        if time.time() > deadline:
            raise HarnessError("%s never stood still" % what)
        last = now


def changed(grab, last, failure, timeout=20):
    """Waits until grab() shows something other than the picture last."""
    deadline = time.time() + timeout
    while grab().data == last.data:
        if time.time() > deadline:
            raise HarnessError(failure)
        time.sleep(0.2)


def whole_blocks(img, s):
    """Whether every s x s block of the picture is one colour."""
    small = img.every(s)
    row = small.width * 3
    for y in range(small.height):
        part = small.data[y * row:(y + 1) * row]
        wide = bytearray(row * s)
        for k in range(s):
            for c in range(3):
                wide[3 * k + c::3 * s] = part[c::3]
        for k in range(s):
            yy = y * s + k
            if img.data[yy * row * s:(yy + 1) * row * s] != bytes(wide):
                return False
    return True


def language_and_menu(g, grab):
    """The language screen with the pointer at game position (300, 200), then the menu with the
    pointer where the menu puts it; each as grab() sees it."""
    g.wait_for_log("Datafiles ready.", timeout=60)
    g.wait_window()
    # The pointer is drawn by Allegro's own thread: on a busy machine a still picture right after
    # the move can still show it where it was. Wait for the screen, move, and wait for the move.
    before = steady(grab, "the language screen")
    g.move(300, 200)
    changed(grab, before, "the pointer did not move on the language screen")
    language = steady(grab, "the language screen")
    g.key("2")
    changed(grab, language, "the language screen did not give way to the menu")
    menu = steady(grab, "the menu")
    return language, menu
