"""Pointer and keys through the XTest extension, from this process (ctypes): a few
milliseconds, where starting xdotool takes a tenth of a second or more on a busy machine,
which is too slow for aiming and leaves unknown when the X server has taken the input."""
import ctypes
import ctypes.util
import os

import xgrab

# Modifier names as xdotool writes them ("alt+Return"), and the keys that give them.
MODIFIERS = {"alt": "Alt_L", "shift": "Shift_L", "ctrl": "Control_L", "super": "Super_L"}


class HarnessError(RuntimeError):
    """A step of an end-to-end test that did not come about (the harness names it)."""


class XInput:
    def __init__(self, display):
        x11 = self.x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
        xtst = self.xtst = ctypes.CDLL(ctypes.util.find_library("Xtst"))
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XStringToKeysym.restype = ctypes.c_ulong
        x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
        x11.XChangeKeyboardControl.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p]
        xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                           ctypes.c_ulong]
        xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                              ctypes.c_ulong]
        xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                              ctypes.c_int, ctypes.c_ulong]
        self.dpy = x11.XOpenDisplay(display.encode())
        if not self.dpy:
            raise HarnessError("cannot open display %s" % display)
        # Tests take the X server away on purpose: the connection dies, the tests go on.
        xgrab.survive_loss(self.dpy)
        # F12 is held until the game has dumped its frame: the X server must not repeat it.
        self.repeat_off("F12")

    def repeat_off(self, name=None):
        """The X server repeats the key `name` no more, or no key at all when name is None
        (XKeyboardControl's auto_repeat_mode AutoRepeatModeOff, 0)."""
        KB_KEY, KB_AUTO_REPEAT_MODE = 1 << 6, 1 << 7
        control = (ctypes.c_int * 8)(0, 0, 0, 0, 0, 0, self._code(name) if name else 0, 0)
        self.x11.XChangeKeyboardControl(self.dpy, (KB_KEY if name else 0) | KB_AUTO_REPEAT_MODE,
                                        control)
        self.x11.XFlush(self.dpy)

    def _code(self, name):
        code = self.x11.XKeysymToKeycode(self.dpy, self.x11.XStringToKeysym(name.encode()))
        if not code:
            raise HarnessError("no key gives %r" % name)
        return code

    @staticmethod
    def chord(name):
        """The keys to hold for a key name as xdotool takes it, modifiers first: "alt+Return"
        is Alt_L and Return, "R" is Shift_L and r."""
        parts = name.split("+") if len(name) > 1 else [name]
        keys = [MODIFIERS.get(p.lower(), p) for p in parts[:-1]]
        last = parts[-1]
        if len(last) == 1 and last.isalpha() and last.isupper():
            keys.append("Shift_L")
            last = last.lower()
        return keys + [last]

    def _sync(self):
        if self.dpy in xgrab.lost_displays():
            raise HarnessError("the X server went away")
        self.x11.XSync(self.dpy, 0)

    def key(self, name, down):
        """One key down or up. Returns once the X server has taken it (XSync), so that whatever
        is waited for next comes after the event."""
        self.xtst.XTestFakeKeyEvent(self.dpy, self._code(name), 1 if down else 0, 0)
        self._sync()

    def move(self, x, y):
        """Moves the pointer; returns once the X server has moved it."""
        self.xtst.XTestFakeMotionEvent(self.dpy, -1, x, y, 0)
        self._sync()

    def button(self, number, down):
        self.xtst.XTestFakeButtonEvent(self.dpy, number, 1 if down else 0, 0)
        self._sync()

    def close(self, server_alive=True):
        """Closes the connection; with the server gone, only its socket (Xlib would try to
        talk to it)."""
        if self.dpy:
            if server_alive and self.dpy not in xgrab.lost_displays():
                self.x11.XCloseDisplay(self.dpy)
            else:
                os.close(self.x11.XConnectionNumber(self.dpy))
            self.dpy = None
