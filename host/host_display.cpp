// The stand-in host's displays: host displays drawn through a callback,
// host bitmaps, the events the plug-in posts, and the script API
// corvantis.display / bitmap / ondisplay / onidle / wait.
#include "host_display.h"

#include <limits.h>
#include <math.h>
#include <string.h>
#include <algorithm>
#include <lua.hpp>
#include "cvhost.h"

namespace cvhost {

// Searches the newest plug-in first and skips any that is not initialised, so a later plug-in's
// export shadows an earlier one of the same name.
void *Host::FindExport(const char *name) const {
  for (auto it = plugins_.rbegin(); it != plugins_.rend(); ++it)
    if ((*it)->initialised)
      if (void *fn = (*it)->Symbol(name)) return fn;
  return nullptr;
}

// ---------------------------------------------------------------- host displays

DisplayLayer::~DisplayLayer() {
  // The script state is gone by now: only memory is given back.
  for (ScriptDisplay *d : scriptDisplays_) {
    // No Lua state is passed, matching the comment above: only the menu's memory is released.
    FreeScriptMenu(nullptr, d->menu);
    delete d;
  }
  FreeScriptPointers(*this, nullptr);
}

// Creates the display for a number, or reuses the existing one; calling again changes only number
// and size, keeping Open, the callback, counters and Picture.
HostDisplay *DisplayLayer::AddHostDisplay(int number, int width, int height) {
  std::unique_ptr<HostDisplay> &slot = hostDisplays_[number];
  if (!slot) slot.reset(new HostDisplay);
  slot->Number = number;
  slot->Width = width;
  slot->Height = height;
  return slot.get();
}

HostDisplay *DisplayLayer::FindHostDisplay(int number) {
  auto it = hostDisplays_.find(number);
  return it == hostDisplays_.end() ? nullptr : it->second.get();
}

// Relies on the picture draw codes lying in one range from CV_DRAW_BLIT to CV_DRAW_PIXEL.
static bool IsPicture(int code) { return code >= CV_DRAW_BLIT && code <= CV_DRAW_PIXEL; }

// Picture commands with a record are kept so Refresh can replay them; every code, recorded or not,
// is still passed to the callback.
void DisplayLayer::Draw(HostDisplay *display, int code, const void *record) {
  if (!display) return;
  if (IsPicture(code) && record) {
    DrawnCommand c;
    // Zeroing first leaves the parts of the command not copied below set to 0.
    memset(&c, 0, sizeof c);
    c.Code = code;
    switch (code) {
      case CV_DRAW_BLIT: c.Blit = *(const CvBlitRecord *)record; break;
      case CV_DRAW_FILL: {
        c.Fill = *(const CvFillRecord *)record;
        // Whatever lay below a fill of the whole display is gone.
        if (c.Fill.X <= 0 && c.Fill.Y <= 0 && (int64_t)c.Fill.X + c.Fill.Width >= display->Width &&
            (int64_t)c.Fill.Y + c.Fill.Height >= display->Height)
          display->Picture.clear();
        break;
      }
      case CV_DRAW_LINE: c.Line = *(const CvLineRecord *)record; break;
      case CV_DRAW_PIXEL: c.Pixel = *(const CvPixelRecord *)record; break;
    }
    display->Picture.push_back(c);
  }
  Send(display, code, record);
}

void DisplayLayer::Send(HostDisplay *display, int code, const void *record) {
  // Nothing reaches a display that is closed or has no callback.
  if (display && display->Open && display->Callback)
    display->Callback(display, code, const_cast<void *>(record), display->UserData);
}

// The blit format of ARGB words in this machine's memory.
static int ArgbFormat() {
  // If the lowest-addressed byte of the probe is 0x0D the machine stores the low byte first and 10
  // is returned, otherwise 11.
  const uint32_t probe = 0x0A0B0C0D;
  return *(const uint8_t *)&probe == 0x0D ? 10 : 11;
}

// Fails on an unknown number, a display already open, or a missing callback. The tags are copied
// to OpenTags, and tags 1 and 2 with a Data pointer get the display's width and height written
// through it.
void *DisplayLayer::Open(CvImageRef *ref, CvDisplayCallbackFn callback, void *userData, CvTag *tags) {
  HostDisplay *d = ref ? FindHostDisplay((int)ref->Number) : nullptr;
  if (!d || d->Open || !callback) return nullptr;
  d->Open = true;
  d->Callback = callback;
  d->UserData = userData;
  d->Opens++;
  d->OpenTags.clear();
  for (CvTag *t = tags; t && t->Tag; t++) {
    d->OpenTags.push_back(*t);
    if ((t->Tag == 1 || t->Tag == 2) && t->Data) *(int *)t->Data = t->Tag == 1 ? d->Width : d->Height;
  }
  return d;
}

// Picture is kept, so after the display is opened again Refresh still replays the earlier drawing.
void DisplayLayer::Close(void *handle) {
  HostDisplay *d = (HostDisplay *)handle;
  if (!d) return;
  d->Open = false;
  d->Callback = nullptr;
  d->UserData = nullptr;
  d->Closes++;
}

// A script display sends its whole pixel buffer as one blit, and nothing when the buffer does not
// match Width * Height; other displays replay the recorded commands.
void DisplayLayer::Refresh(void *handle, int) {
  HostDisplay *d = (HostDisplay *)handle;
  if (!d || !d->Open) return;
  d->Refreshes++;
  if (d->Script) {
    // The whole picture as one blit.
    if (d->Pixels.size() != (size_t)d->Width * d->Height || d->Pixels.empty()) return;
    CvBlitRecord blit;
    memset(&blit, 0, sizeof blit);
    blit.Pixels = d->Pixels.data();
    // The rows of Pixels lie back to back, so the row modulo equals the width.
    blit.SourceWidth = blit.Modulo = blit.Width = d->Width;
    blit.SourceHeight = blit.Height = d->Height;
    blit.Format = ArgbFormat();
    d->Callback(d, CV_DRAW_BLIT, &blit, d->UserData);
    return;
  }
  // A copy: the callback may draw, which changes the picture.
  std::vector<DrawnCommand> picture = d->Picture;
  for (DrawnCommand &c : picture) {
    // Stops as soon as the callback closes the display or removes the callback.
    if (!d->Open || !d->Callback) break;
    d->Callback(d, c.Code, &c.Blit, d->UserData);
  }
}

// Tags 1 and 2 carry the canvas width and height in Data itself, not through a pointer. Resizes is
// counted even when the size is refused.
void DisplayLayer::Resize(void *handle, int width, int height, CvTag *tags) {
  HostDisplay *d = (HostDisplay *)handle;
  if (!d) return;
  d->Resizes++;
  for (CvTag *t = tags; t && t->Tag; t++) {
    if (t->Tag == 1) d->CanvasWidth = (int)t->Data;
    if (t->Tag == 2) d->CanvasHeight = (int)t->Data;
  }
  if (d->Script && !d->Closed) {
    // A size no picture can have keeps the old one.
    if (!ResizeScriptPicture(d, width, height)) return;
    // The script hears of the new size and may draw for it.
    PostedEvent e = {d, CV_EVENT_RESIZE, d, {width, height, 0, 0}, {}};
    // Queued directly, not through PostEvent, so this event does not appear in posted.
    Queue(&d->SelfRef, e);
  }
  d->ResizeWidth = d->Width = width;
  d->ResizeHeight = d->Height = height;
}

// Refuses a non-positive size or one above MAX_IMAGE_PIXELS. Resizing 4 x 3 to 2 x 5 copies the
// left 2 pixels of each of the 3 old rows and leaves rows 3 and 4 black; an old buffer of the
// wrong size is not copied at all.
bool ResizeScriptPicture(HostDisplay *d, int width, int height) {
  if (width <= 0 || height <= 0 || (int64_t)width * height > MAX_IMAGE_PIXELS) return false;
  // What fits stays at the top left; the rest starts black, as the canvas's
  // new picture does.
  std::vector<uint32_t> pixels((size_t)width * height, 0xff000000u);
  int w = std::min(width, d->Width), h = std::min(height, d->Height);
  if (d->Pixels.size() == (size_t)d->Width * d->Height)
    for (int y = 0; y < h; y++)
      std::copy(d->Pixels.begin() + (size_t)y * d->Width, d->Pixels.begin() + (size_t)y * d->Width + w,
                pixels.begin() + (size_t)y * width);
  d->Pixels.swap(pixels);
  d->Width = width;
  d->Height = height;
  return true;
}

// Only tag 11 is answered: the display's Scale is written as a double through Data. A null handle
// answers nothing.
void DisplayLayer::Query(void *handle, CvTag *tags) {
  HostDisplay *d = (HostDisplay *)handle;
  for (CvTag *t = tags; d && t && t->Tag; t++)
    if (t->Tag == 11 && t->Data) *(double *)t->Data = d->Scale;
}

// At most 1 << 26 pixels (67108864). The layer owns the bitmap until it is destroyed; callers get
// a plain pointer.
HostBitmap *DisplayLayer::NewBitmap(int width, int height, uint32_t argb) {
  if (width <= 0 || height <= 0 || (int64_t)width * height > (1 << 26)) return nullptr;
  bitmaps_.emplace_back(new HostBitmap);
  HostBitmap *b = bitmaps_.back().get();
  b->Width = b->Modulo = width;
  b->Height = height;
  b->Pixels.assign((size_t)width * height, argb);
  return b;
}

// Keeps one bitmap per brush number and refreshes it from the brush on each call. A missing or
// malformed brush gives null but leaves any bitmap made earlier in place.
HostBitmap *DisplayLayer::BrushBitmap(int number) {
  const HostImage *brush = host_->Brush(number);
  if (!brush || brush->width <= 0 || brush->height <= 0 ||
      brush->pixels.size() != (size_t)brush->width * brush->height)
    return nullptr;
  HostBitmap *&b = brushBitmaps_[number];
  if (!b) {
    bitmaps_.emplace_back(new HostBitmap);
    b = bitmaps_.back().get();
  }
  // A locked bitmap is being read by the plug-in: leave its pixels alone.
  if (b->Locks == 0) {
    b->Width = b->Modulo = brush->width;
    b->Height = brush->height;
    b->Pixels = brush->pixels;
  }
  return b;
}

// A linear scan, so only pointers handed out by this layer pass.
bool DisplayLayer::IsBitmap(const void *bitmap) const {
  for (const auto &b : bitmaps_)
    if (b.get() == bitmap) return true;
  return false;
}

// The returned lock is the bitmap itself, and Unlock takes it back. While Locks is above zero,
// BrushBitmap leaves the pixels alone, so out->Pixels stays pointing at the same buffer.
void *DisplayLayer::Lock(void *bitmap, CvBitMapLock *out) {
  if (!out || !IsBitmap(bitmap)) return nullptr;
  HostBitmap *b = (HostBitmap *)bitmap;
  b->Locks++;
  out->Pixels = b->Pixels.data();
  out->Modulo = b->Modulo;
  out->Word2 = out->Word3 = 0;
  out->Width = b->Width;
  out->Height = b->Height;
  return b;
}

// Unknown pointers are ignored, the count never drops below zero, and the result is always 0.
int DisplayLayer::Unlock(void *lock) {
  if (!IsBitmap(lock)) return 0;
  HostBitmap *b = (HostBitmap *)lock;
  if (b->Locks > 0) b->Locks--;
  return 0;
}

// ---------------------------------------------------------------- posted events

// The payload words after the display record, by kind.
static PostedEvent Decode(void *receiver, int kind, void *payload) {
  PostedEvent e = {receiver, kind, nullptr, {0, 0, 0, 0}, {}};
  if (!payload) return e;
  e.Display = *(void **)payload;
  switch (kind) {
    case CV_EVENT_MOUSE: {
      CvMouseEvent *p = (CvMouseEvent *)payload;
      e.Word[0] = p->X, e.Word[1] = p->Y, e.Word[2] = p->Button, e.Word[3] = p->Pressed;
      break;
    }
    case CV_EVENT_KEY: {
      CvKeyEvent *p = (CvKeyEvent *)payload;
      e.Word[0] = p->Code, e.Word[1] = p->Down, e.Word[2] = p->Qualifiers;
      break;
    }
    case CV_EVENT_RESIZE: {
      CvResizeEvent *p = (CvResizeEvent *)payload;
      e.Word[0] = p->Width, e.Word[1] = p->Height;
      break;
    }
    case CV_EVENT_MOVE: {
      CvMoveEvent *p = (CvMoveEvent *)payload;
      e.Word[0] = p->X, e.Word[1] = p->Y;
      break;
    }
    case CV_EVENT_ICONIFY:
    case CV_EVENT_ACTIVATE:
      e.Word[0] = ((CvStateEvent *)payload)->State;
      break;
    case CV_EVENT_CHAR:
      e.Word[0] = ((CvCharEvent *)payload)->Code;
      break;
    case CV_EVENT_DROPFILES: {
      CvDropEvent *p = (CvDropEvent *)payload;
      e.Word[0] = p->X, e.Word[1] = p->Y, e.Word[2] = (intptr_t)p->Names;
      // NUL-separated names, ended by an empty one.
      for (const char *name = p->Names; name && *name; name += strlen(name) + 1)
        e.Names.push_back(name);
      break;
    }
    case CV_EVENT_MENU: {
      CvMenuEvent *p = (CvMenuEvent *)payload;
      e.Word[0] = (intptr_t)p->Node, e.Word[1] = p->Flags;
      break;
    }
  }
  return e;
}

// display points at the display's own registry-reference field, which is read only at delivery
// time, so a display closed in between is delivered without a "display" field.
void DisplayLayer::Queue(const int *display, const PostedEvent &event, int itemRef) {
  pending_.push_back(Pending{display, event, itemRef});
}

// Releases the item references held by pending menu events; without a Lua state they are only
// forgotten.
void DisplayLayer::DropPending() {
  lua_State *L = host_->Lua();
  for (Pending &p : pending_)
    if (L && p.itemRef != LUA_NOREF) luaL_unref(L, LUA_REGISTRYINDEX, p.itemRef);
  pending_.clear();
}

// Every event is recorded in posted, but only those whose receiver is one of this layer's script
// displays are queued for the script.
void DisplayLayer::PostEvent(void *receiver, int kind, void *payload) {
  PostedEvent e = Decode(receiver, kind, payload);
  posted.push_back(e);
  // Events of script displays wait for the next delivery. A menu event
  // takes the chosen item's table now: the script may change the menu
  // before the event is delivered.
  ScriptDisplay *d = (ScriptDisplay *)receiver;
  if (std::find(scriptDisplays_.begin(), scriptDisplays_.end(), d) != scriptDisplays_.end()) {
    int itemRef = LUA_NOREF;
    if (kind == CV_EVENT_MENU && d->menu && host_->Lua())
      itemRef = MenuItemRef(host_->Lua(), d->menu, (const void *)e.Word[0]);
    Queue(&d->selfRef, e, itemRef);
  }
  // A dropped-file list belongs to the host now.
  if (kind == CV_EVENT_DROPFILES && e.Word[2]) host_->Free((void *)e.Word[2]);
  // onPost sees the event after the dropped-file list has been freed.
  if (onPost) onPost(e);
}

// Three words are copied from the payload and the raw input is recorded. For a script display's
// mouse input, the button word carries the input kind and pressed carries the third word; other
// kinds are not queued.
void DisplayLayer::PostInput(void *hostDisplay, int kind, void *payload) {
  DisplayInput in = {hostDisplay, kind, {0, 0, 0}};
  if (payload) memcpy(in.Word, payload, sizeof in.Word);
  inputs.push_back(in);
  // The input of a script's host display reaches its display handler as the
  // events of a display frame: mouse (the button is the input kind), key
  // and char.
  HostDisplay *d = (HostDisplay *)hostDisplay;
  if (!d || !d->Script || d->Closed) return;
  PostedEvent e = {d, 0, d, {0, 0, 0, 0}, {}};
  if (kind >= CV_INPUT_MOTION && kind <= CV_INPUT_MIDDLE) {
    e.Kind = CV_EVENT_MOUSE;
    e.Word[0] = in.Word[0], e.Word[1] = in.Word[1], e.Word[2] = kind, e.Word[3] = in.Word[2];
  } else if (kind == CV_INPUT_KEY) {
    e.Kind = CV_EVENT_KEY;
    e.Word[0] = in.Word[0], e.Word[1] = in.Word[1], e.Word[2] = (uint32_t)in.Word[2];
  } else if (kind == CV_INPUT_CHAR) {
    e.Kind = CV_EVENT_CHAR;
    e.Word[0] = in.Word[0];
  } else {
    return;
  }
  Queue(&d->SelfRef, e);
}

// ---------------------------------------------------------------- table slots

namespace {
// Returns the display layer of the current host, so each slot below acts on that host's layer.
DisplayLayer &L() { return Host::Current()->Displays(); }
void *OpenFn(CvImageRef *r, CvDisplayCallbackFn cb, void *ud, CvTag *t) { return L().Open(r, cb, ud, t); }
void CloseFn(void *h) { L().Close(h); }
void RefreshFn(void *h, int f) { L().Refresh(h, f); }
void ResizeFn(void *h, int w, int hh, CvTag *t) { L().Resize(h, w, hh, t); }
void QueryFn(void *h, CvTag *t) { L().Query(h, t); }
// The two intptr_t arguments are not used.
void *LockFn(void *b, intptr_t, CvBitMapLock *out, intptr_t) { return L().Lock(b, out); }
int UnlockFn(void *l) { return L().Unlock(l); }
void PostHostEventFn(void *r, int k, void *p, intptr_t) { L().PostEvent(r, k, p); }
void PostDisplayInputFn(void *h, int k, void *p) { L().PostInput(h, k, p); }
}  // namespace

void FillDisplayTables(CvSystemTable *system, CvGraphicsTable *graphics) {
  system->PostHostEvent = PostHostEventFn;
  system->PostDisplayInput = PostDisplayInputFn;
  graphics->OpenHostDisplay = OpenFn;
  graphics->CloseHostDisplay = CloseFn;
  graphics->RefreshHostDisplay = RefreshFn;
  graphics->ResizeHostDisplay = ResizeFn;
  graphics->QueryHostDisplay = QueryFn;
  graphics->LockHostBitMap = LockFn;
  graphics->UnlockHostBitMap = UnlockFn;
}

// ---------------------------------------------------------------- scripts

static const char *const DisplayMeta = "corvantis.display";

// When no initialised plug-in exports the name, a Lua error is raised and the call does not
// return.
void *ScriptExport(lua_State *L, Host *host, const char *name) {
  void *fn = host->FindExport(name);
  if (!fn) luaL_error(L, "no loaded plug-in serves %s", name);
  return fn;
}

int ScriptInt(lua_State *L, int n) { return CutIntArg(L, n, INT_MIN, INT_MAX, "number"); }

// Keeps the low 24 bits and drops the top byte of the colour.
uint32_t ScriptColour(lua_State *L, int n) { return ColourArg(L, n) & 0xffffff; }

// A number picks a brush bitmap; any other value must be a bitmap made by this layer, such as the
// light userdata that bitmap() returns.
HostBitmap *ScriptBlitSource(lua_State *L, Host *host, int n) {
  HostBitmap *b = nullptr;
  if (lua_type(L, n) == LUA_TNUMBER) {
    int number = ScriptInt(L, n);
    b = host->Displays().BrushBitmap(number);
    if (!b) luaL_error(L, "brush %d does not exist", number);
  } else {
    b = (HostBitmap *)lua_touserdata(L, n);
    if (!b || !host->Displays().IsBitmap(b)) luaL_argerror(L, n, "bitmap or brush expected");
  }
  return b;
}

// A code of 0 returns no values. A non-quit code raises its text as a Lua error; a quit outside a
// handler returns the quit value, and inside a handler it asks the host to quit and raises
// "corvantis.quit".
int DeliverAfterVWait(lua_State *L, Host *host) {
  int rc = host->Displays().DeliverEvents(L);
  if (!rc) return 0;
  bool quit = false;
  int value = 0;
  {
    std::string text;
    bool outcome = host->Outcome(rc, &quit, &value, &text);
    // The block closes before lua_error so that text is destroyed first; lua_error does not return
    // and can pass over destructors of objects still alive.
    if (!quit) lua_pushstring(L, outcome ? text.c_str() : host->ErrorText(rc).c_str());
  }
  if (!quit) return lua_error(L);
  if (!host->InHandler()) {
    lua_pushnumber(L, value);
    return 1;
  }
  // Inside a handler the quit ends that handler, as corvantis.quit does.
  host->RequestQuit(value);
  lua_pushstring(L, "corvantis.quit");
  return lua_error(L);
}

// Raises when the display has been closed, that is when record is null.
DisplayLayer::ScriptDisplay *DisplayLayer::CheckScriptDisplay(lua_State *L, int n) {
  ScriptDisplay **p = (ScriptDisplay **)luaL_checkudata(L, n, DisplayMeta);
  if (!(*p)->record) luaL_error(L, "the display is closed");
  return *p;
}

struct DisplayApi {
  // Upvalue 1 is the host pointer that InstallScriptApi pushes for each closure.
  static Host *HostOf(lua_State *L) { return (Host *)lua_touserdata(L, lua_upvalueindex(1)); }

