/*
 * The Corvantis plug-in interface as the plug-in sees it.
 *
 * The host hands the plug-in one root record, HostApi, whose words point at
 * function tables. Every table is a struct of function pointers; a slot that
 * the host documents by byte offset (on its 32-bit ABI) sits at index
 * offset / 4 of its table, so the field order below is fixed. Slots marked
 * "ours" are operations the plug-in needs whose position the host leaves to
 * us; they fill the gaps and the ends of the tables.
 *
 * Every word that may carry a pointer is pointer-sized. Records given as
 * 32-bit words are plain structs with natural field types, so that on a
 * 32-bit target their offsets are the host's.
 *
 * Conventions:
 * - Error codes are ints: 0 success; otherwise a host error number (1000 out
 *   of memory, 1003 window closed, ...) or a code that RegisterErrorMessage
 *   handed out. Registered codes are never 0 and never small, so they cannot
 *   be mistaken for a command's count of pushed results.
 * - Host tag lists are arrays of CvTag ending with tag 0; they have no control
 *   tags. When a tag appears twice, the later pair wins.
 * - Strings are UTF-8 when the host runs in UTF-8 mode, else ISO-8859-1.
 * - Nothing in this interface unwinds the stack: a failing VM argument check
 *   returns an error code that the command hands back to the host.
 */
#ifndef CORVANTIS_HOST_H
#define CORVANTIS_HOST_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---------------------------------------------------------------- records */

typedef struct CvTag {
  uintptr_t Tag;
  intptr_t Data;
} CvTag;

/* Time value of ReadClock / SubtractTime. */
typedef struct CvTime {
  uint32_t Seconds;
  uint32_t Micros;
} CvTime;

/* A brush or icon named by number: {number, 0}. */
typedef struct CvImageRef {
  intptr_t Number;
  intptr_t Zero;
} CvImageRef;

/* Plug-in information record, owned by the host, filled by the plug-in. */
typedef struct CvPluginInfo {
  uint32_t Capabilities;   /* 0 */
  uint32_t Version;        /* 4 */
  uint32_t Revision;       /* 8 */
  uint32_t HostVersion;    /* 12: in, then out */
  uint32_t HostRevision;   /* 16: in, then out */
  const char *Name;        /* 20 */
  const char *ModuleName;  /* 24 */
  const char *Author;      /* 28 */
  const char *Description; /* 32 */
  const char *Notice;      /* 36 */
  const char *Url;         /* 40 */
  const char *Date;        /* 44 */
  intptr_t Word12;         /* 48 */
  const char *HelpFile;    /* 52 */
} CvPluginInfo;

/* A require option node (tag 2 of RequirePlugin's tag list). */
typedef struct CvRequireOption {
  struct CvRequireOption *Next; /* 0 */
  const char *Name;             /* 4 */
  intptr_t Word2, Word3;        /* 8, 12: not read */
  double Value;                 /* 16 */
} CvRequireOption;

/* RequirePlugin tags. */
enum { CV_REQUIRE_FLAGS_OUT = 1, CV_REQUIRE_OPTIONS = 2 };

/* Application icon list of GetAppIcons: 32-bit ARGB pixels, row = width. */
typedef struct CvIconNode {
  struct CvIconNode *Next;
  const uint32_t *Pixels;
  int Width;
  int Height;
} CvIconNode;

/* Icon data of GetIconPixels. */
typedef struct CvIconPixels {
  const uint32_t *Pixels; /* 32-bit ARGB words, row = Width */
  int Width;
  int Height;
  int Flags; /* CV_ICON_ALPHA: the pixels carry alpha */
} CvIconPixels;
enum { CV_ICON_ALPHA = 1 << 2 };

/* RGB data block of GetRGBData. */
typedef struct CvRGBData {
  const uint32_t *Pixels; /* 32-bit ARGB words */
  int Width;
  int Height;
  int Modulo; /* pixels per row */
  int HasAlpha;
} CvRGBData;

/* Output record of LockHostBitMap. */
typedef struct CvBitMapLock {
  void *Pixels;     /* 32-bit words */
  intptr_t Modulo;  /* pixels per row */
  intptr_t Word2, Word3;
  intptr_t Width;
  intptr_t Height;
} CvBitMapLock;

