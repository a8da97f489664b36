// The widgets of a freed object: zoad.FreeObject takes them out of their
// window, so that a script that builds and drops parts of a window leaves
// it as it was; and objects made inside a freed one learn that their widgets
// went with it.
#include <gtest/gtest.h>

#include <wx/window.h>

#include <string>

#include "scripttest.h"
#include "velkara/object.h"

namespace {

class FreedWidgets : public ScriptTest {};

// The windows of w's tree, w's included.
size_t WindowsIn(wxWindow *w) {
  size_t n = 1;
  for (wxWindow *child : w->GetChildren()) n += WindowsIn(child);
  return n;
}

std::string Labels(int n) {
  std::string xml;
  for (int i = 0; i < n; i++) xml += "<label>L" + std::to_string(i) + "</label>";
  return xml;
}

// Objects of every kind made in a window, appended to its group, taken out
// and freed, again and again: the window ends with the windows it had.
TEST_F(FreedWidgets, MadeAppendedRemovedAndFreedTheWindowStaysAsItWas) {
  struct Case {
    const char *Name;
    const char *Xml;  // the object's id is "t"
    bool Append;      // appended to the group and removed again
  };
  const Case cases[] = {
      {"label", "<label id='t'>x</label>", true},
      {"button", "<button id='t'>B</button>", true},
      {"label never appended", "<label id='t'>x</label>", false},
      {"plain group of labels", "<vgroup id='t'><label>a</label><button>b</button></vgroup>", true},
      {"framed group", "<hgroup id='t' frame='true' frametitle='F'><label>a</label><label>b</label></hgroup>",
       true},
      {"coloured group", "<vgroup id='t' color='#FF8000'><label>a</label></vgroup>", true},
      {"list", "<listview id='t'><column title='A'/></listview>", true},
      {"tree", "<treeview id='t'><column title='A'/></treeview>", true},
      {"page view", "<pageview id='t'><vgroup title='One'><label>a</label></vgroup></pageview>", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    Create("<application><window id='w'><vgroup id='g'>" + Labels(20) + "</vgroup></window></application>");
    wxWindow *frame = (wxWindow *)Object("w")->BackendObject;
    ASSERT_NE(frame, nullptr);
    // One cycle first: what the first object leaves for good (a sizer's
    // cached state, say) is not what every cycle leaves.
    const std::string cycle = std::string("zoad.CreateObject([[") + c.Xml + "]], 'w') " +
                              (c.Append ? "zoad.DoMethod('g', 'Append', 't') zoad.DoMethod('g', 'Remove', 't') "
                                        : "") +
                              "zoad.FreeObject('t')";
    Run(cycle);
    size_t before = WindowsIn(frame);
    Run("for i = 1, 25 do " + cycle + " end");
    EXPECT_EQ(WindowsIn(frame), before);
    EXPECT_EQ(Eval("zoad.HaveObject('t')"), "0");
    Run("zoad.FreeApp()");
  }
}

// A detached label made inside a detached coloured group goes with the
// group's widget: its record forgets the widget, and the label can still be
// asked for and freed.
TEST_F(FreedWidgets, AnObjectMadeInsideAFreedOneForgetsItsWidget) {
  Create("<application><window id='w'><vgroup id='g'><label>a</label></vgroup></window></application>");
  Run("zoad.CreateObject([[<vgroup id='outer' frame='true' color='#FF8000'><label>a</label></vgroup>]], 'w')");
  Run("zoad.CreateObject([[<label id='inner'>x</label>]], 'outer')");
  Run("zoad.CreateObject([[<hgroup id='framed' frame='true'><label>b</label></hgroup>]], 'outer')");
  ASSERT_NE(Object("inner")->BackendObject, nullptr);
  Run("zoad.FreeObject('outer')");
  EXPECT_EQ(Object("inner")->BackendObject, nullptr);
  EXPECT_EQ(Object("framed")->ContainerWindow, nullptr);
  // Asking for it answers as for any object without a widget, or fails
  // cleanly.
  Run("pcall(zoad.Get, 'inner', 'Disabled')");
  Run("zoad.FreeObject('inner') zoad.FreeObject('framed')");
  EXPECT_EQ(Eval("zoad.HaveObject('inner') + zoad.HaveObject('framed')"), "0");
}

}  // namespace
