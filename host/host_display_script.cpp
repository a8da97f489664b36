// The script side of host displays shown by Corvantis widgets, of pointers
// and of display menu bars:
// - corvantis.hostdisplay(number, width, height): a display the host draws
//   itself, which a <corvantis display="number"/> widget shows; the script
//   draws into the host's picture and every call reaches the widget as a
//   drawing command of its callback;
// - corvantis.pointer(width, height, pixels [, hot x, hot y]) and the pointer
//   methods of displays;
// - the menu bar methods of display frames, built from a Lua table.
// Every plug-in service is reached through the plug-in's exports.
#include <limits.h>
#include <math.h>
#include <string.h>
#include <algorithm>
#include <deque>
#include <lua.hpp>
#include "cvhost.h"
#include "host_display.h"

namespace cvhost {

bool ReadScriptPixels(lua_State *L, int n, int width, int height, std::vector<uint32_t> *out,
                      std::string *error) {
  size_t count = (size_t)width * height;
  auto pixelOf = [](lua_State *L, int index, uint32_t *pixel) {
    if (lua_type(L, index) != LUA_TNUMBER) return false;
    double v = lua_tonumber(L, index);
    if (v != floor(v) || v < 0 || v > 4294967295.0) return false;
    *pixel = (uint32_t)v;
    return true;
  };
  uint32_t pixel = 0;
  char text[160];
  if (lua_type(L, n) == LUA_TNUMBER) {
    if (!pixelOf(L, n, &pixel)) {
      *error = "a pixel must be a whole number from 0 to 0xFFFFFFFF";
      return false;
    }
    out->assign(count, pixel);
    return true;
  }
  if (lua_type(L, n) != LUA_TTABLE) {
    *error = "pixels must be an array of ARGB numbers or one ARGB number";
    return false;
  }
  if (lua_objlen(L, n) != count) {
    snprintf(text, sizeof text, "a %dx%d image needs %zu pixels, the array has %zu", width, height,
             count, (size_t)lua_objlen(L, n));
    *error = text;
    return false;
  }
  out->resize(count);
  for (size_t i = 0; i < count; i++) {
    lua_rawgeti(L, n, (int)i + 1);
    bool ok = pixelOf(L, -1, &pixel);
    lua_pop(L, 1);
    if (!ok) {
      snprintf(text, sizeof text, "pixel %zu must be a whole number from 0 to 0xFFFFFFFF", i + 1);
      *error = text;
      return false;
    }
    (*out)[i] = pixel;
  }
  return true;
}

namespace {

const char *const HostDisplayMeta = "corvantis.hostdisplay";
const char *const PointerMeta = "corvantis.pointer";

// Pointers are at most this many pixels on each side.
const int MaxPointerSide = 256;
// Menu descriptions: how deep they nest and how many entries they have.
const int MaxMenuDepth = 16;
const int MaxMenuEntries = 4096;

Host *HostOf(lua_State *L) { return (Host *)lua_touserdata(L, lua_upvalueindex(1)); }

// The blit format of ARGB words in this machine's memory.
int ArgbFormat() {
  const uint32_t probe = 0x0A0B0C0D;
  return *(const uint8_t *)&probe == 0x0D ? 10 : 11;
}

// ---------------------------------------------------------------- the host's picture

inline uint32_t Opaque(uint32_t rgb) { return 0xff000000u | (rgb & 0xffffff); }

inline void Put(HostDisplay *d, int64_t x, int64_t y, uint32_t rgb) {
  if (x >= 0 && y >= 0 && x < d->Width && y < d->Height) d->Pixels[(size_t)y * d->Width + x] = Opaque(rgb);
}

int Trunc(double v) {
  if (!(v == v)) return 0;
  if (v >= (double)INT_MAX) return INT_MAX;
  if (v <= (double)INT_MIN) return INT_MIN;
  return (int)v;
}

// Cuts the segment to 0 <= a <= max on its first coordinate, moving the ends
// along it; false when nothing of it is inside.
bool ClipAxis(int *a1, int *b1, int *a2, int *b2, int max) {
  if (max < 0) return false;
  if ((*a1 < 0 && *a2 < 0) || (*a1 > max && *a2 > max)) return false;
  if (*a1 >= 0 && *a1 <= max && *a2 >= 0 && *a2 <= max) return true;
  const double slope = ((double)*b2 - *b1) / ((double)*a2 - *a1);
  auto moveTo = [&](int *a, int *b, int edge) {
    *b = Trunc(*b + slope * ((double)edge - *a));
    *a = edge;
  };
  if (*a1 < 0) moveTo(a1, b1, 0);
  else if (*a1 > max) moveTo(a1, b1, max);
  if (*a2 < 0) moveTo(a2, b2, 0);
  else if (*a2 > max) moveTo(a2, b2, max);
  return true;
}

// A one-pixel line, both ends included, drawn from the end with the smaller
// coordinate along the longer axis (so that both directions set the same
// pixels).
void PutLine(HostDisplay *d, const CvLineRecord &l) {
  int64_t x1 = l.X1, y1 = l.Y1, x2 = l.X2, y2 = l.Y2;
  int64_t adx = x2 > x1 ? x2 - x1 : x1 - x2, ady = y2 > y1 ? y2 - y1 : y1 - y2;
  bool alongX = adx >= ady;
  if (alongX ? x1 > x2 : y1 > y2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  int64_t da = alongX ? adx : ady, db = alongX ? ady : adx;
  int64_t step = (alongX ? y2 - y1 : x2 - x1) > 0 ? 1 : -1;
  int64_t a = alongX ? x1 : y1, b = alongX ? y1 : x1, e = 2 * db - da;
  for (int64_t k = 0; k <= da; k++, a++) {
    if (alongX) Put(d, a, b, l.Colour);
    else Put(d, b, a, l.Colour);
    if (e >= 0) {
      b += step;
      e += 2 * (db - da);
    } else {
      e += 2 * db;
    }
  }
}

// ---------------------------------------------------------------- host displays

HostDisplay *CheckHostDisplay(lua_State *L) {
  HostDisplay *d = *(HostDisplay **)luaL_checkudata(L, 1, HostDisplayMeta);
  if (d->Closed) luaL_error(L, "host display %d is closed", d->Number);
  return d;
}

DisplayLayer &Layer(lua_State *L) { return HostOf(L)->Displays(); }

// hostdisplay(number, width, height)
int HdNew(lua_State *L) {
  double number = luaL_checknumber(L, 1);
  if (number != floor(number) || number < 0 || number > 2147483647.0)
    return luaL_error(L, "a host display number is a whole number from 0 up, not %f", number);
  double w = luaL_checknumber(L, 2), h = luaL_checknumber(L, 3);
  bool valid;
  {
    std::string why;
    valid = ValidImageSize(w, h, &why);
    if (!valid) lua_pushfstring(L, "cannot make a host display of %f x %f: %s", w, h, why.c_str());
  }
  if (!valid) return RaiseAtCaller(L);
  HostDisplay **p = (HostDisplay **)lua_newuserdata(L, sizeof(HostDisplay *));
  *p = Layer(L).AddScriptHostDisplay((int)number, (int)w, (int)h);
  if (!*p) return luaL_error(L, "host display %d exists", (int)number);
  luaL_getmetatable(L, HostDisplayMeta);
  lua_setmetatable(L, -2);
  lua_pushvalue(L, -1);
  (*p)->SelfRef = luaL_ref(L, LUA_REGISTRYINDEX);
  return 1;
}

// fill(x, y, width, height, colour)
int HdFill(lua_State *L) {
  HostDisplay *d = CheckHostDisplay(L);
  int64_t x = ScriptInt(L, 2), y = ScriptInt(L, 3);
  int64_t x2 = std::min<int64_t>(x + ScriptInt(L, 4), d->Width), y2 = std::min<int64_t>(y + ScriptInt(L, 5), d->Height);
  uint32_t colour = ScriptColour(L, 6);
  x = std::max<int64_t>(x, 0), y = std::max<int64_t>(y, 0);
  if (x >= x2 || y >= y2) return 0;
  for (int64_t row = y; row < y2; row++)
    std::fill(d->Pixels.begin() + (size_t)row * d->Width + x, d->Pixels.begin() + (size_t)row * d->Width + x2,
              Opaque(colour));
  CvFillRecord fill = {(int32_t)x, (int32_t)y, (int32_t)(x2 - x), (int32_t)(y2 - y), colour};
  Layer(L).Send(d, CV_DRAW_FILL, &fill);
  return 0;
}

// plot(x, y, colour)
int HdPlot(lua_State *L) {
  HostDisplay *d = CheckHostDisplay(L);
  int x = ScriptInt(L, 2), y = ScriptInt(L, 3);
  uint32_t colour = ScriptColour(L, 4);
  if (x < 0 || y < 0 || x >= d->Width || y >= d->Height) return 0;
  Put(d, x, y, colour);
  CvPixelRecord px = {x, y, colour};
  Layer(L).Send(d, CV_DRAW_PIXEL, &px);
  return 0;
}

// line(x1, y1, x2, y2, colour): the part inside the picture is drawn and sent.
int HdLine(lua_State *L) {
  HostDisplay *d = CheckHostDisplay(L);
  CvLineRecord line = {ScriptInt(L, 2), ScriptInt(L, 3), ScriptInt(L, 4), ScriptInt(L, 5), ScriptColour(L, 6)};
  if (!ClipAxis(&line.X1, &line.Y1, &line.X2, &line.Y2, d->Width - 1)) return 0;
  if (!ClipAxis(&line.Y1, &line.X1, &line.Y2, &line.X2, d->Height - 1)) return 0;
  PutLine(d, line);
  Layer(L).Send(d, CV_DRAW_LINE, &line);
  return 0;
}

// blit(bitmap or brush number, dx, dy [, sx, sy, width, height])
int HdBlit(lua_State *L) {
  HostDisplay *d = CheckHostDisplay(L);
  HostBitmap *b = ScriptBlitSource(L, HostOf(L), 2);
  int64_t dx = ScriptInt(L, 3), dy = ScriptInt(L, 4);
  int64_t sx = lua_isnoneornil(L, 5) ? 0 : ScriptInt(L, 5), sy = lua_isnoneornil(L, 6) ? 0 : ScriptInt(L, 6);
  int64_t w = lua_isnoneornil(L, 7) ? b->Width : ScriptInt(L, 7);
  int64_t h = lua_isnoneornil(L, 8) ? b->Height : ScriptInt(L, 8);
  // Only what lies inside both the bitmap and the picture.
  if (sx < 0) dx -= sx, w += sx, sx = 0;
  if (sy < 0) dy -= sy, h += sy, sy = 0;
  if (dx < 0) sx -= dx, w += dx, dx = 0;
  if (dy < 0) sy -= dy, h += dy, dy = 0;
  w = std::min({w, (int64_t)b->Width - sx, (int64_t)d->Width - dx});
  h = std::min({h, (int64_t)b->Height - sy, (int64_t)d->Height - dy});
  if (w <= 0 || h <= 0) return 0;
  for (int64_t row = 0; row < h; row++)
    for (int64_t col = 0; col < w; col++)
      d->Pixels[(size_t)(dy + row) * d->Width + dx + col] =
          Opaque(b->Pixels[(size_t)(sy + row) * b->Modulo + sx + col]);
  CvBlitRecord blit;
  memset(&blit, 0, sizeof blit);
  blit.Pixels = b->Pixels.data();
  blit.SourceWidth = b->Width;
  blit.SourceHeight = b->Height;
  blit.Modulo = b->Modulo;
  blit.Format = ArgbFormat();
  blit.SourceX = (int32_t)sx, blit.SourceY = (int32_t)sy, blit.DestX = (int32_t)dx, blit.DestY = (int32_t)dy;
  blit.Width = (int32_t)w, blit.Height = (int32_t)h;
  Layer(L).Send(d, CV_DRAW_BLIT, &blit);
  return 0;
}

// vwait(): the widget paces the frame; then the events are delivered.
int HdVWait(lua_State *L) {
  HostDisplay *d = CheckHostDisplay(L);
  Layer(L).Send(d, CV_DRAW_WAIT, nullptr);
  return DeliverAfterVWait(L, HostOf(L));
}

// size([width, height]) -> width, height. A new size reaches the widget,
// which shows the picture again.
int HdSize(lua_State *L) {
  HostDisplay *d = CheckHostDisplay(L);
  if (!lua_isnoneornil(L, 2)) {
    int w = ScriptInt(L, 2), h = ScriptInt(L, 3);
    if (!ResizeScriptPicture(d, w, h)) return luaL_error(L, "cannot give host display %d a size of %d x %d", d->Number, w, h);
    CvSizeRecord size = {w, h};
    Layer(L).Send(d, CV_DRAW_RESIZE, &size);
    if (!d->Closed) Layer(L).Refresh(d, 1);
  }
  lua_pushnumber(L, d->Width);
  lua_pushnumber(L, d->Height);
  return 2;
}

int HdIsOpen(lua_State *L) {
  lua_pushboolean(L, CheckHostDisplay(L)->Open);
  return 1;
}

int HdClose(lua_State *L) {
  HostDisplay *d = *(HostDisplay **)luaL_checkudata(L, 1, HostDisplayMeta);
  if (d->Closed) return 0;
  luaL_unref(L, LUA_REGISTRYINDEX, d->SelfRef);
  d->SelfRef = LUA_NOREF;
  Layer(L).RetireHostDisplay(d);
  return 0;
}

// ---------------------------------------------------------------- pointers

bool IsObject(lua_State *L, int n, const char *meta) {
  if (!lua_getmetatable(L, n)) return false;
  luaL_getmetatable(L, meta);
  bool same = lua_rawequal(L, -1, -2);
  lua_pop(L, 2);
  return same;
}

}  // namespace

struct ScriptPointer {
  void *cursor;  // the plug-in's handle; NULL once freed
  int width, height;
};

namespace {

// A pointer argument: "arrow", "busy" or a pointer of corvantis.pointer.
void PointerArg(lua_State *L, int n, int *type, void **cursor) {
  *cursor = nullptr;
  const char *name = lua_type(L, n) == LUA_TSTRING ? lua_tostring(L, n) : nullptr;
  if (name && !strcmp(name, "arrow")) {
    *type = CV_POINTER_ARROW;
  } else if (name && !strcmp(name, "busy")) {
    *type = CV_POINTER_BUSY;
  } else if (!name && IsObject(L, n, PointerMeta)) {
    ScriptPointer *p = *(ScriptPointer **)lua_touserdata(L, n);
    if (!p->cursor) luaL_error(L, "the pointer is freed");
    *type = CV_POINTER_CUSTOM;
    *cursor = p->cursor;
  } else {
    luaL_argerror(L, n, "\"arrow\", \"busy\" or a pointer expected");
  }
}

// pointer(width, height, pixels [, hot x, hot y])
int PtNew(lua_State *L) {
  double w = luaL_checknumber(L, 1), h = luaL_checknumber(L, 2);
  if (w != floor(w) || h != floor(h) || w < 1 || h < 1 || w > MaxPointerSide || h > MaxPointerSide)
    return luaL_error(L, "a pointer is 1 to %d pixels on each side, not %f x %f", MaxPointerSide, w, h);
  int width = (int)w, height = (int)h;
  int hotX = lua_isnoneornil(L, 4) ? 0 : ScriptInt(L, 4), hotY = lua_isnoneornil(L, 5) ? 0 : ScriptInt(L, 5);
  if (hotX < 0 || hotY < 0 || hotX >= width || hotY >= height)
    return luaL_error(L, "the hot spot %d, %d lies outside the %d x %d pointer", hotX, hotY, width, height);
  auto create = (void *(*)(const uint32_t *, int, int, int *, int *))ScriptExport(L, HostOf(L), "CreatePointer");
  ScriptPointer **slot = (ScriptPointer **)lua_newuserdata(L, sizeof(ScriptPointer *));
  *slot = nullptr;
  luaL_getmetatable(L, PointerMeta);
  lua_setmetatable(L, -2);
  void *cursor = nullptr;
  bool ok;
  {
    std::vector<uint32_t> pixels;
    std::string error;
    ok = ReadScriptPixels(L, 3, width, height, &pixels, &error);
    if (ok) cursor = create(pixels.data(), hotX, hotY, &width, &height);
    if (!ok) lua_pushstring(L, error.c_str());
  }
  if (!ok) return RaiseAtCaller(L);
  if (!cursor) return luaL_error(L, "the plug-in could not make a %d x %d pointer", width, height);
  *slot = new ScriptPointer{cursor, width, height};
  Layer(L).pointers.push_back(*slot);
  return 1;
}

ScriptPointer *CheckPointer(lua_State *L) {
  ScriptPointer *p = *(ScriptPointer **)luaL_checkudata(L, 1, PointerMeta);
  if (!p) luaL_error(L, "the pointer was never made");
  return p;
}

// p:free(): true when the pointer was live.
int PtFree(lua_State *L) {
  ScriptPointer *p = CheckPointer(L);
  bool live = p->cursor != nullptr;
  if (live) ((void (*)(void *))ScriptExport(L, HostOf(L), "FreePointer"))(p->cursor);
  p->cursor = nullptr;
  lua_pushboolean(L, live);
  return 1;
}

// p:size() -> width, height
int PtSize(lua_State *L) {
  ScriptPointer *p = CheckPointer(L);
  lua_pushnumber(L, p->width);
  lua_pushnumber(L, p->height);
  return 2;
}

// d:pointer(p), d:showpointer(bool), d:movepointer(x, y) on display frames
int DpPointer(lua_State *L) {
  auto *d = DisplayLayer::CheckScriptDisplay(L, 1);
  int type;
  void *cursor;
  PointerArg(L, 2, &type, &cursor);
  ((void (*)(void *, int, void *))ScriptExport(L, HostOf(L), "SetPointer"))(d->record, type, cursor);
  return 0;
}
int DpShowPointer(lua_State *L) {
  auto *d = DisplayLayer::CheckScriptDisplay(L, 1);
  luaL_checkany(L, 2);
  ((void (*)(void *, int))ScriptExport(L, HostOf(L), "ShowHidePointer"))(d->record, lua_toboolean(L, 2));
  return 0;
}
int DpMovePointer(lua_State *L) {
  auto *d = DisplayLayer::CheckScriptDisplay(L, 1);
  int x = ScriptInt(L, 2), y = ScriptInt(L, 3);
  ((void (*)(void *, int, int))ScriptExport(L, HostOf(L), "MovePointer"))(d->record, x, y);
  return 0;
}

// The same on host displays, as the widget's pointer commands.
int HdPointer(lua_State *L) {
  HostDisplay *d = CheckHostDisplay(L);
  CvPointerRecord r = {0, nullptr};
  int type;
  PointerArg(L, 2, &type, &r.Cursor);
  r.Type = type;
  Layer(L).Send(d, CV_DRAW_SETPOINTER, &r);
  return 0;
}
int HdShowPointer(lua_State *L) {
  HostDisplay *d = CheckHostDisplay(L);
  luaL_checkany(L, 2);
  CvShowRecord r = {lua_toboolean(L, 2)};
  Layer(L).Send(d, CV_DRAW_SHOWPOINTER, &r);
  return 0;
}
int HdMovePointer(lua_State *L) {
  HostDisplay *d = CheckHostDisplay(L);
  CvPointRecord r = {ScriptInt(L, 2), ScriptInt(L, 3)};
  Layer(L).Send(d, CV_DRAW_MOVEPOINTER, &r);
  return 0;
}

}  // namespace

void FreeScriptPointers(DisplayLayer &layer, Host *host) {
  void *fn = host ? host->FindExport("FreePointer") : nullptr;
  for (ScriptPointer *p : layer.pointers) {
    if (p->cursor && fn) ((void (*)(void *))fn)(p->cursor);
    p->cursor = nullptr;
  }
  // Without a host the script state is gone and nothing refers to them.
  if (!host) {
    for (ScriptPointer *p : layer.pointers) delete p;
    layer.pointers.clear();
  }
}

// ---------------------------------------------------------------- menus

struct ScriptMenu {
  std::vector<std::unique_ptr<HostMenuNode>> nodes;
  HostMenuNode *first = nullptr;
  std::deque<std::string> texts;
  std::map<const void *, int> refs;               // item node -> its table
  std::map<const void *, HostMenuNode *> byTable;  // item table -> its node
  std::map<std::string, HostMenuNode *> byId;      // the items' ids
};

namespace {

// Raw field access: a menu table's metatables are not asked.
int RawField(lua_State *L, int table, const char *key) {
  lua_pushstring(L, key);
  lua_rawget(L, table);
  return lua_type(L, -1);
}

// Whether bytes are UTF-8 as a strict decoder takes it: no overlong forms,
// no surrogates, nothing above U+10FFFF.
bool IsUtf8(const unsigned char *s, size_t n) {
  for (size_t i = 0; i < n;) {
    unsigned c = s[i];
    size_t more = c < 0x80 ? 0 : c >= 0xC2 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : 9;
    if (more == 9 || n - i - 1 < more) return false;
    unsigned lo = 0x80, hi = 0xBF;  // the second byte's range
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
    for (size_t k = 1; k <= more; k++) {
      unsigned b = s[i + k];
      if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) return false;
    }
    i += more + 1;
  }
  return true;
}

struct MenuBuilder {
  lua_State *L;
  ScriptMenu *menu;
  bool utf8;  // the host's string mode: texts must be UTF-8
  std::string error;
  std::vector<int> path;  // entry numbers down to the one being read