  static void *Export(lua_State *L, const char *name) { return ScriptExport(L, HostOf(L), name); }

  // Only Close passes open = false, so closing an already closed display is allowed.
  static DisplayLayer::ScriptDisplay *Check(lua_State *L, bool open = true) {
    if (open) return DisplayLayer::CheckScriptDisplay(L, 1);
    return *(DisplayLayer::ScriptDisplay **)luaL_checkudata(L, 1, DisplayMeta);
  }

  static int Field(lua_State *L, int table, const char *key, int def) {
    return CutIntField(L, table, key, def, INT_MIN, INT_MAX);
  }

  // corvantis.display{width=, height=, title=, x=, y=, sizeable=, borderless=,
  //                   fullscreen=, noclose=, nominimize=, noquit=}
  static int Open(lua_State *L) {
    Host *host = HostOf(L);
    luaL_checktype(L, 1, LUA_TTABLE);
    // Defaults are 320 x 240 at position -1, -1; each option field counts as set when its value is
    // nonzero.
    int width = Field(L, 1, "width", 320), height = Field(L, 1, "height", 240);
    int x = Field(L, 1, "x", -1), y = Field(L, 1, "y", -1);
    int flags = (Field(L, 1, "borderless", 0) ? CV_DISPLAY_BORDERLESS : 0) |
                (Field(L, 1, "sizeable", 0) ? CV_DISPLAY_SIZEABLE : 0) |
                (Field(L, 1, "nominimize", 0) ? CV_DISPLAY_NOMINIMIZE : 0) |
                (Field(L, 1, "noclose", 0) ? CV_DISPLAY_NOCLOSE : 0) |
                (Field(L, 1, "fullscreen", 0) ? CV_DISPLAY_FULLSCREEN : 0);
    int noquit = Field(L, 1, "noquit", 0);
    lua_getfield(L, 1, "title");
    const char *title = lua_isnil(L, -1) ? "Corvantis" : luaL_checkstring(L, -1);
    // Raises before anything is allocated when no plug-in serves OpenDisplay.
    auto open = (void *(*)(const char *, int, int, int, int, int, CvTag *))Export(L, "OpenDisplay");
    // A menu bar from the start: built last among the checks, so that
    // nothing raises while it is held.
    lua_getfield(L, 1, "menu");
    ScriptMenu *menu = lua_isnil(L, -1) ? nullptr : BuildScriptMenu(L, lua_gettop(L), host->Utf8());

    DisplayLayer &layer = host->Displays();
    // The display joins scriptDisplays_ before open runs, so PostEvent already queues events whose
    // receiver is this pointer. If open fails it stays in the list with a null record until the
    // layer is destroyed.
    DisplayLayer::ScriptDisplay **p =
        (DisplayLayer::ScriptDisplay **)lua_newuserdata(L, sizeof(DisplayLayer::ScriptDisplay *));
    *p = new DisplayLayer::ScriptDisplay{&layer};
    layer.scriptDisplays_.push_back(*p);
    luaL_getmetatable(L, DisplayMeta);
    lua_setmetatable(L, -2);
    int done = 0;
    // With no menu the fifth tag is 0, which ends the list there.
    CvTag tags[] = {{CV_DISPLAY_TAG1, 1}, {CV_DISPLAY_TAG2, 1}, {CV_DISPLAY_HANDLE, (intptr_t)*p},
                    {CV_DISPLAY_DONE1, (intptr_t)&done}, {(uintptr_t)(menu ? CV_DISPLAY_MENU : 0), (intptr_t)FirstMenuNode(menu)},
                    {0, 0}};
    (*p)->record = open(title, x, y, width, height, flags, tags);
    // On failure the menu is freed, and the userdata is left with a null record, so its methods
    // raise "the display is closed".
    if (!(*p)->record) {
      FreeScriptMenu(L, menu);
      return luaL_error(L, "cannot open a display of %d x %d", width, height);
    }
    (*p)->menu = menu;
    (*p)->width = width;
    (*p)->height = height;
    // The registry reference keeps the userdata alive until Close, and queued events read their
    // display from it.
    lua_pushvalue(L, -1);
    (*p)->selfRef = luaL_ref(L, LUA_REGISTRYINDEX);
    // NOQUIT is applied only after the display opened.
    if (noquit) {
      CvTag attrs[] = {{CV_DISPLAYATTR_NOQUIT, 1}, {0, 0}};
      ((int (*)(void *, CvTag *))Export(L, "SetDisplayAttributes"))((*p)->record, attrs);
    }
    return 1;
  }