/* GetBrushPixels tags. */
enum { CV_BRUSH_WIDTH = 1, CV_BRUSH_HEIGHT = 2, CV_BRUSH_ALPHA = 3, CV_BRUSH_MODE = 4 };
/* CheckObjectExists types. */
enum { CV_OBJECT_BRUSH = 3, CV_OBJECT_ICON = 59 };
/* RegisterCallback kinds. */
enum { CV_CALLBACK_STRINGMODE = 3, CV_CALLBACK_DROPTARGET = 4 };
/* Host tags the plug-in asks for or sets. */
enum {
  CV_TAG_APPTITLE = 26,     /* const char ** */
  CV_TAG_APPVERSION = 27,   /* const char ** */
  CV_TAG_APPCOPYRIGHT = 28, /* const char ** */
  CV_TAG_APPAUTHOR = 29,    /* const char ** */
  CV_TAG_APPDESCRIPTION = 30, /* const char ** */
  CV_TAG_SYNCCALL = 33,     /* set: 1 while a synchronous script call runs */
  CV_TAG_REFRESHRATE = 35,  /* int *: display refresh rate */
  CV_TAG_SCALEFACTOR = 46,  /* double *: the plug-in's GUI scale factor */
  CV_TAG_GUIPLUGIN = 48     /* set to 1 */
};

/* HostDispatchEvents modes. */
enum { CV_DISPATCH_POLL = 2, CV_DISPATCH_IDLE = 3 };

/* VM value types. */
enum {
  CV_TNIL = 0, CV_TBOOLEAN = 1, CV_TPOINTER = 2, CV_TNUMBER = 3,
  CV_TSTRING = 4, CV_TTABLE = 5, CV_TFUNCTION = 6
};
/* Pseudo indices of the VM stack. */
enum { CV_REGISTRYINDEX = -10000, CV_GLOBALSINDEX = -10001 };
enum { CV_NOREF = -1 };

/* FindConstant results. */
enum { CV_CONST_MISSING = 0, CV_CONST_NUMBER = 3, CV_CONST_STRING = 4 };

typedef void *CvVM;       /* the script VM state of a command */
typedef void *CvContext;  /* the host context of a script */

/* Event handler: the host calls it with the message table on top of the
 * stack and the record it was queued with; it fills the table. */
typedef void (*CvEventHandlerFn)(CvVM vm, uintptr_t handler, void *record);
/* Drawing callback of a host display opened by the plug-in. */
typedef int (*CvDisplayCallbackFn)(void *hostDisplay, int command, void *record, void *userData);
/* Script command handler: 0, a count of pushed values, or an error code. */
typedef int (*CvCommandFn)(CvVM vm);

typedef struct CvCommand {
  const char *Name;
  CvCommandFn Handler;
} CvCommand;

typedef struct CvHelpString {
  const char *Text;
  intptr_t Zero;
} CvHelpString;

typedef struct CvConstant {
  const char *Name;
  intptr_t Value;
  intptr_t Kind;
} CvConstant;

/* ------------------------------------------------------ display records */

/* Payloads of PostHostEvent for a display (kinds 3 to 14). The first word
 * is the plug-in's display record, the host's handle of the display; the
 * payload is valid only during the call. */
enum {
  CV_EVENT_MOUSE = 3, CV_EVENT_KEY = 4, CV_EVENT_CLOSE = 5, CV_EVENT_RESIZE = 6,
  CV_EVENT_MOVE = 7, CV_EVENT_ICONIFY = 8, CV_EVENT_ACTIVATE = 9, CV_EVENT_CHAR = 10,
  CV_EVENT_DROPFILES = 11, CV_EVENT_MENU = 14, CV_EVENT_PORT = 15, CV_EVENT_TRAY = 16
};
typedef struct CvMouseEvent {   /* 3: button 0 motion, 1 left, 2 right, 3 middle */
  void *Display; int32_t X, Y, Button, Pressed, Zero;
} CvMouseEvent;
typedef struct CvKeyEvent {     /* 4 */
  void *Display; int32_t Code, Down; uint32_t Qualifiers; int32_t Zero;
} CvKeyEvent;
typedef struct CvCloseEvent {   /* 5 */
  void *Display; int32_t Zero;
} CvCloseEvent;
typedef struct CvResizeEvent {  /* 6 */
  void *Display; int32_t Width, Height, Zero;
} CvResizeEvent;
typedef struct CvMoveEvent {    /* 7 */
  void *Display; int32_t X, Y, Zero;
} CvMoveEvent;
typedef struct CvStateEvent {   /* 8: 1 restored / 0 iconized; 9: 1 activated / 0 */
  void *Display; int32_t State, Zero;
} CvStateEvent;
typedef struct CvCharEvent {    /* 10: Unicode code point */
  void *Display; int32_t Code, Zero1, Zero2, Zero3;
} CvCharEvent;
typedef struct CvDropEvent {    /* 11: names NUL-separated, ended by one more NUL */
  void *Display; int32_t X, Y; char *Names; int32_t Zero;
} CvDropEvent;
typedef struct CvMenuEvent {    /* 14: flags 2 = a checked check or radio item */
  void *Display; void *Node; int32_t Flags;
} CvMenuEvent;

