/* Sends input to the X server in DISPLAY through the XTEST extension, for
 * the command generator's nested loops (requesters, context menus, modal
 * dialogs) that wait for a user:
 *   xinput escape        gives the focus to the top-most mapped window and
 *                        presses Escape
 *   xinput key NAME      presses the key of that X key name (Return, F2, a)
 *                        where the focus is
 *   xinput click X Y [B] moves the pointer to X, Y on the screen and clicks
 *                        button B (default 3, the right button); under a
 *                        window manager only where a window of the program
 *                        is, never on a frame of the manager or the desktop
 *   xinput move X Y      moves the pointer to X, Y on the screen in two
 *                        steps (a hover: tool tips show)
 *   xinput focus [X Y]   gives the focus to the top-most mapped window, or
 *                        to the top-level window at X, Y
 *   xinput key NAME      also Ctrl+NAME, Alt+NAME, Shift+NAME and their
 *                        combinations (Ctrl+Shift+F1): a menu shortcut
 *   xinput type TEXT     types the printable ASCII characters of TEXT where
 *                        the focus is
 *   xinput drag X1 Y1 X2 Y2 [B]
 *                        presses button B (default 1) at X1, Y1, moves the
 *                        pointer to X2, Y2 in a few steps and releases it
 *                        (not from a frame or the desktop either)
 *   xinput close X Y     asks the window manager to close the top-level
 *                        window at X, Y (_NET_CLOSE_WINDOW), as its close
 *                        button does
 *   xinput grab SECONDS FILE
 *                        grabs the pointer and the keyboard on the root
 *                        window, as a window manager does while the user
 *                        moves a window; writes FILE once both are held,
 *                        lets go after SECONDS and removes FILE
 *   xinput wait wm|tray SECONDS
 *                        waits until a window manager runs (its check
 *                        window is set and alive), or a tray host owns the
 *                        notification area and has kept the same window
 *                        for a moment; exit status 1 when it did not come
 * The XTEST declarations are written out here: the library is present with
 * the X server, its development header need not be. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <X11/Xatom.h>
#include <time.h>
#include <unistd.h>

extern int XTestFakeKeyEvent(Display *display, unsigned int keycode, Bool isPress, unsigned long delay);
extern int XTestFakeButtonEvent(Display *display, unsigned int button, Bool isPress, unsigned long delay);
extern int XTestFakeMotionEvent(Display *display, int screen, int x, int y, unsigned long delay);

static int IgnoreErrors(Display *display, XErrorEvent *error) {
  (void)display;
  (void)error;
  return 0;
}
static void Pause(int ms) {
  struct timespec t = {ms / 1000, (ms % 1000) * 1000000L};
  nanosleep(&t, NULL);
}

static void Press(Display *display, KeySym symbol, Bool down) {
  KeyCode key = XKeysymToKeycode(display, symbol);
  if (key) XTestFakeKeyEvent(display, key, down, 0);
}

/* A key name with modifiers in front: Ctrl+Shift+F1, Alt+x. */
static void PressCombination(Display *display, const char *text) {
  KeySym mods[4];
  int count = 0;
  char name[64];
  while (count < 4) {
    const char *plus = strchr(text, '+');
    if (!plus || plus[1] == 0) break;
    size_t n = (size_t)(plus - text);
    if (n >= sizeof name) break;
    memcpy(name, text, n);
    name[n] = 0;
    if (!strcmp(name, "Ctrl")) mods[count++] = XK_Control_L;
    else if (!strcmp(name, "Alt")) mods[count++] = XK_Alt_L;
    else if (!strcmp(name, "Shift")) mods[count++] = XK_Shift_L;
    else break;
    text = plus + 1;
  }
  KeySym symbol = XStringToKeysym(text);
  if (symbol == NoSymbol) return;
  for (int i = 0; i < count; i++) Press(display, mods[i], True);
  Press(display, symbol, True);
  Press(display, symbol, False);
  for (int i = count; i-- > 0;) Press(display, mods[i], False);
}

