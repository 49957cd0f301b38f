"""Pictures of an X screen read from this process (XGetImage through ctypes): a few
milliseconds, taken at the moment asked for, where starting ImageMagick's import takes a tenth
of a second or more of CPU and longer still on a busy machine."""
import ctypes
import ctypes.util
import os

Z_PIXMAP = 2
ALL_PLANES = ctypes.c_ulong(0xFFFFFFFF)


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_char)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


_x11 = None


def _lib():
    global _x11
    if _x11 is None:
        x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XGetImage.restype = ctypes.POINTER(_XImage)
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x11.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
        x11.XSetIOErrorExitHandler.argtypes = [ctypes.c_void_p, _EXIT_HANDLER, ctypes.c_void_p]
        window = ctypes.POINTER(ctypes.c_ulong)
        number = ctypes.POINTER(ctypes.c_int)
        x11.XQueryPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, window, window, number,
                                      number, number, number, ctypes.POINTER(ctypes.c_uint)]
        _x11 = x11
    return _x11


# Xlib ends the program when the X server goes away under a connection, unless told otherwise:
# tests take the server away on purpose. The connection is dead then; grab() says so.
_EXIT_HANDLER = ctypes.CFUNCTYPE(None, ctypes.c_void_p, ctypes.c_void_p)


@_EXIT_HANDLER
def _lost(dpy, data):
    _lost_displays.add(dpy)


_lost_displays = set()


def survive_loss(dpy):
    """Keeps this program alive when the X server under connection dpy goes away."""
    _lib().XSetIOErrorExitHandler(dpy, _lost, None)


def lost_displays():
    """The connections whose X server has gone away."""
    return _lost_displays


class Screen:
    """One connection to a display; grab() returns (width, height, RGB bytes) of a box of the
    root window, or None where the screen is not 32 bits a pixel with 8-bit channels (the
    caller then asks import)."""

    def __init__(self, display):
        self.x11 = _lib()
        self.dpy = self.x11.XOpenDisplay(display.encode())
        if not self.dpy:
            raise OSError("cannot open display %s" % display)
        survive_loss(self.dpy)
        self.root = self.x11.XDefaultRootWindow(self.dpy)

    def grab(self, x, y, w, h, step=1):
        """With step > 1, only every step-th pixel of every step-th row, from the top left: the
        picture of a scaled window at the game's own size, without converting what it drops."""
        if self.dpy in _lost_displays:
            raise OSError("the X server went away")
        img = self.x11.XGetImage(self.dpy, self.root, x, y, w, h, ALL_PLANES, Z_PIXMAP)
        if not img:
            raise OSError("XGetImage failed")
        try:
            i = img.contents
            if (i.bits_per_pixel != 32 or i.byte_order != 0 or i.red_mask != 0xFF0000
                    or i.green_mask != 0xFF00 or i.blue_mask != 0xFF):
                return None
            per_line = i.bytes_per_line // 4
            raw = ctypes.string_at(i.data, i.bytes_per_line * h)
        finally:
            self.x11.XDestroyImage(img)
        if step > 1 or per_line != w:
            words = memoryview(raw).cast("I")
            raw = b"".join(words[r * per_line:r * per_line + w:step].tobytes()
                           for r in range(0, h, step))
            w, h = len(range(0, w, step)), len(range(0, h, step))
        rgb = bytearray(w * h * 3)
        rgb[0::3] = raw[2::4]
        rgb[1::3] = raw[1::4]
        rgb[2::3] = raw[0::4]
        return w, h, bytes(rgb)

    def pointer(self):
        """Where the pointer is on the screen, (x, y)."""
        if self.dpy in _lost_displays:
            raise OSError("the X server went away")
        root, child = ctypes.c_ulong(), ctypes.c_ulong()
        x, y, wx, wy = (ctypes.c_int() for _ in range(4))
        mask = ctypes.c_uint()
        if not self.x11.XQueryPointer(self.dpy, self.root, ctypes.byref(root),
                                      ctypes.byref(child), ctypes.byref(x), ctypes.byref(y),
                                      ctypes.byref(wx), ctypes.byref(wy), ctypes.byref(mask)):
            raise OSError("the pointer is not on this screen")
        if self.dpy in _lost_displays:
            raise OSError("the X server went away")
        return x.value, y.value

    def close(self, server_alive=True):
        """Closes the connection; with the server gone, only its socket (Xlib would try to
        talk to it)."""
        if self.dpy:
            if server_alive and self.dpy not in _lost_displays:
                self.x11.XCloseDisplay(self.dpy)
            else:
                os.close(self.x11.XConnectionNumber(self.dpy))
            self.dpy = None