/* 15: a message that arrived at one of the plug-in's message ports; the
 * bytes are valid only during the call. Posted to the application's host
 * context. (16, a left click on the tray icon, has no payload.) */
typedef struct CvPortEvent {
  const void *Data; int32_t Size, Zero;
} CvPortEvent;

/* A node of a display's menu description (OpenDisplay tag 16, SetMenuBar),
 * owned by the host. The top level lists the menus of the bar. A node with
 * a submenu is a menu titled by its label; else a NULL label makes a
 * separator and any other label an item. The plug-in writes CommandId of
 * item and separator nodes (-2 for a separator). */
typedef struct HostMenuNode {
  struct HostMenuNode *Next;    /* 0 */
  const char *Label;            /* 4: host string, NULL = separator */
  intptr_t Word2;               /* 8: not read */
  const char *Shortcut;         /* 12: host string; one character means Ctrl+it */
  int32_t Flags;                /* 16: CV_MENU_* */
  struct HostMenuNode *Submenu; /* 20: first node of a submenu */
  int32_t CommandId;            /* 24: written by the plug-in */
} HostMenuNode;
/* Menu node flags, and the flags of Set/GetMenuAttributes (checked, disabled). */
enum { CV_MENU_CHECK = 1, CV_MENU_CHECKED = 2, CV_MENU_DISABLED = 4, CV_MENU_RADIO = 8 };
/* SetTrayIcon tags. */
enum { CV_TRAY_TOOLTIP = 1 };

/* Input kinds of PostDisplayInput; every payload is three int32 words:
 * mouse {x, y, pressed}, key {host code, down, qualifiers}, char {code, 0, 0}. */
enum {
  CV_INPUT_MOTION = 0, CV_INPUT_LEFT = 1, CV_INPUT_RIGHT = 2, CV_INPUT_MIDDLE = 3,
  CV_INPUT_KEY = 5, CV_INPUT_CHAR = 6
};
/* Qualifier bits of key events. */
enum {
  CV_QUALIFIER_BASE = (int32_t)0x80000000, CV_QUALIFIER_SHIFT = 0x00030000,
  CV_QUALIFIER_ALT = 0x000C0000, CV_QUALIFIER_CTRL = 0x00F00000
};

/* Drawing commands a host display sends to its callback, with their
 * records. Colours are 0xRRGGBB. */
enum {
  CV_DRAW_BLIT = 0, CV_DRAW_FILL = 1, CV_DRAW_LINE = 2, CV_DRAW_PIXEL = 3, CV_DRAW_RESIZE = 4,
  CV_DRAW_WAIT = 5, CV_DRAW_SETPOINTER = 6, CV_DRAW_SHOWPOINTER = 7, CV_DRAW_MOVEPOINTER = 8
};
typedef struct CvBlitRecord {   /* 0: a copy of host pixels */
  const uint32_t *Pixels;       /* 32 bits each */
  int32_t Reserved;             /* 0 */
  int32_t SourceWidth;          /* size of the picture behind Pixels, 0 when not given: */
  int32_t SourceHeight;         /* the copy then reads the rectangle as given */
  int32_t Modulo;               /* pixels per row */
  int32_t Format;               /* 10 BGRA in memory (ARGB words), 11 ARGB, 12 ABGR, 13 RGBA;
                                   any other copies as 11 */
  const uint8_t *Mask;          /* 1 bit per pixel, MSB first; NULL none */
  int32_t MaskModulo;           /* bytes per mask row */
  int32_t SourceX, SourceY, DestX, DestY, Width, Height;
  int32_t Reserved2;
} CvBlitRecord;
typedef struct CvFillRecord { int32_t X, Y, Width, Height; uint32_t Colour; } CvFillRecord;
typedef struct CvLineRecord { int32_t X1, Y1, X2, Y2; uint32_t Colour; } CvLineRecord;
typedef struct CvPixelRecord { int32_t X, Y; uint32_t Colour; } CvPixelRecord;
typedef struct CvSizeRecord { int32_t Width, Height; } CvSizeRecord;
typedef struct CvPointerRecord { int32_t Type; void *Cursor; } CvPointerRecord;
/* Pointer types of SetPointer and command 6; others change nothing. */
enum { CV_POINTER_ARROW = 0, CV_POINTER_BUSY = 1, CV_POINTER_CUSTOM = 2 };
typedef struct CvShowRecord { int32_t Show; } CvShowRecord;
typedef struct CvPointRecord { int32_t X, Y; } CvPointRecord;