/* Printable ASCII: its keysym is its code; Shift where the key's first
 * symbol is another one (capitals, most punctuation). */
static void Type(Display *display, const char *text) {
  for (const unsigned char *p = (const unsigned char *)text; *p; p++) {
    if (*p < 32 || *p > 126) continue;
    KeySym symbol = *p == ' ' ? XK_space : (KeySym)*p;
    KeyCode key = XKeysymToKeycode(display, symbol);
    if (!key) continue;
    int per = 0;
    KeySym *map = XGetKeyboardMapping(display, key, 1, &per);
    Bool shift = map && per > 1 && map[0] != symbol && map[1] == symbol;
    if (map) XFree(map);
    if (shift) Press(display, XK_Shift_L, True);
    XTestFakeKeyEvent(display, key, True, 0);
    XTestFakeKeyEvent(display, key, False, 0);
    if (shift) Press(display, XK_Shift_L, False);
    XSync(display, False);
  }
}

static Window WindowProperty(Display *display, Window window, const char *name) {
  Atom atom = XInternAtom(display, name, False), type;
  int format;
  unsigned long count = 0, after;
  unsigned char *data = NULL;
  Window result = None;
  if (XGetWindowProperty(display, window, atom, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
          Success &&
      data && count == 1 && format == 32)
    result = (Window)((unsigned long *)data)[0];
  if (data) XFree(data);
  return result;
}

/* Whether window has the property (WM_STATE marks a client window). */
static Bool HasProperty(Display *display, Window window, Atom property) {
  Atom type = None;
  int format;
  unsigned long count = 0, after;
  unsigned char *data = NULL;
  XGetWindowProperty(display, window, property, 0, 0, False, AnyPropertyType, &type, &format, &count, &after, &data);
  if (data) XFree(data);
  return type != None;
}

/* The client window (the one with WM_STATE) at X, Y, under the frame that
 * the window manager put around it; without a window manager the top-level
 * window there. */
static Window ClientAt(Display *display, int x, int y) {
  Window root = DefaultRootWindow(display), from = root, child = None, top = None;
  Atom state = XInternAtom(display, "WM_STATE", False);
  int fx, fy;
  for (int depth = 0; depth < 8; depth++) {
    if (!XTranslateCoordinates(display, root, from, x, y, &fx, &fy, &child) || child == None) break;
    if (HasProperty(display, child, state)) return child;
    if (from == root) top = child;
    from = child;
  }
  return top;
}

/* Whether a window manager or a tray host is up. */
static Bool Ready(Display *display, const char *what, Window *seen) {
  Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  if (!strcmp(what, "wm")) {
    Window check = WindowProperty(display, root, "_NET_SUPPORTING_WM_CHECK");
    return check != None && XGetWindowAttributes(display, check, &attributes) &&
           WindowProperty(display, check, "_NET_SUPPORTING_WM_CHECK") == check;
  }
  char name[32];
  snprintf(name, sizeof name, "_NET_SYSTEM_TRAY_S%d", DefaultScreen(display));
  Window owner = XGetSelectionOwner(display, XInternAtom(display, name, False));
  Bool same = owner != None && owner == *seen && XGetWindowAttributes(display, owner, &attributes);
  *seen = owner;
  return same;
}

/* Whether a click at X, Y goes to the program. Under a window manager the
 * frames it puts around windows (title bar, borders and their buttons) and
 * the bare desktop are its own: a right click there opens its window menu
 * or its desktop menu, and the next click can pick Iconify, Close or Exit in
 * it, which hides or ends the program's windows behind its back (an
 * iconified window takes its dialogs along, an open requester included, and
 * no Escape reaches it any more). The generator aims at a widget from its
 * window's position, which is that of the frame, so a click near the top
 * of a window can land on the title bar: such clicks are not made. Windows
 * that pass the manager by (the program's menus, popups and lists) and,
 * without a window manager, every window take the click. */
static Bool ForProgram(Display *display, int x, int y) {
  Window root = DefaultRootWindow(display), from = root, child = None, seen = None;
  if (!Ready(display, "wm", &seen)) return True;
  Atom state = XInternAtom(display, "WM_STATE", False);
  int fx, fy;
  for (int depth = 0; depth < 8; depth++) {
    if (!XTranslateCoordinates(display, root, from, x, y, &fx, &fy, &child) || child == None) return False;
    XWindowAttributes attributes;
    if (from == root && XGetWindowAttributes(display, child, &attributes) && attributes.override_redirect)
      return True;
    if (HasProperty(display, child, state)) return True;
    from = child;
  }
  return False;
}

/* The last mapped child of the root in stacking order: the window shown on
 * top, which is where a requester or dialog opened last sits. Under a
 * window manager that is the frame around it: the client inside it (the
 * window with WM_STATE) takes the focus. */
static Window ClientIn(Display *display, Window window, Atom state, int depth) {
  if (HasProperty(display, window, state)) return window;
  if (depth == 0) return None;
  Window root, parent, *children = NULL, found = None;
  unsigned int n = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &n)) return None;
  for (unsigned int i = n; i-- > 0 && found == None;) found = ClientIn(display, children[i], state, depth - 1);
  if (children) XFree(children);
  return found;
}