  bool Fail(const char *what) {
    std::string where = "menu table";
    for (size_t i = 0; i < path.size(); i++)
      where += std::string(i == 0 ? ": menu " : i == 1 ? ", entry " : ".") + std::to_string(path[i]);
    error = where + ": " + what;
    return false;
  }

  const char *Text(const char *s) {
    menu->texts.emplace_back(s);
    return menu->texts.back().c_str();
  }

  // A string field; false (error set) when it is there and not a string,
  // or a string the plug-in would cut (a NUL byte) or could not read (not
  // UTF-8 in UTF-8 mode: the plug-in would read it as no text). The texts
  // the menu shows (shown) are read that way; a title or label (required)
  // must not be empty either: a menu or item without text.
  bool StringField(int table, const char *key, const char **out, bool required, bool shown) {
    int type = RawField(L, table, key);
    size_t length = 0;
    const char *s = type == LUA_TSTRING ? lua_tolstring(L, -1, &length) : nullptr;
    *out = s ? Text(s) : nullptr;
    lua_pop(L, 1);
    std::string name(key);
    if (type != LUA_TSTRING && (type != LUA_TNIL || required))
      return Fail((name + (required ? " must be a string" : " must be a string or nil")).c_str());
    if (!s) return true;
    if (strlen(*out) != length) return Fail((name + " must not hold a NUL byte").c_str());
    if (required && length == 0) return Fail((name + " must not be empty").c_str());
    if (shown && utf8 && !IsUtf8((const unsigned char *)*out, length)) return Fail((name + " must be UTF-8").c_str());
    return true;
  }