  static uint32_t Colour(lua_State *L, int n) { return ScriptColour(L, n); }
  static int Int(lua_State *L, int n) { return ScriptInt(L, n); }
  static int OptInt(lua_State *L, int n, int def) { return OptCutIntArg(L, n, def, INT_MIN, INT_MAX, "number"); }

  static int Fill(lua_State *L) {
    auto *d = Check(L);
    ((void (*)(void *, int, int, int, int, uint32_t))Export(L, "RectFill"))(
        d->record, Int(L, 2), Int(L, 3), Int(L, 4), Int(L, 5), Colour(L, 6));
    return 0;
  }
  static int Plot(lua_State *L) {
    auto *d = Check(L);
    ((void (*)(void *, int, int, uint32_t))Export(L, "WritePixel"))(d->record, Int(L, 2), Int(L, 3),
                                                                     Colour(L, 4));
    return 0;
  }
  static int Line(lua_State *L) {
    auto *d = Check(L);
    ((void (*)(void *, int, int, int, int, uint32_t))Export(L, "Line"))(
        d->record, Int(L, 2), Int(L, 3), Int(L, 4), Int(L, 5), Colour(L, 6));
    return 0;
  }
  // blit(bitmap or brush number, dx, dy [, sx, sy, w, h])
  static int Blit(lua_State *L) {
    auto *d = Check(L);
    HostBitmap *b = ScriptBlitSource(L, HostOf(L), 2);
    // The rect is {sx, sy, dx, dy, w, h}, with w and h defaulting to the bitmap's size: blit(b,
    // 10, 20) with a 64 x 32 bitmap gives {0, 0, 10, 20, 64, 32}.
    int rect[6] = {OptInt(L, 5, 0), OptInt(L, 6, 0), Int(L, 3), Int(L, 4), OptInt(L, 7, b->Width),
                   OptInt(L, 8, b->Height)};
    int r = ((int (*)(void *, void *, int *, int))Export(L, "BltBitMap"))(b, d->record, rect, 0);
    lua_pushnumber(L, r);
    return 1;
  }
  // The buffer is changed first; an error raises its text and the frame keeps its size. On success
  // the frame is resized at position -1, -1, and the new size is stored for Move.
  static int Size(lua_State *L) {
    auto *d = Check(L);
    int w = Int(L, 2), h = Int(L, 3);
    int rc = ((int (*)(void *, int, int))Export(L, "ChangeBufferSize"))(d->record, w, h);
    if (rc) return luaL_error(L, "%s", HostOf(L)->ErrorText(rc).c_str());
    ((int (*)(void *, int, int, int, int))Export(L, "SizeMoveDisplay"))(d->record, -1, -1, w, h);
    d->width = w;
    d->height = h;
    return 0;
  }
  // Keeps the size stored by Open or Size.
  static int Move(lua_State *L) {
    auto *d = Check(L);
    ((int (*)(void *, int, int, int, int))Export(L, "SizeMoveDisplay"))(d->record, Int(L, 2), Int(L, 3),
                                                                         d->width, d->height);
    return 0;
  }
  static int Show(lua_State *L) {
    auto *d = Check(L);
    ((int (*)(void *, int))Export(L, "ShowHideDisplay"))(d->record, lua_toboolean(L, 2));
    return 0;
  }
  static int Title(lua_State *L) {
    auto *d = Check(L);
    ((void (*)(void *, const char *))Export(L, "SetDisplayTitle"))(d->record, luaL_checkstring(L, 2));
    return 0;
  }
  static int NoQuit(lua_State *L) {
    auto *d = Check(L);
    CvTag attrs[] = {{CV_DISPLAYATTR_NOQUIT, lua_toboolean(L, 2)}, {0, 0}};
    ((int (*)(void *, CvTag *))Export(L, "SetDisplayAttributes"))(d->record, attrs);
    return 0;
  }
  // vwait(): waits for the next frame, then delivers the posted events.
  static int VWait(lua_State *L) {
    auto *d = Check(L);
    ((void (*)(void *))Export(L, "VWait"))(d->record);
    return DeliverAfterVWait(L, HostOf(L));
  }
  // mouse() -> x, y, qualifiers
  static int Mouse(lua_State *L) {
    auto *d = Check(L);
    int x = 0, y = 0;
    ((void (*)(void *, int *, int *))Export(L, "GetMousePos"))(d->record, &x, &y);
    uint32_t q = ((uint32_t (*)(void *))Export(L, "GetQualifiers"))(d->record);
    lua_pushnumber(L, x);
    lua_pushnumber(L, y);
    lua_pushnumber(L, q);
    return 3;
  }
  // Closing twice does nothing. Releasing selfRef lets the userdata be collected, and events still
  // queued for it are delivered without a "display" field.
  static int Close(lua_State *L) {
    auto *d = Check(L, false);
    if (!d->record) return 0;
    ((int (*)(void *))Export(L, "CloseDisplay"))(d->record);
    d->record = nullptr;
    luaL_unref(L, LUA_REGISTRYINDEX, d->selfRef);
    d->selfRef = LUA_NOREF;
    // The bar went with the frame.
    FreeScriptMenu(L, d->menu);
    d->menu = nullptr;
    return 0;
  }

