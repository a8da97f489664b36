// Testing aids: answers the requester that the plug-in shows next, as a
// user would, so that scripts that open requesters can run unattended; and
// clicks the tray icon and presses keys (clicktray, presskey) as a user
// would, through the X server's test extension.
//
// corvantis.answer{...} arms an answer; the host gives it to the requester
// once one is open, from its next dispatch (the plug-in's loops dispatch
// while a requester runs) or at once when one is open already. The
// requester itself is shown by the plug-in's export as always: the answer
// only does what a user would do in the dialog (type a text, pick an entry,
// select files, a font or a colour) and then presses a button.
//
// The host has no toolkit of its own: it reaches the dialogs through GTK,
// which the plug-in has loaded into the process, by looking up GTK's
// functions in the library that is already there.
#include <dlfcn.h>
#include <math.h>
#include <stdint.h>
#include <string.h>
#include <time.h>
#include <algorithm>
#include <string>
#include <vector>
#include <lua.hpp>
#include "cvhost.h"
#include "host_services.h"

namespace cvhost {
namespace {

// GLib's list cells.
struct GList_ {
  void *data;
  GList_ *next, *prev;
};
struct GSList_ {
  void *data;
  GSList_ *next;
};
struct GdkRGBA_ {
  double red, green, blue, alpha;
};
typedef unsigned long GType_;

// GTK's responses.
enum { RESPONSE_ACCEPT = -3, RESPONSE_OK = -5, RESPONSE_CANCEL = -6, RESPONSE_YES = -8, RESPONSE_NO = -9 };
// GtkFileChooserAction.
enum { ACTION_OPEN = 0, ACTION_SAVE = 1, ACTION_SELECT_FOLDER = 2 };

struct Gtk {
  bool loaded = false, found = false;
  GList_ *(*list_toplevels)();
  void (*list_free)(GList_ *);
  void (*slist_free_full)(GSList_ *, void (*)(void *));
  void (*g_free)(void *);
  int (*is_a)(void *, GType_);
  GType_ (*dialog_type)(), (*container_type)(), (*entry_type)(), (*tree_view_type)(),
      (*file_chooser_type)(), (*font_chooser_type)(), (*color_dialog_type)();
  int (*get_visible)(void *);
  int (*get_modal)(void *);
  void (*response)(void *, int);
  void *(*default_widget)(void *);
  void (*clicked)(void *);
  void (*close)(void *);
  GList_ *(*children)(void *);
  void (*set_text)(void *, const char *);
  void *(*path_new)(int, ...);
  void (*path_free)(void *);
  void (*set_cursor)(void *, void *, void *, int);
  int (*chooser_action)(void *);
  int (*select_filename)(void *, const char *);
  void (*select_all)(void *);
  void (*unselect_filename)(void *, const char *);
  GSList_ *(*get_filenames)(void *);
  char *(*get_filename)(void *);
  int (*set_current_folder)(void *, const char *);
  void (*set_current_name)(void *, const char *);
  void (*set_font)(void *, const char *);
  void *(*color_selection)(void *);
  void (*set_rgba)(void *, const GdkRGBA_ *);
  // For clicktray: the tray icon's window and where it is on the screen.
  const char *(*type_name_of)(void *);
  int (*get_mapped)(void *);
  void *(*get_window)(void *);
  int (*get_origin)(void *, int *, int *);
  int (*allocated_width)(void *), (*allocated_height)(void *);
  void *(*xdisplay)();
  // The innermost modal level: the widget holding GTK's grab, and its window.
  void *(*grab_current)();
  void *(*toplevel)(void *);
};
Gtk G;

bool LoadGtk() {
  if (G.loaded) return G.found;
  G.loaded = true;
  void *lib = dlopen("libgtk-3.so.0", RTLD_LAZY | RTLD_NOLOAD);
  if (!lib) return false;
  bool all = true;
  auto get = [&](const char *name) {
    void *fn = dlsym(lib, name);
    all = all && fn;
    return fn;
  };
#define FIND(field, name) G.field = (decltype(G.field))get(name)
  FIND(list_toplevels, "gtk_window_list_toplevels");
  FIND(list_free, "g_list_free");
  FIND(slist_free_full, "g_slist_free_full");
  FIND(g_free, "g_free");
  FIND(is_a, "g_type_check_instance_is_a");
  FIND(dialog_type, "gtk_dialog_get_type");
  FIND(container_type, "gtk_container_get_type");
  FIND(entry_type, "gtk_entry_get_type");
  FIND(tree_view_type, "gtk_tree_view_get_type");
  FIND(file_chooser_type, "gtk_file_chooser_get_type");
  FIND(font_chooser_type, "gtk_font_chooser_get_type");
  FIND(color_dialog_type, "gtk_color_selection_dialog_get_type");
  FIND(get_visible, "gtk_widget_get_visible");
  FIND(get_modal, "gtk_window_get_modal");
  FIND(response, "gtk_dialog_response");
  FIND(default_widget, "gtk_window_get_default_widget");
  FIND(clicked, "gtk_button_clicked");
  FIND(close, "gtk_window_close");
  FIND(children, "gtk_container_get_children");
  FIND(set_text, "gtk_entry_set_text");
  FIND(path_new, "gtk_tree_path_new_from_indices");
  FIND(path_free, "gtk_tree_path_free");
  FIND(set_cursor, "gtk_tree_view_set_cursor");
  FIND(chooser_action, "gtk_file_chooser_get_action");
  FIND(select_filename, "gtk_file_chooser_select_filename");
  FIND(select_all, "gtk_file_chooser_select_all");
  FIND(unselect_filename, "gtk_file_chooser_unselect_filename");
  FIND(get_filenames, "gtk_file_chooser_get_filenames");
  FIND(get_filename, "gtk_file_chooser_get_filename");
  FIND(set_current_folder, "gtk_file_chooser_set_current_folder");
  FIND(set_current_name, "gtk_file_chooser_set_current_name");
  FIND(set_font, "gtk_font_chooser_set_font");
  FIND(color_selection, "gtk_color_selection_dialog_get_color_selection");
  FIND(set_rgba, "gtk_color_selection_set_current_rgba");
  FIND(type_name_of, "g_type_name_from_instance");
  FIND(get_mapped, "gtk_widget_get_mapped");
  FIND(get_window, "gtk_widget_get_window");
  FIND(get_origin, "gdk_window_get_origin");
  FIND(allocated_width, "gtk_widget_get_allocated_width");
  FIND(allocated_height, "gtk_widget_get_allocated_height");
  FIND(xdisplay, "gdk_x11_get_default_xdisplay");
  FIND(grab_current, "gtk_grab_get_current");
  FIND(toplevel, "gtk_widget_get_toplevel");
#undef FIND
  G.found = all;
  return all;
}

// The answer armed for the next requester.
struct Answer {
  bool armed = false;
  std::string button = "ok";
  bool haveText = false, haveChoice = false, haveColor = false;
  std::string text, font, file, path;
  std::vector<std::string> files;
  int choice = 0;
  uint32_t color = 0;
  // Waiting for a file chooser to show the wanted names.
  double since = 0;
};
// Made on first use: hosts are made during static initialisation too.
Answer &Ans() {
  static Answer answer;
  return answer;
}
// Answers given and answers abandoned (a chooser never showed the names).
long Given = 0, Abandoned = 0;
const double ChooserPatience = 10.0;  // seconds

double Now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

// The requester showing: the innermost modal level. A modal window takes
// GTK's grab while it shows and gives it back to the one below when it
// hides, so the window holding the grab is the innermost one, whatever
// order the windows were made in (a dialog made before a requester runs
// on top of it when its ShowModal comes from inside the requester). Without
// a grab held by a visible modal window (a menu holds it): the last
// visible modal window made.
void *OpenRequester() {
  GList_ *list = G.list_toplevels();
  void *grab = G.grab_current();
  void *grabWindow = grab ? G.toplevel(grab) : nullptr;
  void *found = nullptr, *innermost = nullptr;
  for (GList_ *l = list; l; l = l->next)
    if (G.get_visible(l->data) && G.get_modal(l->data)) {
      found = l->data;
      if (l->data == grabWindow) innermost = l->data;
    }
  G.list_free(list);
  return innermost ? innermost : found;
}

// The first widget of a type inside a window, depth first.
void *FindInside(void *widget, GType_ type) {
  if (G.is_a(widget, type)) return widget;
  if (!G.is_a(widget, G.container_type())) return nullptr;
  GList_ *children = G.children(widget);
  void *found = nullptr;
  for (GList_ *l = children; l && !found; l = l->next) found = FindInside(l->data, type);
  G.list_free(children);
  return found;
}

int NativeResponse(bool fileChooser) {
  if (Ans().button == "cancel") return RESPONSE_CANCEL;
  if (Ans().button == "yes") return RESPONSE_YES;
  if (Ans().button == "no") return RESPONSE_NO;
  return fileChooser ? RESPONSE_ACCEPT : RESPONSE_OK;
}

// Puts the wanted names into a file chooser; true once it holds them.
bool ChooserHolds(void *chooser) {
  int action = G.chooser_action(chooser);
  if (action == ACTION_SAVE) {
    std::string folder = Ans().file.substr(0, Ans().file.rfind('/') + 1);
    G.set_current_folder(chooser, folder.empty() ? "/" : folder.c_str());
    G.set_current_name(chooser, Ans().file.substr(folder.size()).c_str());
  } else if (action == ACTION_SELECT_FOLDER) {
    G.select_filename(chooser, Ans().path.c_str());
  } else if (Ans().files.size() == 1) {
    G.select_filename(chooser, Ans().files[0].c_str());
  } else {
    // Selecting a name replaces the selection: select everything the
    // folder shows, then leave out what is not wanted. (Selecting the
    // first name moves the chooser to the folder, if it shows another.)
    G.select_filename(chooser, Ans().files[0].c_str());
    G.select_all(chooser);
    GSList_ *names = G.get_filenames(chooser);
    for (GSList_ *l = names; l; l = l->next)
      if (std::find(Ans().files.begin(), Ans().files.end(), (const char *)l->data) == Ans().files.end())
        G.unselect_filename(chooser, (const char *)l->data);
    G.slist_free_full(names, G.g_free);
  }
  std::vector<std::string> held, wanted;
  if (action == ACTION_SAVE || action == ACTION_SELECT_FOLDER) {
    char *name = G.get_filename(chooser);
    if (name) held.push_back(name);
    G.g_free(name);
    wanted.push_back(action == ACTION_SAVE ? Ans().file : Ans().path);
  } else {
    GSList_ *names = G.get_filenames(chooser);
    for (GSList_ *l = names; l; l = l->next) held.push_back((const char *)l->data);
    G.slist_free_full(names, G.g_free);
    wanted = Ans().files;
  }
  std::sort(held.begin(), held.end());
  std::sort(wanted.begin(), wanted.end());
  return held == wanted;
}

// Answers the open requester; false while it is not ready for the answer.
bool Give(void *window) {
  if (!G.is_a(window, G.dialog_type())) {
    // A dialog the toolkit draws itself: a text, a list, custom buttons.
    if (Ans().haveText)
      if (void *entry = FindInside(window, G.entry_type())) G.set_text(entry, Ans().text.c_str());
    if (Ans().haveChoice)
      if (void *view = FindInside(window, G.tree_view_type())) {
        void *path = G.path_new(Ans().choice - 1, -1);
        G.set_cursor(view, path, nullptr, 0);
        G.path_free(path);
      }
    void *button = Ans().button == "cancel" ? nullptr : G.default_widget(window);
    if (button) G.clicked(button);
    else G.close(window);
    return true;
  }
  bool fileChooser = G.is_a(window, G.file_chooser_type());
  if (fileChooser && Ans().button != "cancel" && (!Ans().files.empty() || !Ans().file.empty() || !Ans().path.empty())) {
    if (!ChooserHolds(window)) {
      if (Now() - Ans().since < ChooserPatience) return false;
      // The chooser never showed the names: cancel rather than hang.
      Abandoned++;
      G.response(window, RESPONSE_CANCEL);
      return true;
    }
  }
  if (Ans().button != "cancel") {
    if (!Ans().font.empty() && G.is_a(window, G.font_chooser_type())) G.set_font(window, Ans().font.c_str());
    if (Ans().haveColor && G.is_a(window, G.color_dialog_type())) {
      GdkRGBA_ rgba = {((Ans().color >> 16) & 255) / 255.0, ((Ans().color >> 8) & 255) / 255.0,
                       (Ans().color & 255) / 255.0, 1.0};
      G.set_rgba(G.color_selection(window), &rgba);
    }
  }
  G.response(window, NativeResponse(fileChooser));
  return true;
}

Host *HostOf(lua_State *L) { return (Host *)lua_touserdata(L, lua_upvalueindex(1)); }

std::string StringField(lua_State *L, const char *key, bool *present) {
  lua_getfield(L, 1, key);
  std::string s;
  *present = !lua_isnil(L, -1);
  if (*present) {  // checked to be a string before
    size_t length = 0;
    const char *p = lua_tolstring(L, -1, &length);
    s.assign(p, length);
  }
  lua_pop(L, 1);
  return s;
}

// answer{button=, text=, choice=, files=, file=, path=, font=, color=}:
// arms the answer; answer() disarms it. Returns the counts of answers
// given and abandoned so far.
int ApiAnswer(lua_State *L) {
  if (lua_isnoneornil(L, 1)) {
    Ans() = Answer();
    lua_pushinteger(L, Given);
    lua_pushinteger(L, Abandoned);
    return 2;
  }
  luaL_checktype(L, 1, LUA_TTABLE);
  // Checked before anything is kept: the strings below stay in the table.
  const char *const buttons[] = {"ok", "cancel", "yes", "no", nullptr};
  lua_getfield(L, 1, "button");
  const char *button = lua_isnil(L, -1) ? "ok" : luaL_checkstring(L, -1);
  int b = 0;
  while (buttons[b] && strcmp(buttons[b], button)) b++;
  if (!buttons[b]) return luaL_error(L, "corvantis.answer: button must be ok, cancel, yes or no");
  lua_pop(L, 1);
  lua_getfield(L, 1, "choice");
  bool haveChoice = !lua_isnil(L, -1);
  double choice = lua_tonumber(L, -1);
  if (haveChoice && (lua_type(L, -1) != LUA_TNUMBER || choice < 1 || choice > 100000 || choice != floor(choice)))
    return luaL_error(L, "corvantis.answer: choice must be a whole number from 1");
  lua_pop(L, 1);
  lua_getfield(L, 1, "color");
  bool haveColor = !lua_isnil(L, -1);
  double color = lua_tonumber(L, -1);
  if (haveColor && (lua_type(L, -1) != LUA_TNUMBER || color < 0 || color > 0xffffff || color != floor(color)))
    return luaL_error(L, "corvantis.answer: color must be 0xRRGGBB");
  lua_pop(L, 1);
  lua_getfield(L, 1, "files");
  size_t fileCount = 0;
  if (!lua_isnil(L, -1)) {
    if (!lua_istable(L, -1)) return luaL_error(L, "corvantis.answer: files must be an array of paths");
    fileCount = lua_objlen(L, -1);
    for (size_t i = 1; i <= fileCount; i++) {
      lua_rawgeti(L, -1, (int)i);
      if (lua_type(L, -1) != LUA_TSTRING) return luaL_error(L, "corvantis.answer: files must be an array of paths");
      lua_pop(L, 1);
    }
  }
  lua_pop(L, 1);
  for (const char *key : {"text", "font", "file", "path"}) {
    lua_getfield(L, 1, key);
    if (!lua_isnil(L, -1) && lua_type(L, -1) != LUA_TSTRING)
      return luaL_error(L, "corvantis.answer: %s must be a string", key);
    lua_pop(L, 1);
  }
  {
    Answer a;
    a.button = button;
    bool present = false;
    a.text = StringField(L, "text", &a.haveText);
    a.font = StringField(L, "font", &present);
    a.file = StringField(L, "file", &present);
    a.path = StringField(L, "path", &present);
    a.haveChoice = haveChoice;
    a.choice = (int)choice;
    a.haveColor = haveColor;
    a.color = (uint32_t)color;
    lua_getfield(L, 1, "files");
    for (size_t i = 1; i <= fileCount; i++) {
      lua_rawgeti(L, -1, (int)i);
      a.files.push_back(lua_tostring(L, -1));
      lua_pop(L, 1);
    }
    lua_pop(L, 1);
    a.armed = true;
    Ans() = std::move(a);
  }
  // A requester open already (the call comes from a timer) gets it now.
  ApplyAnswer(HostOf(L));
  lua_pushinteger(L, Given);
  lua_pushinteger(L, Abandoned);
  return 2;
}

// The X test extension: input as if from the user's mouse and keyboard.
struct XTest {
  bool loaded = false, found = false;
  int (*motion)(void *, int, int, int, unsigned long);
  int (*button)(void *, unsigned, int, unsigned long);
  int (*key)(void *, unsigned, int, unsigned long);
  unsigned char (*keycode)(void *, unsigned long);
  int (*flush)(void *);
};
XTest X;

bool LoadXTest() {
  if (X.loaded) return X.found;
  X.loaded = true;
  void *xtst = dlopen("libXtst.so.6", RTLD_LAZY | RTLD_NOLOAD);
  void *x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!xtst || !x11) return false;
  X.motion = (decltype(X.motion))dlsym(xtst, "XTestFakeMotionEvent");
  X.button = (decltype(X.button))dlsym(xtst, "XTestFakeButtonEvent");
  X.key = (decltype(X.key))dlsym(xtst, "XTestFakeKeyEvent");
  X.keycode = (decltype(X.keycode))dlsym(x11, "XKeysymToKeycode");
  X.flush = (decltype(X.flush))dlsym(x11, "XFlush");
  X.found = X.motion && X.button && X.key && X.keycode && X.flush;
  return X.found;
}

// clicktray([button]): clicks the middle of the tray icon with mouse
// button 1 (left, the default) or 3 (right); false when no tray icon shows.
int ApiClickTray(lua_State *L) {
  lua_Number b = luaL_optnumber(L, 1, 1);
  if (b != 1 && b != 3) luaL_argerror(L, 1, "1 (left) or 3 (right) expected");
  if (!LoadGtk() || !LoadXTest()) return luaL_error(L, "corvantis.clicktray: no GTK or X test extension");
  void *tray = nullptr;
  GList_ *list = G.list_toplevels();
  for (GList_ *l = list; l; l = l->next)
    if (!strcmp(G.type_name_of(l->data), "GtkTrayIcon") && G.get_mapped(l->data)) tray = l->data;
  G.list_free(list);
  void *display = G.xdisplay();
  int x = 0, y = 0;
  if (!tray || !display || !G.get_origin(G.get_window(tray), &x, &y)) {
    lua_pushboolean(L, 0);
    return 1;
  }
  X.motion(display, -1, x + G.allocated_width(tray) / 2, y + G.allocated_height(tray) / 2, 0);
  X.button(display, (unsigned)b, 1, 0);
  X.button(display, (unsigned)b, 0, 0);
  X.flush(display);
  lua_pushboolean(L, 1);
  return 1;
}

// presskey(name): presses and releases a key: "Escape", "Return", "Down"
// or "Up".
int ApiPressKey(lua_State *L) {
  const struct {
    const char *name;
    unsigned long keysym;
  } keys[] = {{"Escape", 0xff1b}, {"Return", 0xff0d}, {"Down", 0xff54}, {"Up", 0xff52}};
  const char *name = luaL_checkstring(L, 1);
  unsigned long keysym = 0;
  for (const auto &k : keys)
    if (!strcmp(k.name, name)) keysym = k.keysym;
  if (!keysym) luaL_argerror(L, 1, "Escape, Return, Down or Up expected");
  if (!LoadGtk() || !LoadXTest()) return luaL_error(L, "corvantis.presskey: no GTK or X test extension");
  void *display = G.xdisplay();
  if (!display) return luaL_error(L, "corvantis.presskey: no X display");
  unsigned code = X.keycode(display, keysym);
  X.key(display, code, 1, 0);
  X.key(display, code, 0, 0);
  X.flush(display);
  return 0;
}

}  // namespace

void ApplyAnswer(Host *host) {
  if (!Ans().armed || !LoadGtk()) return;
  void *window = OpenRequester();
  if (!window) return;
  if (Ans().since == 0) Ans().since = Now();
  if (Give(window)) {
    Ans() = Answer();
    Given++;
  } else if (void *more = host->FindExport("ForceEventLoopIteration")) {
    // Once more at the next turn of the loop, when the chooser may be ready.
    ((void (*)(void))more)();
  }
}

void ForgetAnswers() {
  Ans() = Answer();
  Given = Abandoned = 0;
}

void AddAnswerScriptApi(lua_State *L, Host *host) {
  lua_pushlightuserdata(L, host);
  lua_pushcclosure(L, ApiAnswer, 1);
  lua_setfield(L, -2, "answer");
  lua_pushcfunction(L, ApiClickTray);
  lua_setfield(L, -2, "clicktray");
  lua_pushcfunction(L, ApiPressKey);
  lua_setfield(L, -2, "presskey");
}

}  // namespace cvhost