/* Tags of OpenDisplay's tag list (the host's meaning of 1, 2 and 12 is its
 * own), of SetDisplayAttributes, and the open flags. */
enum {
  CV_DISPLAY_TAG1 = 1, CV_DISPLAY_TAG2 = 2, CV_DISPLAY_DONE1 = 3, CV_DISPLAY_DONE2 = 4,
  CV_DISPLAY_HANDLE = 5, CV_DISPLAY_TAG12 = 12, CV_DISPLAY_MENU = 16,
  CV_DISPLAYATTR_NOQUIT = 1
};
enum {
  CV_DISPLAY_BORDERLESS = 1, CV_DISPLAY_SIZEABLE = 2, CV_DISPLAY_NOMINIMIZE = 8,
  CV_DISPLAY_NOCLOSE = 0x10, CV_DISPLAY_FULLSCREEN = 0x400
};
/* BltBitMap flag: the pixels go to the secondary bitmap. */
enum { CV_BLIT_SECONDARY = 0x20 };
/* BltBitMap's rectangle. */
typedef struct CvBlitRect { int32_t SourceX, SourceY, DestX, DestY, Width, Height; } CvBlitRect;

/* ---------------------------------------------------- requester records */

/* Tags of the requester exports (each requester numbers its own). */
enum {
  CV_SYSREQ_LABELS = 2,                 /* SystemRequest: custom labels "a|b|c" */
  CV_FILEREQ_EXTENSIONS = 2,            /* FileRequest: "jpg|png" */
  CV_FILEREQ_DIRECTORY = 3,
  CV_FILEREQ_FILE = 4,
  CV_FILEREQ_FILTERS = 5,               /* CvFileFilter * */
  CV_PATHREQ_DEFAULT = 2,
  CV_STRINGREQ_DEFAULT = 2,
  CV_STRINGREQ_MAXLEN = 3,
  CV_LISTREQ_SELECTION = 2,
  CV_FONTREQ_FACE = 2,
  CV_FONTREQ_SIZE = 3,
  CV_COLORREQ_INITIAL = 2               /* 0xRRGGBB */
};
/* SystemRequest flags. */
enum {
  CV_SYSREQ_OK = 1, CV_SYSREQ_OKCANCEL = 2, CV_SYSREQ_YESNO = 4, CV_SYSREQ_YESNOCANCEL = 8,
  CV_SYSREQ_CUSTOM = 0x10, CV_SYSREQ_ICONNONE = 0x20, CV_SYSREQ_INFORMATION = 0x40,
  CV_SYSREQ_ERROR = 0x80, CV_SYSREQ_WARNING = 0x100, CV_SYSREQ_QUESTION = 0x200
};
/* FileRequest flags; StringRequest flags. */
enum { CV_FILEREQ_MULTIPLE = 1, CV_FILEREQ_SAVE = 2 };
enum { CV_STRINGREQ_NUMERIC = 4, CV_STRINGREQ_PASSWORD = 0x10 };
/* A filter of FileRequest's tag 5: extensions separated by '|'; flags
 * CV_FILTER_NAMEONLY shows the name without its patterns. */
typedef struct CvFileFilter {
  struct CvFileFilter *Next;
  const char *Name;
  const char *Pattern;
  intptr_t Flags;
} CvFileFilter;
enum { CV_FILTER_NAMEONLY = 1 };

/* ---------------------------------------------------------------- tables */

/* String functions (HostApi + 8): all ours. */
typedef struct CvStringTable {
  /* 0: compares without regard to case; 0 when equal. */
  int (*StrCaseCmp)(const char *a, const char *b);
  /* 4: compares two host strings for sorting: <0, 0, >0; flags 0. */
  int (*CompareStrings)(const char *a, const char *b, int flags);
} CvStringTable;