static Bool IsDock(Display *display, Window window) {
  Atom type, *atoms = NULL, dock = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
  int format;
  unsigned long count = 0, after;
  Bool result = False;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), 0, 16, False, XA_ATOM,
                         &type, &format, &count, &after, (unsigned char **)&atoms) == Success &&
      atoms) {
    for (unsigned long i = 0; i < count; i++) result = result || atoms[i] == dock;
  }
  if (atoms) XFree(atoms);
  return result;
}

static Window TopWindow(Display *display) {
  Window root = DefaultRootWindow(display), parent, *children = NULL, top = None;
  unsigned int count = 0;
  if (!XQueryTree(display, root, &root, &parent, &children, &count)) return None;
  Atom state = XInternAtom(display, "WM_STATE", False);
  for (unsigned int i = count; i-- > 0;) {
    // A window manager keeps small windows of its own mapped off the
    // screen, and a tray host's panel is no place for keys: both are
    // passed over.
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable ||
        attributes.class != InputOutput || attributes.width <= 2 || attributes.height <= 2 ||
        attributes.x + attributes.width <= 0 || attributes.y + attributes.height <= 0)
      continue;
    Window client = ClientIn(display, children[i], state, 3);
    if (client == None) client = children[i];
    if (IsDock(display, client)) continue;
    top = client;
    break;
  }
  if (children) XFree(children);
  return top;
}