  // bitmap(width, height [, argb | function(x, y) -> argb])
  static int Bitmap(lua_State *L) {
    // Unlike the drawing methods, the fill colour keeps all 32 bits. The function is called row by
    // row; a non-number or out-of-range value, including NaN since its comparisons are false,
    // raises an error. Fractions are truncated, and a bitmap whose filling fails stays owned by
    // the layer.
    int w = Int(L, 1), h = Int(L, 2);
    bool fn = lua_type(L, 3) == LUA_TFUNCTION;
    uint32_t fillColour = fn || lua_isnoneornil(L, 3) ? 0xff000000u : ColourArg(L, 3);
    HostBitmap *b = HostOf(L)->Displays().NewBitmap(w, h, fillColour);
    if (!b) return luaL_error(L, "cannot make a bitmap of %d x %d", w, h);
    for (int y = 0; fn && y < h; y++)
      for (int x = 0; x < w; x++) {
        lua_pushvalue(L, 3);
        lua_pushnumber(L, x);
        lua_pushnumber(L, y);
        lua_call(L, 2, 1);
        double v = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : NAN;
        if (!(v >= 0 && v <= 4294967295.0))
          return luaL_error(L, "the pixel function gave no colour (a number from 0 to 0xFFFFFFFF) at %d, %d", x, y);
        b->Pixels[(size_t)y * w + x] = (uint32_t)v;
        lua_pop(L, 1);
      }
    // A plain pointer that Lua never collects; the bitmap lives as long as the layer.
    lua_pushlightuserdata(L, b);
    return 1;
  }

