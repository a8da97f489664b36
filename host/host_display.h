// The stand-in host's displays.
//
// Two kinds of display meet the plug-in here:
// - script displays, opened by the plug-in's OpenDisplay export on a script's
//   request (adapter mode): the script draws through the display exports and
//   receives the events the plug-in posts for them;
// - host displays drawn by the host itself and shown by a plug-in canvas
//   (callback mode): the canvas opens one by number with a drawing callback;
//   the host keeps the picture as a list of drawing commands, sends each new
//   command to the callback and replays the list when the canvas asks. A
//   host display a script makes (corvantis.hostdisplay) keeps its picture as
//   pixels instead: each drawing call changes them and is sent as a command,
//   and a refresh sends the whole picture as one blit.
// Host bitmaps are plain pixel blocks that the plug-in locks for BltBitMap.
#pragma once
#include <stdint.h>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "corvantis_host.h"

struct lua_State;

namespace cvhost {

class Host;

// A host bitmap: ARGB words, Modulo pixels per row.
struct HostBitmap {
  int Width = 0, Height = 0, Modulo = 0;
  std::vector<uint32_t> Pixels;
  int Locks = 0;
};

// One drawing command of a host display's picture.
struct DrawnCommand {
  int Code;
  union {
    CvBlitRecord Blit;
    CvFillRecord Fill;
    CvLineRecord Line;
    CvPixelRecord Pixel;
  };
};

// A display the host draws itself (callback mode).
struct HostDisplay {
  int Number = 0;
  int Width = 0, Height = 0;        // host pixels
  double Scale = 1.0;               // answered to QueryHostDisplay
  CvDisplayCallbackFn Callback = nullptr;
  void *UserData = nullptr;
  bool Open = false;
  std::vector<DrawnCommand> Picture;
  // Counters and the last values the plug-in passed, for tests.
  int Opens = 0, Closes = 0, Refreshes = 0, Resizes = 0;
  int ResizeWidth = 0, ResizeHeight = 0, CanvasWidth = 0, CanvasHeight = 0;
  std::vector<CvTag> OpenTags;      // the tags of the last open (pointers as given)
  // A display a script made: its picture, Width x Height ARGB words; its
  // script object while it exists; closed by the script (a canvas that still
  // shows it keeps its last picture and its input is dropped).
  bool Script = false;
  bool Closed = false;
  std::vector<uint32_t> Pixels;
  int SelfRef = -2;  // LUA_NOREF
};

// An event the plug-in posted, decoded: the payload words after the display
// record, as signed values (pointers as integers). A file drop also keeps a
// copy of its names, since the host frees the list when it takes it.
struct PostedEvent {
  void *Receiver;
  int Kind;
  void *Display;
  intptr_t Word[4];
  std::vector<std::string> Names;
};

// An input PostDisplayInput delivered.
struct DisplayInput {
  void *HostDisplay;
  int Kind;
  int32_t Word[3];
};

struct ScriptMenu;
struct ScriptPointer;

class DisplayLayer {
 public:
  explicit DisplayLayer(Host *host) : host_(host) {}
  ~DisplayLayer();

  // ---- host displays (callback mode)
  HostDisplay *AddHostDisplay(int number, int width, int height);
  HostDisplay *FindHostDisplay(int number);
  // Appends a drawing command to the picture and sends it to the callback of
  // an open display. A fill that covers the whole display starts a new
  // picture. Commands 4 to 8 are only sent.
  void Draw(HostDisplay *display, int code, const void *record);
  // Sends a command to the callback of an open display, nothing else.
  void Send(HostDisplay *display, int code, const void *record);

  // ---- bitmaps (owned by the layer for the life of the host)
  HostBitmap *NewBitmap(int width, int height, uint32_t argb);
  bool IsBitmap(const void *bitmap) const;
  // The blittable bitmap of brush number: one bitmap per brush number, its
  // pixels taken from the brush as it is now. NULL when there is no such
  // brush or it is empty.
  HostBitmap *BrushBitmap(int number);

  // ---- what the plug-in posted
  std::vector<PostedEvent> posted;
  std::vector<DisplayInput> inputs;
  void ClearRecords() { posted.clear(); inputs.clear(); }
  // Runs after each posted event is recorded (tests: a host that acts while
  // it takes an event).
  std::function<void(const PostedEvent &)> onPost;

  // ---- table slots
  void *Open(CvImageRef *ref, CvDisplayCallbackFn callback, void *userData, CvTag *tags);
  void Close(void *handle);
  void Refresh(void *handle, int flags);
  void Resize(void *handle, int width, int height, CvTag *tags);
  void Query(void *handle, CvTag *tags);
  void *Lock(void *bitmap, CvBitMapLock *out);
  int Unlock(void *lock);
  void PostEvent(void *receiver, int kind, void *payload);
  void PostInput(void *hostDisplay, int kind, void *payload);

