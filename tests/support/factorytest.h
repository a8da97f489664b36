// Helpers of the widget factory tests: wxWidgets started under the stand-in
// host, object records made with CreateObjectRecord, and creation tag lists
// built by hand the way realisation builds them.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include "testsupport.h"
#include "velkara/backend.h"
#include "velkara/classes.h"
#include "velkara/errors.h"
#include "velkara/object.h"
#include "velkara/plugin.h"
#include "velkara/purefuncs.h"
#include "velkara/tables.h"
#include "velkara/tags.h"
#include "../../backend/wxfactory.h"

namespace factorytest {

inline cvhost::Host &TheHost() {
  static cvhost::Host host;
  return host;
}

// wxWidgets with a plain application object, the stand-in host, UTF-8
// strings and scale factor 1.
class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    PrepareGuiTestEnvironment();
    UseHost(TheHost());
    HostStringMode = 1;
    ScaleFactor = 1.0;
    wxApp::SetInstance(new wxApp);
    int argc = 0;
    ASSERT_TRUE(wxEntryStart(argc, (wxChar **)nullptr)) << "wxWidgets did not start";
    ASSERT_TRUE(wxTheApp->CallOnInit());
  }
};

inline long LiveBlocks(const char *label) {
  const auto &byLabel = TheHost().Allocations().liveByLabel;
  auto it = byLabel.find(label);
  return it == byLabel.end() ? 0 : it->second;
}

// Records and tag lists of one test. Records are host allocations made by
// CreateObjectRecord; their creation lists live here. Destroying the scene
// destroys the top-level windows made through it and frees the records.
class Scene {
 public:
  Scene() = default;
  Scene(const Scene &) = delete;
  ~Scene() {
    // Newest first: a window made with a parent goes before its parent.
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
      if (wxTopLevelWindow *top = KindCast<wxTopLevelWindow>(*it)) {
        // Menu bars belong to their records; the frame must not delete them.
        if (wxFrame *frame = KindCast<wxFrame>(top))
          if (frame->GetMenuBar()) frame->SetMenuBar(nullptr);
        delete top;
      }
    }
    // The records leave the lookups before they go.
    while (WindowList) UnlinkObject(WindowList);
    for (ZoadObject *o : records_) {
      HostFree(o->Id);
      HostFree(o->Text);
      HostFree(o->ParentStack);
      HostFree(o);
    }
  }

  // A list that keeps its pairs for the life of the scene (0 pair added).
  TagPair *List(std::vector<TagPair> pairs) {
    pairs.push_back({TAG_DONE, 0});
    lists_.push_back(pairs);
    return lists_.back().data();
  }

  // A record with its own creation tags; windows, menu bars and accelerators
  // go into the window list (where the lookups find them), others become the last child of parent (when given).
  ZoadObject *Record(int cls, std::vector<TagPair> tags, ZoadObject *parent = nullptr,
                     const char *id = nullptr) {
    ZoadObject *o = nullptr;
    EXPECT_EQ(CreateObjectRecord(cls, parent, -1, &o, 0, id), 0);
    if (!o) return nullptr;
    if (!parent && (cls == ClassWindow || cls == ClassDialog || cls == ClassFinddialog ||
                    cls == ClassAccelerator || cls == ClassMenubar))
      LinkWindow(o);
    o->Parent = parent;
    // Always-passed rows that the factory writes back.
    tags.push_back({TAG_BaseFontSize, 0});
    tags.push_back({TAG_HyperlinkLabelSet, 0});
    tags.push_back({TAG_WIDGET_SELF, (intptr_t)o});
    o->CreationTags = List(tags);
    records_.push_back(o);
    return o;
  }

  // Creates a window, dialog or find dialog the way RealiseWindow does.
  wxObject *Window(const char *className, ZoadObject *self) {
    TagPair *inner = List({{TAG_SELF_OBJECT, (intptr_t)self}, {TAG_MORE, (intptr_t)self->CreationTags}});
    TagPair *list = List({{TAG_PARENT_OBJECT, 0}, {TAG_MORE, (intptr_t)inner}});
    wxObject *o = (wxObject *)CreateWidget(className, list);
    SetObjectWidget(self, o);
    if (wxWindow *w = o ? KindCast<wxWindow>(o) : nullptr) windows_.push_back(w);
    return o;
  }

  // A window record with its frame made by the factory.
  ZoadObject *Frame(std::vector<TagPair> tags = {}, const char *id = nullptr) {
    ZoadObject *w = Record(ClassWindow, tags, nullptr, id);
    Window("Window.mui", w);
    return w;
  }

  // Creates an object inside window's current container the way
  // RealiseWidget does; extra pairs come before the object's own list.
  wxObject *Widget(const char *className, ZoadObject *window, ZoadObject *self,
                   std::vector<TagPair> extra = {}) {
    extra.push_back({TAG_MORE, (intptr_t)self->CreationTags});
    TagPair *inner = List(extra);
    TagPair *list = List({{TAG_PARENT_OBJECT, (intptr_t)window}, {TAG_MORE, (intptr_t)inner}});
    wxObject *o = (wxObject *)CreateWidget(className, list);
    SetObjectWidget(self, o);
    return o;
  }

  // Remembers a top-level window made outside Window() for clean-up.
  void Own(wxWindow *w) { windows_.push_back(w); }

 private:
  std::deque<std::vector<TagPair>> lists_;
  std::vector<ZoadObject *> records_;
  std::vector<wxWindow *> windows_;
};

// wx's window class name, for messages.
inline std::string ClassOf(wxObject *o) {
  return o ? std::string(wxString(o->GetClassInfo()->GetClassName()).utf8_str()) : "NULL";
}

}  // namespace factorytest
