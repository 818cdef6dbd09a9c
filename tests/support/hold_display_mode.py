"""Gives the X display one more mode to list, WIDTHxHEIGHT, for as long as
this program runs.

An X server with no real screen (Xvfb) lists only the size it was started
at; a mode a client makes and adds to the output stays listed while that
client keeps its connection, so a game started meanwhile finds two modes and
may switch the display between them. Prints "listed WxH" once the mode is
there, then holds it until the program is stopped or the server goes.

Usage: python3 hold_display_mode.py 800x600   (DISPLAY names the server)
"""

import ctypes
import ctypes.util
import select
import sys


class ModeInfo(ctypes.Structure):
    _fields_ = [("id", ctypes.c_ulong), ("width", ctypes.c_uint), ("height", ctypes.c_uint),
                ("dotClock", ctypes.c_ulong), ("hSyncStart", ctypes.c_uint), ("hSyncEnd", ctypes.c_uint),
                ("hTotal", ctypes.c_uint), ("hSkew", ctypes.c_uint), ("vSyncStart", ctypes.c_uint),
                ("vSyncEnd", ctypes.c_uint), ("vTotal", ctypes.c_uint), ("name", ctypes.c_char_p),
                ("nameLength", ctypes.c_uint), ("modeFlags", ctypes.c_ulong)]


class ScreenResources(ctypes.Structure):
    _fields_ = [("timestamp", ctypes.c_ulong), ("configTimestamp", ctypes.c_ulong),
                ("ncrtc", ctypes.c_int), ("crtcs", ctypes.POINTER(ctypes.c_ulong)),
                ("noutput", ctypes.c_int), ("outputs", ctypes.POINTER(ctypes.c_ulong)),
                ("nmode", ctypes.c_int), ("modes", ctypes.POINTER(ModeInfo))]


def library(name):
    path = ctypes.util.find_library(name)
    if not path:
        sys.exit("hold_display_mode: lib%s is not installed" % name)
    return ctypes.CDLL(path)


def main():
    if len(sys.argv) != 2 or "x" not in sys.argv[1]:
        sys.exit(__doc__)
    width, height = (int(v) for v in sys.argv[1].split("x"))
    x11, xrandr = library("X11"), library("Xrandr")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xrandr.XRRGetScreenResources.restype = ctypes.POINTER(ScreenResources)
    xrandr.XRRGetScreenResources.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    xrandr.XRRCreateMode.restype = ctypes.c_ulong
    xrandr.XRRCreateMode.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ModeInfo)]
    xrandr.XRRAddOutputMode.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong]

    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("hold_display_mode: no X display")
    root = x11.XDefaultRootWindow(display)
    resources = xrandr.XRRGetScreenResources(display, root)
    if not resources or resources.contents.noutput < 1:
        sys.exit("hold_display_mode: the display has no output")
    # A 60 Hz timing with ordinary blanking: Xvfb shows any timing, and a
    # listed refresh rate keeps the mode apart from the server's own.
    name = ("%dx%d" % (width, height)).encode()
    h_total, v_total = width + width // 4, height + height // 25
    mode = ModeInfo(width=width, height=height, dotClock=h_total * v_total * 60,
                    hSyncStart=width + width // 25, hSyncEnd=width + width // 8, hTotal=h_total,
                    vSyncStart=height + 3, vSyncEnd=height + 7, vTotal=v_total, name=name, nameLength=len(name))
    made = xrandr.XRRCreateMode(display, root, ctypes.byref(mode))
    xrandr.XRRAddOutputMode(display, resources.contents.outputs[0], made)
    x11.XSync(display, 0)
    print("listed %dx%d" % (width, height), flush=True)
    # Nothing is asked of the server from here on: its connection becomes
    # readable only when the server ends, and then Xlib's reading of it
    # ends this program.
    x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
    x11.XPending.argtypes = [ctypes.c_void_p]
    connection = x11.XConnectionNumber(display)
    while True:
        select.select([connection], [], [])
        x11.XPending(display)


if __name__ == "__main__":
    main()