  // ---- scripts
  void InstallScriptApi(lua_State *L);
  // Delivers the events posted for script displays to the ondisplay
  // function; 0, or the host's error when the function raised one.
  int DeliverEvents(lua_State *L);
  // At idle time: calls the script's idle function; when it returns true,
  // asks the plug-in for another loop iteration. 0 or the host's error.
  int Idle(lua_State *L);
  // Closes the script displays still open and frees the script's pointers
  // (before the plug-in goes).
  void CloseScriptDisplays();

  // A display frame a script opened (corvantis.display).
  struct ScriptDisplay {
    DisplayLayer *layer;
    void *record = nullptr;  // the plug-in's handle; NULL once closed
    int width = 0, height = 0;
    int selfRef = -2;  // keeps the script object while it is open
    ScriptMenu *menu = nullptr;  // the menu bar's description, NULL when none
  };
  // The open script display of argument n (raises otherwise).
  static ScriptDisplay *CheckScriptDisplay(lua_State *L, int n);
  // The script's pointers (host_display_script.cpp), freed with the layer.
  std::vector<ScriptPointer *> pointers;
  // Script host displays: the numbered display, retired when the script
  // closes it (kept, since a canvas may still hold it).
  HostDisplay *AddScriptHostDisplay(int number, int width, int height);
  void RetireHostDisplay(HostDisplay *display);

 private:
  friend struct DisplayApi;
  Host *host_;
  std::map<int, std::unique_ptr<HostDisplay>> hostDisplays_;
  std::vector<std::unique_ptr<HostBitmap>> bitmaps_;
  std::map<int, HostBitmap *> brushBitmaps_;
  std::vector<ScriptDisplay *> scriptDisplays_;
  // An event waiting for delivery: the slot of its display's script object,
  // and for a menu event a reference of the chosen item's table.
  struct Pending {
    const int *display;
    PostedEvent event;
    int itemRef;
  };
  std::deque<Pending> pending_;
  void Queue(const int *display, const PostedEvent &event, int itemRef = -2);
  void DropPending();
  std::vector<std::unique_ptr<HostDisplay>> retired_;
  int handlerRef_ = -2;  // LUA_NOREF
  int idleRef_ = -2;
  bool idling_ = false;
  bool delivering_ = false;
};

void FillDisplayTables(CvSystemTable *system, CvGraphicsTable *graphics);

// Script arguments shared by the display functions: a whole number (clamped
// to the int range), a colour 0xRRGGBB, and the source of a blit (a bitmap or
// a brush number; raises when it is neither).
int ScriptInt(lua_State *L, int n);
uint32_t ScriptColour(lua_State *L, int n);
HostBitmap *ScriptBlitSource(lua_State *L, Host *host, int n);
// After a frame wait: delivers the display events. A handler's error is
// raised again; a quit returns its value to a script outside any handler
// (1 result) and ends the handler around the call otherwise.
int DeliverAfterVWait(lua_State *L, Host *host);
// An export of the loaded plug-ins; raises when none has it.
void *ScriptExport(lua_State *L, Host *host, const char *name);
// The pixels of a script image: argument n is an array of width x height
// ARGB numbers, row by row, or one number for a solid image. False with the
// reason in error when it is neither.
bool ReadScriptPixels(lua_State *L, int n, int width, int height, std::vector<uint32_t> *out,
                      std::string *error);

// Gives a script host display a picture of a new size: what fits stays at
// the top left, the rest is black. False (nothing changed) for a size no
// picture can have.
bool ResizeScriptPicture(HostDisplay *display, int width, int height);

// Host displays, pointers and menus of scripts (host_display_script.cpp):
// adds corvantis.hostdisplay and corvantis.pointer to the table at the top of
// the stack, and the pointer and menu methods to the display methods table
// at index methods.
void AddDisplayScriptApi(lua_State *L, Host *host, int methods);
// A display menu built from the table at index (see docs/host.md); raises
// the reason, with nothing left behind, when the table has the wrong shape
// or a text the menu cannot show (texts that are not UTF-8 are refused when
// utf8 is set: the host's string mode).
ScriptMenu *BuildScriptMenu(lua_State *L, int index, bool utf8);
// The first top-level node of a menu.
HostMenuNode *FirstMenuNode(ScriptMenu *menu);
// What a menu event's node is in the display's menu: a new reference of the
// item's table, or LUA_NOREF.
int MenuItemRef(lua_State *L, ScriptMenu *menu, const void *node);
// Releases what a display's menu holds: its references (when L is not
// NULL) and its nodes.
void FreeScriptMenu(lua_State *L, ScriptMenu *menu);
// Hands every live pointer of the script back to the plug-in.
void FreeScriptPointers(DisplayLayer &layer, Host *host);

}  // namespace cvhost