/* System functions (HostApi + 12). */
typedef struct CvSystemTable {
  /* +0: answers a list of requests; returns how many it answered. */
  int (*QueryHostTags)(CvTag *tags);
  /* +4: registers a message; returns its code (never 0). */
  int (*RegisterErrorMessage)(const char *text);
  /* +8, +12: the %s / %d argument of the next error code returned. */
  void (*SetErrorString)(const char *s);
  void (*SetErrorNumber)(int n);
  /* +16 ours: the host's text of an error code with its argument put in;
   * writes at most size bytes including the NUL. */
  void (*GetErrorText)(int code, char *buffer, int size);
  /* +20, +24 */
  void (*ReadClock)(CvTime *t);
  void (*SubtractTime)(CvTime *a, const CvTime *b); /* a -= b */
  /* +28 ours: registers the handler that fills event message tables for
   * notifications of the given name; 0 on failure. */
  uintptr_t (*AddEventHandler)(const char *name, CvEventHandlerFn fn);
  /* +32 ours */
  void (*RemoveEventHandler)(uintptr_t handle);
  /* +36 ours: registers a host callback of a kind (CV_CALLBACK_*); 0 failure. */
  uintptr_t (*RegisterCallback)(int kind, void *fn, intptr_t userData);
  /* +40 ours */
  void (*UnregisterCallback)(uintptr_t handle);
  /* +44: allocates size bytes (cleared when clear is 1) with a label;
   * NULL when out of memory. */
  void *(*Alloc)(size_t size, const char *label, int clear);
  /* +48: frees a block of Alloc; NULL is accepted. */
  void (*Free)(void *block);
  /* +52 ours: queues a record for the handler; the host calls the handler
   * with it on its next dispatch. 0 or an error code. */
  int (*QueueNotification)(CvContext context, uintptr_t handler, void *record);
  /* +56 ours: withdraws every queued occurrence of a record (the record is
   * about to be freed); returns how many were withdrawn. */
  int (*WithdrawNotification)(void *record);
  /* +60 ours: dispatches the host's pending events (CV_DISPATCH_*);
   * 0 or the error code a handler raised. */
  int (*DispatchEvents)(CvContext context, int mode, intptr_t zero);
  /* +64: input of a host display whose drawing the plug-in receives. */
  void (*PostDisplayInput)(void *hostDisplay, int kind, void *payload);
  /* +68 ours: a timer made by RegisterTimer fired; runs the host's timer.
   * 0 or an error code. */
  int (*SignalTimer)(void *hostTimer, void *timer);
  /* +72 ours: offers an error raised inside a callback to the host;
   * 0 when the host lets it pass, else the code to raise. */
  int (*CheckRaiseError)(CvContext context, int code, intptr_t zero);
  /* +76 ours: the application's icons, NULL when none; freed by FreeAppIcons. */
  CvIconNode *(*GetAppIcons)(void);
  /* +80 ours */
  void (*FreeAppIcons)(CvIconNode *list);
  /* +84 ours: registry reference of the script function registered as the
   * event handler of name, CV_NOREF when none. Tag 1 (int *) receives the
   * reference of the handler's user data (CV_NOREF when none). */
  int (*GetEventHandlerRef)(CvVM vm, const char *name, CvTag *tags);
  /* +88 ours: sets one host tag (same as QueryHostTags with one pair). */
  int (*SetTag)(uintptr_t tag, intptr_t value);
  void *Reserved92, *Reserved96, *Reserved100, *Reserved104;
  /* +108: posts an event of a kind with a payload valid during the call. */
  void (*PostHostEvent)(void *receiver, int kind, void *payload, intptr_t zero);
} CvSystemTable;

/* File functions (HostApi + 16). */
typedef struct CvFileTable {
  void *Reserved[21];
  /* +84: the last component of a path (a pointer into it). */
  const char *(*FilePart)(const char *path);
} CvFileTable;