  bool FlagField(int table, const char *key, int flag, int32_t *flags) {
    int type = RawField(L, table, key);
    bool on = lua_toboolean(L, -1);
    lua_pop(L, 1);
    if (type != LUA_TNIL && type != LUA_TBOOLEAN)
      return Fail((std::string(key) + " must be true or false").c_str());
    if (on) *flags |= flag;
    return true;
  }

  HostMenuNode *NewNode() {
    menu->nodes.emplace_back(new HostMenuNode);
    HostMenuNode *n = menu->nodes.back().get();
    memset(n, 0, sizeof *n);
    return n;
  }

  // The entries in the array part of the table at index: the menus of the
  // bar (top) or the entries of a menu. *first: the level's first node.
  bool Level(int table, bool top, HostMenuNode **first) {
    if ((int)path.size() > MaxMenuDepth) return Fail("menus nest too deep (a table that holds itself?)");
    if (!lua_checkstack(L, 8)) return Fail("not enough memory");
    HostMenuNode **link = first;
    int count = (int)lua_objlen(L, table);
    for (int i = 1; i <= count; i++) {
      path.push_back(i);
      lua_rawgeti(L, table, i);
      int entry = lua_gettop(L);
      bool ok = Entry(entry, top, link);
      lua_settop(L, entry - 1);
      if (!ok) return false;
      path.pop_back();
      link = &(*link)->Next;
    }
    return true;
  }