  // nil or no argument clears the handler; the old reference is always released first. lua_settop
  // leaves the function alone on the stack, so luaL_ref takes it.
  static int OnDisplay(lua_State *L) {
    DisplayLayer &layer = HostOf(L)->Displays();
    if (!lua_isnoneornil(L, 1)) luaL_checktype(L, 1, LUA_TFUNCTION);
    luaL_unref(L, LUA_REGISTRYINDEX, layer.handlerRef_);
    lua_settop(L, 1);
    layer.handlerRef_ = lua_isnil(L, 1) ? LUA_NOREF : luaL_ref(L, LUA_REGISTRYINDEX);
    return 0;
  }

  // onidle(fn): fn() runs at every idle dispatch; returning true asks for
  // the next one at once (an animation loop inside wait()).
  static int OnIdle(lua_State *L) {
    // The same register-or-clear steps as ondisplay, for the idle function.
    DisplayLayer &layer = HostOf(L)->Displays();
    if (!lua_isnoneornil(L, 1)) luaL_checktype(L, 1, LUA_TFUNCTION);
    luaL_unref(L, LUA_REGISTRYINDEX, layer.idleRef_);
    lua_settop(L, 1);
    layer.idleRef_ = lua_isnil(L, 1) ? LUA_NOREF : luaL_ref(L, LUA_REGISTRYINDEX);
    return 0;
  }