int main(int argc, char **argv) {
  Display *display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "xinput: cannot open the display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreErrors);
  if (argc >= 2 && !strcmp(argv[1], "escape")) {
    Window top = TopWindow(display);
    if (top != None) XSetInputFocus(display, top, RevertToPointerRoot, CurrentTime);
    KeyCode key = XKeysymToKeycode(display, XK_Escape);
    XTestFakeKeyEvent(display, key, True, 0);
    XTestFakeKeyEvent(display, key, False, 0);
  } else if (argc >= 2 && !strcmp(argv[1], "focus")) {
    Window top = argc >= 4 ? ClientAt(display, atoi(argv[2]), atoi(argv[3])) : TopWindow(display);
    if (top != None) XSetInputFocus(display, top, RevertToPointerRoot, CurrentTime);
  } else if (argc >= 3 && !strcmp(argv[1], "key")) {
    PressCombination(display, argv[2]);
  } else if (argc >= 3 && !strcmp(argv[1], "type")) {
    Type(display, argv[2]);
  } else if (argc >= 6 && !strcmp(argv[1], "drag")) {
    int x1 = atoi(argv[2]), y1 = atoi(argv[3]), x2 = atoi(argv[4]), y2 = atoi(argv[5]);
    unsigned button = argc >= 7 ? (unsigned)atoi(argv[6]) : 1;
    if (!ForProgram(display, x1, y1)) {
      XCloseDisplay(display);
      return 0;
    }
    XTestFakeMotionEvent(display, -1, x1, y1, 0);
    XTestFakeButtonEvent(display, button, True, 0);
    XSync(display, False);
    for (int i = 1; i <= 6; i++) {
      Pause(15);
      XTestFakeMotionEvent(display, -1, x1 + (x2 - x1) * i / 6, y1 + (y2 - y1) * i / 6, 0);
      XSync(display, False);
    }
    Pause(15);
    XTestFakeButtonEvent(display, button, False, 0);
  } else if (argc >= 4 && !strcmp(argv[1], "close")) {
    Window client = ClientAt(display, atoi(argv[2]), atoi(argv[3]));
    if (client != None) {
      XEvent event;
      memset(&event, 0, sizeof event);
      event.xclient.type = ClientMessage;
      event.xclient.window = client;
      event.xclient.message_type = XInternAtom(display, "_NET_CLOSE_WINDOW", False);
      event.xclient.format = 32;
      event.xclient.data.l[0] = CurrentTime;
      event.xclient.data.l[1] = 2; /* from a pager or the like: the user */
      XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                 &event);
    }
  } else if (argc >= 4 && !strcmp(argv[1], "wait")) {
    Window seen = None;
    int steady = 0, ms = atoi(argv[3]) * 1000;
    for (int waited = 0; waited < ms; waited += 50) {
      if (Ready(display, argv[2], &seen)) steady++;
      else steady = 0;
      if (steady >= (!strcmp(argv[2], "wm") ? 1 : 10)) break;
      Pause(50);
    }
    int ok = steady >= (!strcmp(argv[2], "wm") ? 1 : 10);
    XCloseDisplay(display);
    return ok ? 0 : 1;
  } else if (argc >= 4 && !strcmp(argv[1], "grab")) {
    Window root = DefaultRootWindow(display);
    int pointer = GrabNotViewable, keyboard = GrabNotViewable;
    for (int tries = 0; tries < 100 && (pointer != GrabSuccess || keyboard != GrabSuccess); tries++) {
      if (tries) Pause(50);
      if (pointer != GrabSuccess)
        pointer = XGrabPointer(display, root, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                               GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
      if (keyboard != GrabSuccess)
        keyboard = XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    }
    if (pointer != GrabSuccess || keyboard != GrabSuccess) {
      fprintf(stderr, "xinput: cannot grab the pointer and the keyboard\n");
      XCloseDisplay(display);
      return 1;
    }
    XSync(display, False);
    FILE *held = fopen(argv[3], "w");
    if (held) fclose(held);
    Pause(atoi(argv[2]) * 1000);
    XUngrabKeyboard(display, CurrentTime);
    XUngrabPointer(display, CurrentTime);
    XSync(display, False);
    remove(argv[3]);
  } else if (argc >= 4 && !strcmp(argv[1], "move")) {
    int x = atoi(argv[2]), y = atoi(argv[3]);
    XTestFakeMotionEvent(display, -1, x - 2, y - 2, 0);
    XSync(display, False);
    Pause(50);
    XTestFakeMotionEvent(display, -1, x, y, 0);
  } else if (argc >= 4 && !strcmp(argv[1], "click")) {
    int button = argc >= 5 ? atoi(argv[4]) : 3;
    if (!ForProgram(display, atoi(argv[2]), atoi(argv[3]))) {
      XCloseDisplay(display);
      return 0;
    }
    XTestFakeMotionEvent(display, -1, atoi(argv[2]), atoi(argv[3]), 0);
    XTestFakeButtonEvent(display, (unsigned)button, True, 0);
    XTestFakeButtonEvent(display, (unsigned)button, False, 0);
  } else {
    fprintf(stderr,
            "usage: xinput escape | focus | key NAME | type TEXT | move X Y | click X Y [button] | drag X1 Y1 X2 Y2 [button] |"
            " close X Y | grab SECONDS FILE | wait wm|tray SECONDS\n");
    XCloseDisplay(display);
    return 2;
  }
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}
