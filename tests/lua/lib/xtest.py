#!/usr/bin/env python3
"""What the Lua tests ask of the X server of $DISPLAY, through Xlib and the
XTEST extension (the libraries wxWidgets itself loads):

  xtest.py where TITLE        prints the screen x and y of the top-left corner
                              of the window titled TITLE (nothing when none)
  xtest.py click X Y [BUTTON] moves the pointer to X, Y on the screen and
                              presses and releases BUTTON there (1: left)
  xtest.py key TITLE KEYS     gives the window titled TITLE the keyboard focus
                              and types KEYS there: key names joined by "+",
                              the modifiers first ("ctrl+o", "F5", "a")
  xtest.py resize TITLE W H   gives the window titled TITLE a new size
Key and resize exit with 3, sending nothing, while the window is not shown.
"""
import ctypes
import sys

x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
P, I, U = ctypes.c_void_p, ctypes.c_int, ctypes.c_uint
x11.XOpenDisplay.restype = P
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [P]
x11.XQueryTree.argtypes = [P, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                           ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)), ctypes.POINTER(U)]
x11.XFetchName.argtypes = [P, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
x11.XTranslateCoordinates.argtypes = [P, ctypes.c_ulong, ctypes.c_ulong, I, I, ctypes.POINTER(I),
                                      ctypes.POINTER(I), ctypes.POINTER(ctypes.c_ulong)]
x11.XFree.argtypes = [P]
x11.XSync.argtypes = [P, I]
x11.XCloseDisplay.argtypes = [P]
xtst.XTestFakeMotionEvent.argtypes = [P, I, I, I, ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [P, U, I, ctypes.c_ulong]
xtst.XTestFakeKeyEvent.argtypes = [P, U, I, ctypes.c_ulong]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [P, ctypes.c_ulong]
x11.XSetInputFocus.argtypes = [P, ctypes.c_ulong, I, ctypes.c_ulong]
x11.XResizeWindow.argtypes = [P, ctypes.c_ulong, U, U]
L = ctypes.c_long
UL = ctypes.c_ulong


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", I), ("y", I), ("width", I), ("height", I), ("border_width", I), ("depth", I),
                ("visual", P), ("root", UL), ("c_class", I), ("bit_gravity", I), ("win_gravity", I),
                ("backing_store", I), ("backing_planes", UL), ("backing_pixel", UL), ("save_under", I),
                ("colormap", UL), ("map_installed", I), ("map_state", I), ("all_event_masks", L),
                ("your_event_mask", L), ("do_not_propagate_mask", L), ("override_redirect", I),
                ("screen", P)]


x11.XGetWindowAttributes.argtypes = [P, UL, ctypes.POINTER(XWindowAttributes)]
IS_VIEWABLE = 2
MODIFIERS = {"ctrl": "Control_L", "shift": "Shift_L", "alt": "Alt_L"}


def find(dpy, window, title):
    name = ctypes.c_char_p()
    if x11.XFetchName(dpy, window, ctypes.byref(name)) and name.value is not None:
        found = name.value.decode("utf-8", "replace") == title
        x11.XFree(name)
        if found:
            return window
    root, parent = ctypes.c_ulong(), ctypes.c_ulong()
    children, count = ctypes.POINTER(ctypes.c_ulong)(), U()
    if not x11.XQueryTree(dpy, window, ctypes.byref(root), ctypes.byref(parent), ctypes.byref(children),
                          ctypes.byref(count)):
        return None
    kids = [children[i] for i in range(count.value)]
    if children:
        x11.XFree(children)
    for kid in kids:
        hit = find(dpy, kid, title)
        if hit:
            return hit
    return None


# X errors (a window not mapped yet takes no focus) are not fatal: the Lua
# tests look at the outcome and try again.
ERROR_HANDLER = ctypes.CFUNCTYPE(I, P, P)(lambda display, event: 0)
x11.XSetErrorHandler.argtypes = [ctypes.CFUNCTYPE(I, P, P)]


def main(args):
    x11.XSetErrorHandler(ERROR_HANDLER)
    dpy = x11.XOpenDisplay(None)
    if not dpy:
        sys.exit("xtest.py: no X display")
    root = x11.XDefaultRootWindow(dpy)
    if args[0] == "where":
        window = find(dpy, root, args[1])
        if window:
            x, y, child = I(), I(), ctypes.c_ulong()
            x11.XTranslateCoordinates(dpy, window, root, 0, 0, ctypes.byref(x), ctypes.byref(y),
                                      ctypes.byref(child))
            print(x.value, y.value)
    elif args[0] == "click":
        button = int(args[3]) if len(args) > 3 else 1
        xtst.XTestFakeMotionEvent(dpy, -1, int(args[1]), int(args[2]), 0)
        xtst.XTestFakeButtonEvent(dpy, button, 1, 0)
        xtst.XTestFakeButtonEvent(dpy, button, 0, 0)
    elif args[0] in ("key", "resize"):
        window = find(dpy, root, args[1])
        if not window:
            sys.exit("xtest.py: no window titled " + args[1])
        attributes = XWindowAttributes()
        if not x11.XGetWindowAttributes(dpy, window, ctypes.byref(attributes)) or \
                attributes.map_state != IS_VIEWABLE:
            sys.exit(3)  # not on the screen yet: nothing is sent
        if args[0] == "resize":
            x11.XResizeWindow(dpy, window, int(args[2]), int(args[3]))
        else:
            x11.XSetInputFocus(dpy, window, 2, 0)  # RevertToParent, CurrentTime
            x11.XSync(dpy, 0)
            codes = []
            for name in args[2].split("+"):
                keysym = x11.XStringToKeysym(MODIFIERS.get(name, name).encode())
                codes.append(x11.XKeysymToKeycode(dpy, keysym))
            for code in codes:
                xtst.XTestFakeKeyEvent(dpy, code, 1, 0)
            for code in reversed(codes):
                xtst.XTestFakeKeyEvent(dpy, code, 0, 0)
    else:
        sys.exit("xtest.py: where TITLE | click X Y [BUTTON] | key TITLE KEYS | resize TITLE W H")
    x11.XSync(dpy, 0)
    x11.XCloseDisplay(dpy)


main(sys.argv[1:])