/* Graphics functions (HostApi + 20). */
typedef struct CvGraphicsTable {
  /* +0 ours: 1 when a brush (CV_OBJECT_BRUSH) or icon (CV_OBJECT_ICON) exists. */
  int (*CheckObjectExists)(int type, CvImageRef *ref, intptr_t zero);
  /* +4 ours: RGB data of a brush; NULL when absent. Tag 1 = 1 asks for a
   * plain check. Freed with FreeRGBData. */
  CvRGBData *(*GetRGBData)(CvImageRef *ref, CvTag *tags);
  /* +8 ours */
  void (*FreeRGBData)(CvRGBData *data);
  /* +12 ours: pixels of a brush (CV_BRUSH_* tags); NULL when absent. */
  const uint32_t *(*GetBrushPixels)(CvImageRef *ref, CvTag *tags);
  /* +16 ours */
  void (*FreeBrushPixels)(const uint32_t *pixels);
  /* +20 ours: pixels of an icon; NULL when absent. */
  CvIconPixels *(*GetIconPixels)(CvImageRef *ref, intptr_t zero, int mode, intptr_t zero2);
  /* +24 ours */
  void (*FreeIconPixels)(CvIconPixels *icon);
  /* +28 ours: renders the script's background image at a size; writes the
   * image's handle into ref->Zero. 0 or an error code. */
  int (*RenderBackground)(CvVM vm, CvImageRef *ref, int width, int height, void *tags40);
  /* +32: opens host display number ref->Number and hands its drawing to
   * callback; tags 1/2 (int *) receive the size. NULL on failure. */
  void *(*OpenHostDisplay)(CvImageRef *ref, CvDisplayCallbackFn callback, void *userData,
                           CvTag *tags);
  /* +36 */
  void (*CloseHostDisplay)(void *hostDisplay);
  /* +40: replays the whole picture through the callback before returning. */
  void (*RefreshHostDisplay)(void *hostDisplay, int flags);
  /* +44 */
  void (*ResizeHostDisplay)(void *hostDisplay, int width, int height, CvTag *tags);
  /* +48 ours */
  void (*FreeRenderedImage)(CvImageRef *ref);
  /* +52 ours: loads an image file (tags: 1 = 1, 2 = double * scale, 3 = 1);
   * writes width, height and a third word; NULL on failure. */
  void *(*LoadImageFile)(const char *name, CvTag *tags, int *width, int *height, int *extra);
  /* +56 ours: 32-bit ARGB pixels of a loaded image file, NULL on failure. */
  const uint32_t *(*GetImagePixels)(void *image);
  /* +60 ours */
  void (*FreeImageFile)(void *image);
  /* +64: locks a host bitmap; NULL on failure. */
  void *(*LockHostBitMap)(void *bitmap, intptr_t zero, CvBitMapLock *out, intptr_t zero2);
  /* +68 */
  int (*UnlockHostBitMap)(void *lock);
  /* +72: answers display queries (tag 11: double * scale). */
  void (*QueryHostDisplay)(void *hostDisplay, CvTag *tags);
} CvGraphicsTable;

/* Plug-in kind functions (HostApi + 28): ours. Each returns 0 or an error. */
typedef struct CvPluginTable {
  int (*SetGraphicsPluginFlags)(CvPluginInfo *info, uint32_t flags);
  int (*SetPluginKindMask)(CvPluginInfo *info, uint32_t mask);
  int (*SetSystemPluginFlag)(CvPluginInfo *info, int value);
  int (*SetSystemPluginState)(CvPluginInfo *info, int value);
} CvPluginTable;

/* Script VM functions (HostApi + 40): ours. Stack indices count from 1 at
 * the bottom, -1 at the top; CV_REGISTRYINDEX and CV_GLOBALSINDEX are pseudo
 * indices. None of them unwinds: the argument checks return an error code
 * (the host's text names the argument) that the command returns. */
