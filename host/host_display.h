// The stand-in host's displays.
//
// Two kinds of display meet the plug-in here:
// - script displays, opened by the plug-in's OpenDisplay export on a script's
//   request (adapter mode): the script draws through the display exports and
//   receives the events the plug-in posts for them;
// - host displays drawn by the host itself and shown by a plug-in canvas
//   (callback mode): the canvas opens one by number with a drawing callback;
//   the host keeps the picture as a list of drawing commands, sends each new
//   command to the callback and replays the list when the canvas asks.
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
  // Closes the script displays still open (before the plug-in goes).
  void CloseScriptDisplays();

  struct ScriptDisplay;

 private:
  friend struct DisplayApi;
  Host *host_;
  std::map<int, std::unique_ptr<HostDisplay>> hostDisplays_;
  std::vector<std::unique_ptr<HostBitmap>> bitmaps_;
  std::map<int, HostBitmap *> brushBitmaps_;
  std::vector<ScriptDisplay *> scriptDisplays_;
  struct Pending {
    ScriptDisplay *display;
    PostedEvent event;
  };
  std::deque<Pending> pending_;
  int handlerRef_ = -2;  // LUA_NOREF
  int idleRef_ = -2;
  bool idling_ = false;
  bool delivering_ = false;
};

void FillDisplayTables(CvSystemTable *system, CvGraphicsTable *graphics);

}  // namespace cvhost