  bool Entry(int entry, bool top, HostMenuNode **link) {
    if ((int)menu->nodes.size() >= MaxMenuEntries) return Fail("a menu bar has at most 4096 entries");
    if (lua_type(L, entry) == LUA_TSTRING && !strcmp(lua_tostring(L, entry), "-")) {
      if (top) return Fail("the menu bar holds menus {title = ...}, not separators");
      *link = NewNode();  // a separator: no label
      return true;
    }
    if (lua_type(L, entry) != LUA_TTABLE)
      return Fail(top ? "the menu bar holds menus {title = ...}"
                      : "an entry is a menu {title = ...}, an item {label = ...} or \"-\"");
    bool hasTitle = RawField(L, entry, "title") != LUA_TNIL;
    bool hasLabel = RawField(L, entry, "label") != LUA_TNIL;
    lua_pop(L, 2);
    if (hasTitle && hasLabel) return Fail("an entry has a title (a menu) or a label (an item), not both");
    if (top && !hasTitle) return Fail("the menu bar holds menus {title = ...}");
    HostMenuNode *n = NewNode();
    *link = n;
    if (hasTitle) {
      if (!StringField(entry, "title", &n->Label, true, true)) return false;
      if (lua_objlen(L, entry) == 0) return Fail("a menu has entries");
      return Level(entry, false, &n->Submenu);
    }
    if (!hasLabel) return Fail("an item has a label");
    if (lua_objlen(L, entry) != 0) return Fail("an item has no entries (a submenu has a title)");
    const char *id = nullptr;
    if (!StringField(entry, "label", &n->Label, true, true) || !StringField(entry, "key", &n->Shortcut, false, true) ||
        !StringField(entry, "id", &id, false, false) || !FlagField(entry, "toggle", CV_MENU_CHECK, &n->Flags) ||
        !FlagField(entry, "radio", CV_MENU_RADIO, &n->Flags) ||
        !FlagField(entry, "checked", CV_MENU_CHECKED, &n->Flags) ||
        !FlagField(entry, "disabled", CV_MENU_DISABLED, &n->Flags))
      return false;
    if (id && !menu->byId.emplace(id, n).second) return Fail((std::string("the id \"") + id + "\" is given twice").c_str());
    const void *table = lua_topointer(L, entry);
    if (!menu->byTable.emplace(table, n).second) return Fail("the same item table is given twice");
    lua_pushvalue(L, entry);
    menu->refs[n] = luaL_ref(L, LUA_REGISTRYINDEX);
    return true;
  }
};

// The item node of argument n (an item table of the menu or its id).
HostMenuNode *MenuNodeArg(lua_State *L, ScriptMenu *menu, int n) {
  if (lua_type(L, n) != LUA_TTABLE && lua_type(L, n) != LUA_TSTRING)
    luaL_argerror(L, n, "a menu item or its id expected");
  HostMenuNode *node = nullptr;
  if (menu && lua_type(L, n) == LUA_TTABLE) {
    auto it = menu->byTable.find(lua_topointer(L, n));
    if (it != menu->byTable.end()) node = it->second;
  } else if (menu) {
    auto it = menu->byId.find(lua_tostring(L, n));
    if (it != menu->byId.end()) node = it->second;
  }
  if (!node) luaL_error(L, "the item is not in the display's menu");
  return node;
}

// d:menu(table or nil): the display's menu bar; nil removes it.
int DpMenu(lua_State *L) {
  auto *d = DisplayLayer::CheckScriptDisplay(L, 1);
  auto setBar = (int (*)(void *, void *))ScriptExport(L, HostOf(L), "SetMenuBar");
  ScriptMenu *menu = lua_isnoneornil(L, 2) ? nullptr : BuildScriptMenu(L, 2, HostOf(L)->Utf8());
  setBar(d->record, FirstMenuNode(menu));
  // The plug-in reads the new description from now on.
  FreeScriptMenu(L, d->menu);
  d->menu = menu;
  return 0;
}

// d:menustate(item [, {checked =, disabled =}]) -> checked, disabled
int DpMenuState(lua_State *L) {
  auto *d = DisplayLayer::CheckScriptDisplay(L, 1);
  HostMenuNode *node = MenuNodeArg(L, d->menu, 2);
  uint32_t set = 0, clear = 0;
  if (!lua_isnoneornil(L, 3)) {
    luaL_checktype(L, 3, LUA_TTABLE);
    const struct {
      const char *key;
      uint32_t flag;
    } fields[] = {{"checked", CV_MENU_CHECKED}, {"disabled", CV_MENU_DISABLED}};
    for (const auto &f : fields) {
      int type = RawField(L, 3, f.key);
      if (type != LUA_TNIL && type != LUA_TBOOLEAN) return luaL_error(L, "%s must be true or false", f.key);
      if (type == LUA_TBOOLEAN) (lua_toboolean(L, -1) ? set : clear) |= f.flag;
      lua_pop(L, 1);
    }
  }
  auto setAttrs = (int (*)(void *, void *, uint32_t, uint32_t))ScriptExport(L, HostOf(L), "SetMenuAttributes");
  auto getAttrs = (int (*)(void *, void *, int *))ScriptExport(L, HostOf(L), "GetMenuAttributes");
  if (set || clear) setAttrs(d->record, node, set, clear);
  int flags = 0;
  getAttrs(d->record, node, &flags);
  lua_pushboolean(L, (flags & CV_MENU_CHECKED) != 0);
  lua_pushboolean(L, (flags & CV_MENU_DISABLED) != 0);
  return 2;
}

void Register(lua_State *L, Host *host, int table, const luaL_Reg *functions) {
  for (const luaL_Reg *r = functions; r->name; r++) {
    lua_pushlightuserdata(L, host);
    lua_pushcclosure(L, r->func, 1);
    lua_setfield(L, table, r->name);
  }
}

}  // namespace

ScriptMenu *BuildScriptMenu(lua_State *L, int index, bool utf8) {
  ScriptMenu *menu = new ScriptMenu;
  bool ok;
  {
    MenuBuilder b{L, menu, utf8, std::string(), {}};
    int top = lua_gettop(L);
    if (lua_type(L, index) != LUA_TTABLE) ok = b.Fail("a menu bar is an array of menus {title = ...}");
    else if (lua_objlen(L, index) == 0) ok = b.Fail("a menu bar has at least one menu");
    else ok = b.Level(index, true, &menu->first);
    lua_settop(L, top);
    if (!ok) lua_pushstring(L, b.error.c_str());
  }
  if (!ok) {
    FreeScriptMenu(L, menu);
    RaiseAtCaller(L);
  }
  return menu;
}

HostMenuNode *FirstMenuNode(ScriptMenu *menu) { return menu ? menu->first : nullptr; }

int MenuItemRef(lua_State *L, ScriptMenu *menu, const void *node) {
  auto it = menu ? menu->refs.find(node) : std::map<const void *, int>::iterator();
  if (!menu || it == menu->refs.end()) return LUA_NOREF;
  lua_rawgeti(L, LUA_REGISTRYINDEX, it->second);
  return luaL_ref(L, LUA_REGISTRYINDEX);
}

void FreeScriptMenu(lua_State *L, ScriptMenu *menu) {
  if (!menu) return;
  if (L)
    for (auto &r : menu->refs) luaL_unref(L, LUA_REGISTRYINDEX, r.second);
  delete menu;
}

// ---------------------------------------------------------------- the layer

HostDisplay *DisplayLayer::AddScriptHostDisplay(int number, int width, int height) {
  if (FindHostDisplay(number)) return nullptr;
  HostDisplay *d = AddHostDisplay(number, width, height);
  d->Script = true;
  d->Pixels.assign((size_t)width * height, 0xff000000u);
  return d;
}

void DisplayLayer::RetireHostDisplay(HostDisplay *display) {
  display->Closed = true;
  std::vector<uint32_t>().swap(display->Pixels);
  auto it = hostDisplays_.find(display->Number);
  if (it == hostDisplays_.end() || it->second.get() != display) return;
  retired_.push_back(std::move(it->second));
  hostDisplays_.erase(it);
}

void AddDisplayScriptApi(lua_State *L, Host *host, int methods) {
  const luaL_Reg displayMethods[] = {{"pointer", DpPointer},   {"showpointer", DpShowPointer},
                                     {"movepointer", DpMovePointer}, {"menu", DpMenu},
                                     {"menustate", DpMenuState}, {nullptr, nullptr}};
  Register(L, host, methods, displayMethods);

  luaL_newmetatable(L, HostDisplayMeta);
  lua_newtable(L);
  const luaL_Reg hostDisplayMethods[] = {
      {"fill", HdFill},         {"plot", HdPlot},       {"line", HdLine},
      {"blit", HdBlit},         {"vwait", HdVWait},     {"size", HdSize},
      {"isopen", HdIsOpen},     {"close", HdClose},     {"pointer", HdPointer},
      {"showpointer", HdShowPointer}, {"movepointer", HdMovePointer}, {nullptr, nullptr}};
  Register(L, host, lua_gettop(L), hostDisplayMethods);
  lua_setfield(L, -2, "__index");
  lua_pop(L, 1);

  luaL_newmetatable(L, PointerMeta);
  lua_newtable(L);
  const luaL_Reg pointerMethods[] = {{"free", PtFree}, {"size", PtSize}, {nullptr, nullptr}};
  Register(L, host, lua_gettop(L), pointerMethods);
  lua_setfield(L, -2, "__index");
  lua_pop(L, 1);

  const luaL_Reg api[] = {{"hostdisplay", HdNew}, {"pointer", PtNew}, {nullptr, nullptr}};
  Register(L, host, lua_gettop(L), api);
}

}  // namespace cvhost