typedef struct CvVMTable {
  int (*CheckStringArg)(CvVM vm, int n, const char **out, size_t *length);
  int (*OptStringArg)(CvVM vm, int n, const char *def, const char **out, size_t *length);
  int (*CheckNumberArg)(CvVM vm, int n, double *out);
  int (*OptNumberArg)(CvVM vm, int n, double def, double *out);
  int (*GetTop)(CvVM vm);
  void (*SetTop)(CvVM vm, int index);
  int (*Type)(CvVM vm, int index); /* CV_T*, -1 for an invalid index */
  double (*ToNumber)(CvVM vm, int index); /* numbers and numeric strings; else 0 */
  const char *(*ToString)(CvVM vm, int index, size_t *length); /* NULL if no string/number */
  void *(*ToPointer)(CvVM vm, int index);
  int (*ToBoolean)(CvVM vm, int index);
  void (*PushNil)(CvVM vm);
  void (*PushNumber)(CvVM vm, double n);
  void (*PushString)(CvVM vm, const char *s);
  void (*PushBytes)(CvVM vm, const void *data, size_t length);
  void (*PushPointer)(CvVM vm, void *p);
  void (*PushBoolean)(CvVM vm, int b);
  void (*PushValue)(CvVM vm, int index);
  void (*NewTable)(CvVM vm);
  /* t[key] = top; pops the value. */
  void (*SetField)(CvVM vm, int index, const char *key);
  /* pushes t[key]. */
  void (*GetField)(CvVM vm, int index, const char *key);
  /* t[n] = top without metamethods; pops the value. */
  void (*RawSetI)(CvVM vm, int index, int n);
  void (*RawGetI)(CvVM vm, int index, int n);
  /* t[key] = value with key at -2 and value at -1; pops both. */
  void (*SetTable)(CvVM vm, int index);
  /* pushes the next key and value after the key on top; 0 at the end. */
  int (*Next)(CvVM vm, int index);
  /* makes a registry reference of the top value and pops it. */
  int (*RefCreate)(CvVM vm);
  void (*RefPush)(CvVM vm, int ref);
  void (*RefFree)(CvVM vm, int ref);
  /* 1 when the stack could grow by n slots. */
  int (*CheckStack)(CvVM vm, int n);
  /* calls the function below nargs arguments; on failure the stack is cut
   * back to its height before the function and returns the error code. */
  int (*CallProtected)(CvVM vm, int nargs, int nresults, intptr_t zero);
  /* a script constant by name ("#NAME" or "NAME"): CV_CONST_* and its value. */
  int (*FindConstant)(CvVM vm, const char *name, double *number, const char **string);
} CvVMTable;

/* Charset functions (HostApi + 64). */
typedef struct CvCharsetTable {
  void *Reserved[11];
  /* +44: non-zero when the host accepts this character code. */
  int (*TestCharCode)(uint32_t code);
} CvCharsetTable;

/* Locale functions (HostApi + 68): ours. */
typedef struct CvLocaleTable {
  /* the catalog string n, or def itself (the same pointer) when there is none. */
  const char *(*GetCatalogString)(int n, const char *def);
} CvLocaleTable;

/* The root record. It has no typedef: the plug-in keeps its pointer in a
 * global of the same name, so the type is always spelled struct HostApi. */
struct HostApi {
  int32_t Version;            /* 0 */
  int32_t Revision;           /* 4 */
  CvStringTable *String;      /* 8 */
  CvSystemTable *System;      /* 12 */
  CvFileTable *File;          /* 16 */
  CvGraphicsTable *Graphics;  /* 20 */
  void *Reserved24;           /* 24 */
  CvPluginTable *Plugin;      /* 28 */
  void *Reserved32, *Reserved36; /* 32, 36 */
  CvVMTable *VM;              /* 40 */
  void *Reserved44[5];        /* 44 .. 60 */
  CvCharsetTable *Charset;    /* 64 */
  CvLocaleTable *Locale;      /* 68 */
};

/* ------------------------------------------------------ plug-in exports */

typedef int (*CvInitPluginFn)(CvPluginInfo *info, struct HostApi *api);
typedef void (*CvClosePluginFn)(void);
typedef int (*CvRequirePluginFn)(CvContext context, intptr_t a, intptr_t b, intptr_t c, CvTag *tags);
typedef int (*CvInitLibraryFn)(CvVM vm);
typedef void (*CvFreeLibraryFn)(CvVM vm);
typedef int (*CvGetExtensionsFn)(int query);
typedef const char *(*CvGetBaseTableFn)(void);
typedef const CvCommand *(*CvGetCommandsFn)(void);
typedef const CvConstant *(*CvGetConstantsFn)(void);
typedef const CvHelpString *(*CvGetHelpStringsFn)(void);

/* Event-loop and timer adapter. */
typedef int (*CvHandleEventsFn)(CvContext context, int flags);
typedef int (*CvWaitEventsFn)(CvContext context);
typedef void (*CvForceEventLoopIterationFn)(void);
typedef void *(*CvRegisterTimerFn)(void *hostTimer, int milliseconds, int oneShot);
typedef void (*CvFreeTimerFn)(void *timer);
typedef int (*CvSleepFn)(int milliseconds);

#ifdef __cplusplus
}
#endif

#endif