  // wait(): the plug-in's main loop; returns its code.
  static int Wait(lua_State *L) {
    // Events still queued when WaitEvents returns are delivered before wait() returns; a failing
    // handler turns into a Lua error, and otherwise the loop's code is returned.
    auto wait = (CvWaitEventsFn)Export(L, "WaitEvents");
    int rc = wait(L);
    int drc = HostOf(L)->Displays().DeliverEvents(L);
    if (drc) return luaL_error(L, "%s", HostOf(L)->ErrorText(drc).c_str());
    lua_pushnumber(L, rc);
    return 1;
  }
};

// Indexed by event kind; a null entry gives the event table no "name" field.
static const char *const KindNames[] = {nullptr, nullptr, nullptr, "mouse", "key", "close", "resize",
                                        "move", "iconify", "activate", "char", "dropfiles", nullptr,
                                        nullptr, "menu"};

static void SetNumber(lua_State *L, const char *key, double v) {
  lua_pushnumber(L, v);
  lua_setfield(L, -2, key);
}

// The guard makes a nested call during delivery return 0 and leave its events to the outer loop.
// Events go in queue order; without a handler they are dropped and their item references freed.
// The first nonzero handler result stops delivery and leaves the rest queued.
int DisplayLayer::DeliverEvents(lua_State *L) {
  if (delivering_) return 0;
  delivering_ = true;
  int rc = 0;
  while (!pending_.empty()) {
    Pending p = pending_.front();
    pending_.pop_front();
    if (handlerRef_ == LUA_NOREF) {
      if (p.itemRef != LUA_NOREF) luaL_unref(L, LUA_REGISTRYINDEX, p.itemRef);
      continue;
    }
    int top = lua_gettop(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, handlerRef_);
    lua_newtable(L);
    const PostedEvent &e = p.event;
    SetNumber(L, "kind", e.Kind);
    // Kinds outside the table's range get no name.
    if (e.Kind >= 0 && e.Kind < (int)(sizeof KindNames / sizeof *KindNames) && KindNames[e.Kind]) {
      lua_pushstring(L, KindNames[e.Kind]);
      lua_setfield(L, -2, "name");
    }
    if (*p.display != LUA_NOREF) {
      lua_rawgeti(L, LUA_REGISTRYINDEX, *p.display);
      lua_setfield(L, -2, "display");
    }
    switch (e.Kind) {
      case CV_EVENT_MOUSE:
        SetNumber(L, "x", e.Word[0]), SetNumber(L, "y", e.Word[1]);
        SetNumber(L, "button", e.Word[2]), SetNumber(L, "pressed", e.Word[3]);
        break;
      case CV_EVENT_KEY:
        SetNumber(L, "code", e.Word[0]), SetNumber(L, "down", e.Word[1]);
        // Read as unsigned, so a set top bit gives a positive number.
        SetNumber(L, "qualifiers", (double)(uint32_t)e.Word[2]);
        break;
      case CV_EVENT_RESIZE:
        SetNumber(L, "width", e.Word[0]), SetNumber(L, "height", e.Word[1]);
        break;
      case CV_EVENT_MOVE:
        SetNumber(L, "x", e.Word[0]), SetNumber(L, "y", e.Word[1]);
        break;
      case CV_EVENT_ICONIFY:
      case CV_EVENT_ACTIVATE:
        SetNumber(L, "state", e.Word[0]);
        break;
      case CV_EVENT_CHAR:
        SetNumber(L, "code", e.Word[0]);
        break;
      case CV_EVENT_DROPFILES:
        SetNumber(L, "x", e.Word[0]), SetNumber(L, "y", e.Word[1]);
        break;
      case CV_EVENT_MENU:
        SetNumber(L, "flags", e.Word[1]);
        lua_pushboolean(L, (e.Word[1] & CV_MENU_CHECKED) != 0);
        lua_setfield(L, -2, "checked");
        if (p.itemRef != LUA_NOREF) {
          lua_rawgeti(L, LUA_REGISTRYINDEX, p.itemRef);
          lua_setfield(L, -2, "item");
          // The item is in the event table now, so the registry reference can go.
          luaL_unref(L, LUA_REGISTRYINDEX, p.itemRef);
        }
        break;
    }
    // Run as every handler of the host: it may quit the loop.
    rc = host_->RunHandler(L, 1, 0);
    // The stack is restored whether or not the handler failed.
    lua_settop(L, top);
    if (rc) break;
  }
  delivering_ = false;
  return rc;
}

// The guard keeps the idle function from running inside itself. Its one result, when truthy, asks
// the plug-in for another loop iteration if it exports ForceEventLoopIteration; queued events are
// then delivered unless the idle function failed.
int DisplayLayer::Idle(lua_State *L) {
  if (idleRef_ == LUA_NOREF || idling_) return 0;
  idling_ = true;
  int top = lua_gettop(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, idleRef_);
  int rc = host_->RunHandler(L, 0, 1);
  if (!rc && lua_toboolean(L, -1)) {
    if (void *more = host_->FindExport("ForceEventLoopIteration")) ((void (*)(void))more)();
  }
  lua_settop(L, top);
  idling_ = false;
  if (!rc) rc = DeliverEvents(L);
  return rc;
}

void DisplayLayer::CloseScriptDisplays() {
  void *fn = host_->FindExport("CloseDisplay");
  for (ScriptDisplay *d : scriptDisplays_) {
    // Without a CloseDisplay export the records are only cleared. The ScriptDisplay objects stay
    // in the list until the layer is destroyed.
    if (d->record && fn) ((int (*)(void *))fn)(d->record);
    d->record = nullptr;
    // The bar went with the frame: its description can go now.
    FreeScriptMenu(host_->Lua(), d->menu);
    d->menu = nullptr;
  }
  FreeScriptPointers(*this, host_);
  DropPending();
}

void DisplayLayer::InstallScriptApi(lua_State *L) {
  luaL_newmetatable(L, DisplayMeta);
  lua_newtable(L);
  const luaL_Reg methods[] = {
      {"fill", DisplayApi::Fill},   {"plot", DisplayApi::Plot},   {"line", DisplayApi::Line},
      {"blit", DisplayApi::Blit},   {"size", DisplayApi::Size},   {"move", DisplayApi::Move},
      {"show", DisplayApi::Show},   {"title", DisplayApi::Title}, {"vwait", DisplayApi::VWait},
      {"mouse", DisplayApi::Mouse}, {"close", DisplayApi::Close}, {"noquit", DisplayApi::NoQuit},
      {nullptr, nullptr}};
  for (const luaL_Reg *r = methods; r->name; r++) {
    lua_pushlightuserdata(L, host_);
    lua_pushcclosure(L, r->func, 1);
    lua_setfield(L, -2, r->name);
  }
  lua_getglobal(L, "corvantis");
  // The stack now holds the metatable, the methods table and corvantis; the index passed is that
  // of the methods table.
  AddDisplayScriptApi(L, host_, lua_gettop(L) - 1);
  lua_pop(L, 1);
  lua_setfield(L, -2, "__index");
  lua_pop(L, 1);

  lua_getglobal(L, "corvantis");
  const luaL_Reg api[] = {{"display", DisplayApi::Open},
                          {"bitmap", DisplayApi::Bitmap},
                          {"ondisplay", DisplayApi::OnDisplay},
                          {"onidle", DisplayApi::OnIdle},
                          {"wait", DisplayApi::Wait},
                          {nullptr, nullptr}};
  // A name is installed only where corvantis has no field of that name yet, so the global
  // corvantis table must already exist.
  for (const luaL_Reg *r = api; r->name; r++) {
    lua_getfield(L, -1, r->name);
    bool taken = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (taken) continue;  // another part of the host serves it
    lua_pushlightuserdata(L, host_);
    lua_pushcclosure(L, r->func, 1);
    lua_setfield(L, -2, r->name);
  }
  lua_pop(L, 1);
}

}  // namespace cvhost
