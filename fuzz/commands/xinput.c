/* Sends input to the X server in DISPLAY through the XTEST extension, for
 * the command generator's nested loops (requesters, context menus, modal
 * dialogs) that wait for a user:
 *   xinput escape        gives the focus to the top-most mapped window and
 *                        presses Escape
 *   xinput key NAME      presses the key of that X key name (Return, F2, a)
 *                        where the focus is
 *   xinput click X Y [B] moves the pointer to X, Y on the screen and clicks
 *                        button B (default 3, the right button)
 * The XTEST declarations are written out here: the library is present with
 * the X server, its development header need not be. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

extern int XTestFakeKeyEvent(Display *display, unsigned int keycode, Bool isPress, unsigned long delay);
extern int XTestFakeButtonEvent(Display *display, unsigned int button, Bool isPress, unsigned long delay);
extern int XTestFakeMotionEvent(Display *display, int screen, int x, int y, unsigned long delay);

static int IgnoreErrors(Display *display, XErrorEvent *error) {
  (void)display;
  (void)error;
  return 0;
}

/* The last mapped child of the root in stacking order: the window shown on
 * top, which is where a requester or dialog opened last sits. */
static Window TopWindow(Display *display) {
  Window root = DefaultRootWindow(display), parent, *children = NULL, top = None;
  unsigned int count = 0;
  if (!XQueryTree(display, root, &root, &parent, &children, &count)) return None;
  for (unsigned int i = count; i-- > 0;) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
        attributes.class == InputOutput) {
      top = children[i];
      break;
    }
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
  } else if (argc >= 3 && !strcmp(argv[1], "key")) {
    KeySym symbol = XStringToKeysym(argv[2]);
    KeyCode key = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
    if (key) {
      XTestFakeKeyEvent(display, key, True, 0);
      XTestFakeKeyEvent(display, key, False, 0);
    }
  } else if (argc >= 4 && !strcmp(argv[1], "click")) {
    int button = argc >= 5 ? atoi(argv[4]) : 3;
    XTestFakeMotionEvent(display, -1, atoi(argv[2]), atoi(argv[3]), 0);
    XTestFakeButtonEvent(display, (unsigned)button, True, 0);
    XTestFakeButtonEvent(display, (unsigned)button, False, 0);
  } else {
    fprintf(stderr, "usage: xinput escape | xinput key NAME | xinput click X Y [button]\n");
    XCloseDisplay(display);
    return 2;
  }
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}
