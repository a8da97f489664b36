// Set and Get through the stand-in host with the widgets inspected: the gaps
// around hidden group members, menu shortcuts that survive a new title, style
// bits that an alignment change keeps, fonts that start again from their
// base size, page texts, text styles, and values that wxWidgets would refuse
// (its assertions fail the test) kept away from it.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <functional>
#include <string>

#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/gdicmn.h>
#include <wx/notebook.h>
#include <wx/checkbox.h>
#include <wx/radiobox.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/statbmp.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "../../backend/wxbackend.h"
#include "../../backend/wxlayout.h"
#include "scripttest.h"
#include "stderrcapture.h"
#include "velkara/object.h"

namespace {

class SetGet : public ScriptTest {
 protected:
  // An application whose main window holds windowBody in its root group.
  static void Create(const std::string &windowBody) {
    ScriptTest::Create(
        "<application id=\"app\"><menubar id=\"mb\"><menu id=\"file\" title=\"File\">"
        "<item id=\"open\" shortcut=\"Ctrl+O\">_Open</item></menu></menubar>"
        "<window id=\"main\" menubar=\"mb\"><vgroup id=\"root\">" +
        windowBody + "</vgroup></window></application>");
  }
};

extern "C" {
struct _GtkWidget;
void gtk_widget_get_preferred_width(_GtkWidget *, int *, int *);
void gtk_widget_get_preferred_height(_GtkWidget *, int *, int *);
int gtk_widget_get_allocated_width(_GtkWidget *);
int gtk_widget_get_allocated_height(_GtkWidget *);
int gtk_widget_get_mapped(_GtkWidget *);
}

// GTK's minimum size of a window's widget, and what GTK gave it.
wxSize GtkLeast(wxWindow *w) {
  int width = 0, height = 0, natural = 0;
  gtk_widget_get_preferred_width((_GtkWidget *)w->m_widget, &width, &natural);
  gtk_widget_get_preferred_height((_GtkWidget *)w->m_widget, &height, &natural);
  return wxSize(width, height);
}
wxSize GtkAllocated(wxWindow *w) {
  return wxSize(gtk_widget_get_allocated_width((_GtkWidget *)w->m_widget),
                gtk_widget_get_allocated_height((_GtkWidget *)w->m_widget));
}

// Shown gaps between the members of a group: spacers without user data.
int ShownGaps(wxSizer *sizer) {
  int n = 0;
  for (wxSizerItem *item : sizer->GetChildren())
    if (item->IsSpacer() && !item->GetUserData() && item->IsShown()) n++;
  return n;
}

TEST_F(SetGet, HidingAGroupMemberLeavesOneGapBetweenTheShownOnes) {
  Create("<button id=\"a\">A</button><button id=\"b\">B</button><button id=\"c\">C</button>");
  wxSizer *root = Widget<wxSizer>("root");
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(ShownGaps(root), 2);
  struct Step {
    const char *id;
    int hide;
    int gaps;
  } steps[] = {
      {"b", 1, 1},  // middle: one gap between a and c
      {"b", 0, 2},
      {"c", 1, 1},  // last: none after b
      {"a", 1, 0},  // only b is left
      {"a", 0, 1},
      {"c", 0, 2},
  };
  for (const Step &s : steps) {
    Run(std::string("zoad.Set('") + s.id + "', 'Hide', " + std::to_string(s.hide) + ")");
    EXPECT_EQ(Widget<wxButton>(s.id)->IsShown(), !s.hide) << s.id;
    EXPECT_EQ(ShownGaps(root), s.gaps) << s.id << " hide " << s.hide;
    Run(std::string("assert(zoad.Get('") + s.id + "', 'Hide') == " + std::to_string(s.hide) + ")");
  }
}

// A space hides and shows in the group that holds it: one made in another
// window and appended to a group of this one as well.
TEST_F(SetGet, ASpaceHidesInTheGroupThatHoldsIt) {
  ScriptTest::Create(
      "<application id=\"app\">"
      "<window id=\"w1\"><vgroup id=\"g1\"><button>A</button></vgroup></window>"
      "<window id=\"w2\"><vgroup id=\"g2\"><button>B</button></vgroup></window>"
      "</application>");
  wxSizer *g2 = Widget<wxSizer>("g2");
  ASSERT_NE(g2, nullptr);
  struct Case {
    const char *xml, *id, *madeIn;
  } cases[] = {
      {"<rectangle id=\"r2\"/>", "r2", "w2"},
      {"<hspace id=\"h1\" width=\"30\"/>", "h1", "w1"},
      {"<rectangle id=\"r1\"/>", "r1", "w1"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.id);
    Run(std::string("zoad.CreateObject('") + c.xml + "', '" + c.madeIn + "')");
    Run(std::string("zoad.DoMethod('g2', 'Append', '") + c.id + "')");
    // The space's spacer: the last item of the group.
    wxSizerItem *spacer = g2->GetChildren().GetLast()->GetData();
    ASSERT_TRUE(spacer->IsSpacer() && spacer->GetUserData());
    Run(std::string("zoad.Set('") + c.id + "', 'Hide', 1)");
    EXPECT_FALSE(spacer->IsShown());
    Run(std::string("zoad.Set('") + c.id + "', 'Hide', 0)");
    EXPECT_TRUE(spacer->IsShown());
  }
}

// A member inserted after a space goes right after the space's spacer; a
// space taken out of its group and appended again shows and hides at its
// new place.
TEST_F(SetGet, ASpaceTakesMembersAfterItAndMovesWithinItsGroup) {
  Create("<button id=\"a\">A</button><rectangle id=\"r\"/><button id=\"b\">B</button>");
  wxSizer *root = Widget<wxSizer>("root");
  ASSERT_NE(root, nullptr);
  // The first item after the space's spacer that is no gap.
  auto afterSpace = [root]() -> wxSizerItem * {
    bool seen = false;
    for (wxSizerItem *item : root->GetChildren()) {
      if (seen && !(item->IsSpacer() && !item->GetUserData())) return item;
      if (item->IsSpacer() && item->GetUserData()) seen = true;
    }
    return nullptr;
  };
  Run("zoad.CreateObject('<button id=\"n\">N</button>', 'main')");
  Run("zoad.DoMethod('root', 'Insert', 'n', 'r')");
  ASSERT_NE(afterSpace(), nullptr);
  EXPECT_EQ(afterSpace()->GetWindow(), Widget<wxButton>("n"));

  Run("zoad.DoMethod('root', 'Remove', 'r')");
  EXPECT_EQ(afterSpace(), nullptr) << "the spacer left with its space";
  Run("zoad.DoMethod('root', 'Append', 'r')");
  wxSizerItem *spacer = root->GetChildren().GetLast()->GetData();
  ASSERT_TRUE(spacer->IsSpacer() && spacer->GetUserData());
  Run("zoad.Set('r', 'Hide', 1)");
  EXPECT_FALSE(spacer->IsShown());
  Run("zoad.Set('r', 'Hide', 0)");
  EXPECT_TRUE(spacer->IsShown());
}

// What Set changes shows in the widgets, and Get reads the widgets, not only
// what Set stored: visibility, the application's sleep, an image's brush, a
// named font size, the splitter's sash and the focused object.
TEST_F(SetGet, SetChangesTheWidgetsAndGetReadsThem) {
  Run("corvantis.brush(21, 4, 3, 0xFF112233)\ncorvantis.brush(22, 6, 5, 0xFF00FF00)");
  Create("<button id=\"ok\">OK</button><image id=\"img\" brush=\"21\"/>"
         "<hsplitter id=\"sp\"><button>L</button><button>R</button></hsplitter>"
         "<textentry id=\"te\">x</textentry>");
  wxFrame *main = Widget<wxFrame>("main");
  wxButton *ok = Widget<wxButton>("ok");
  ASSERT_TRUE(main && ok);
  main->SetSize(500, 400);
  main->Show();
  main->Layout();

  // Hide: the button leaves and comes back; Get follows it.
  Run("zoad.Set('ok', 'Hide', 1)");
  EXPECT_FALSE(ok->IsShown());
  Run("zoad.Set('ok', 'Hide', 0)");
  EXPECT_TRUE(ok->IsShown());

  // Sleep: the application's windows take no input while it sleeps.
  Run("zoad.Set('app', 'Sleep', 1)");
  EXPECT_FALSE(main->IsEnabled());
  Run("zoad.Set('app', 'Sleep', 0)");
  EXPECT_TRUE(main->IsEnabled());

  // Brush: the image shows the new brush's pixels.
  wxStaticBitmap *img = Widget<wxStaticBitmap>("img");
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->GetBitmap().GetSize(), wxSize(4, 3));
  Run("zoad.Set('img', 'Brush', 22)");
  EXPECT_EQ(img->GetBitmap().GetSize(), wxSize(6, 5));

  // A named font size: Big is larger than Normal, and Get reads it back.
  Run("zoad.Set('ok', 'FontSize', 'Normal')");
  int normal = ok->GetFont().GetPointSize();
  Run("zoad.Set('ok', 'FontSize', 'Big')");
  EXPECT_GT(ok->GetFont().GetPointSize(), normal);
  EXPECT_EQ(Eval("zoad.Get('ok', 'FontSize')"), std::to_string(ok->GetFont().GetPointSize()));

  // The splitter's sash goes where it is told.
  wxSplitterWindow *sp = Widget<wxSplitterWindow>("sp");
  ASSERT_NE(sp, nullptr);
  ASSERT_GT(sp->GetSize().x, 160);
  Run("zoad.Set('sp', 'Position', 80)");
  EXPECT_EQ(sp->GetSashPosition(), 80);
  EXPECT_EQ(Eval("zoad.Get('sp', 'Position')"), "80");

  // The active object: Set gives the entry the focus, and Get names it once
  // the focus has arrived.
  main->Raise();
  Run("zoad.Set('main', 'ActiveObject', 'te')");
  wxWindow *te = Widget<wxWindow>("te");
  ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == te; })) << "the entry never got the focus";
  EXPECT_EQ(Eval("zoad.Get('main', 'ActiveObject')"), "te");
}

TEST_F(SetGet, AMenuItemKeepsItsShortcutUnderANewTitle) {
  Create("<button>B</button>");
  Run("zoad.Set('open', 'Title', 'Re_load')");
  wxMenuItem *item = Widget<wxMenuItem>("open");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetItemLabel(), "Re&load\tCtrl+O");
  Run("assert(zoad.Get('open', 'Title') == 'Re_load')");
  Run("zoad.Set('file', 'Title', '_Document')");
  wxMenuBar *bar = Widget<wxMenuBar>("mb");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetMenuLabel(0), "&Document");
  Run("assert(zoad.Get('file', 'Title') == '_Document')");
}

TEST_F(SetGet, AlignmentChangesOnlyTheAlignmentBits) {
  Create("<text id=\"framed\" frame=\"true\">F</text><text id=\"plain\">P</text>");
  wxTextCtrl *framed = Widget<wxTextCtrl>("framed");
  wxStaticText *plain = Widget<wxStaticText>("plain");
  ASSERT_TRUE(framed && plain);
  Run("zoad.Set('framed', 'Align', 'Right') zoad.Set('plain', 'Align', 'Center')");
  EXPECT_TRUE(framed->HasFlag(wxTE_RIGHT));
  EXPECT_TRUE(framed->HasFlag(wxTE_READONLY));
  EXPECT_TRUE(plain->HasFlag(wxALIGN_CENTRE_HORIZONTAL));
  EXPECT_TRUE(plain->HasFlag(wxST_NO_AUTORESIZE));
  Run("zoad.Set('framed', 'Align', 'Left')");
  EXPECT_FALSE(framed->HasFlag(wxTE_RIGHT) || framed->HasFlag(wxTE_CENTRE));
  Run("assert(zoad.Get('framed', 'Align') == 'Left' and zoad.Get('plain', 'Align') == 'Center')");
}

TEST_F(SetGet, FontAttributesStartAgainFromTheBaseSize) {
  Create("<button id=\"b\">B</button>");
  wxButton *b = Widget<wxButton>("b");
  ASSERT_NE(b, nullptr);
  int base = b->GetFont().GetPointSize();
  Run("zoad.Set('b', 'FontSize', " + std::to_string(base + 7) + ")");
  EXPECT_EQ(b->GetFont().GetPointSize(), base + 7);
  Run("zoad.Set('b', 'FontStyle', 'Bold;Underlined')");
  EXPECT_EQ(b->GetFont().GetPointSize(), base);
  EXPECT_EQ(b->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
  EXPECT_TRUE(b->GetFont().GetUnderlined());
  Run("zoad.Set('b', 'FontSize', 'Normal')");
  EXPECT_EQ(b->GetFont().GetWeight(), wxFONTWEIGHT_NORMAL);
}

// Font sizes that GTK cannot take never reach it: wx hands the font to GTK
// as a style rule "font: <size>pt <face>", in which GTK reads 100, 200 ...
// 900 as a weight and refuses the rule ("Theme parsing error"). Sizes up to
// 99 points are taken; larger ones leave the size as it was.
TEST_F(SetGet, FontSizesThatGtkCannotReadNeverReachIt) {
  Create("<button id=\"b\">B</button>");
  wxButton *b = Widget<wxButton>("b");
  ASSERT_NE(b, nullptr);
  const int base = b->GetFont().GetPointSize();
  struct Case {
    int Size;
    bool Taken;
  };
  const Case cases[] = {{99, true},  {100, false}, {200, false}, {500, false}, {900, false},
                        {150, true}, {1000, true},  {101, true},  {37, true}};
  int now = base;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Size);
    StderrCapture complaints;
    Run("zoad.Set('b', 'FontSize', " + std::to_string(c.Size) + ")");
    if (c.Taken) now = c.Size;
    EXPECT_EQ(b->GetFont().GetPointSize(), now);
    EXPECT_EQ(complaints.Text(), "");
  }
}

// A radio group's buttons sit in a GTK frame whose label line (there without
// a title too) is as high as the font: a font set past the group's room
// left GTK a negative height for the buttons, and it complained at every
// layout. A check box was measured before GTK had taken its font and kept
// the old room ("size >= 0" in GtkCheckButton). The control gets the room
// GTK needs, whether the font is set after the window opened or given at
// creation.
TEST_F(SetGet, ARadioGroupOrCheckBoxGetsTheRoomOfABigFont) {
  const std::string radio = "<radio id=\"r\"%s><item>p</item><item>q</item></radio>";
  const std::string check = "<checkbox id=\"r\"%s>Check</checkbox>";
  struct Case {
    const char *Name;
    const std::string &Control;
    const char *Attrs;
    int Set;  // 0: the size is in the definition
  };
  const Case cases[] = {
      {"radio, no title, set to 40", radio, "", 40},
      {"radio, a title, set to 60", radio, " title=\"Title\"", 60},
      {"radio, no title, set to 99", radio, "", 99},
      {"radio, no title, 60 at creation", radio, " fontsize=\"60\"", 0},
      {"radio, a title, 99 at creation", radio, " title=\"T\" fontsize=\"99\"", 0},
      {"check box, set to 48", check, "", 48},
      {"check box, label on the left, set to 60", check, " right=\"true\"", 60},
      {"check box, 48 at creation", check, " fontsize=\"48\"", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    StderrCapture complaints;
    std::string control = c.Control;
    control.replace(control.find("%s"), 2, c.Attrs);
    Create("<button>Above</button>" + control + "<button>Below</button>");
    wxControl *r = Widget<wxControl>("r");
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(WaitFor([&] { return gtk_widget_get_mapped((_GtkWidget *)r->m_widget) != 0; }));
    const int before = GtkLeast(r).y;
    if (c.Set) Run("zoad.Set('r', 'FontSize', " + std::to_string(c.Set) + ")");
    // GTK takes the font at its next layout; then the control is given all
    // it needs.
    EXPECT_TRUE(WaitFor([&] {
      wxSize least = GtkLeast(r), given = GtkAllocated(r);
      return (!c.Set || least.y > before) && given.x >= least.x && given.y >= least.y &&
             r->GetSize().y >= least.y;
    })) << "least " << GtkLeast(r).y << ", given " << GtkAllocated(r).y;
    EXPECT_EQ(complaints.Text(), "");
    Run("zoad.FreeApp()");
  }
}

// A page view gets the room its row of tabs needs: wx sizes a book from its
// pages, and GTK, given less than its tabs need (short pages under two tabs,
// a book squeezed in a crowded group or a narrow window), complained at
// every layout ("size >= 0"). Squeezed, the book keeps its room and is cut
// at the window's edge.
TEST_F(SetGet, APageViewGetsTheRoomItsTabsNeed) {
  std::string crowd;
  for (int i = 0; i < 30; i++) crowd += "<button>Button number " + std::to_string(i) + "</button>";
  const std::string book = "<pageview id=\"pv\"><vgroup title=\"First page\"><button>x</button></vgroup>"
                           "<vgroup title=\"Second page\"><button>y</button></vgroup></pageview>";
  struct Case {
    const char *Name;
    std::string Body, WindowAttrs;
  };
  const Case cases[] = {
      {"alone", book, ""},
      {"in a crowded horizontal group", "<hgroup>" + crowd + book + "</hgroup>", ""},
      {"in a narrow window", "<hgroup><button>B</button>" + book + "</hgroup>", " width=\"60\" height=\"40\""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    StderrCapture complaints;
    ScriptTest::Create("<application id=\"app\"><window id=\"main\"" + c.WindowAttrs + "><vgroup id=\"root\">" +
                       c.Body + "</vgroup></window></application>");
    wxNotebook *nb = Widget<wxNotebook>("pv");
    ASSERT_NE(nb, nullptr);
    EXPECT_TRUE(WaitFor([&] {
      wxSize least = GtkLeast(nb), given = GtkAllocated(nb);
      return gtk_widget_get_mapped((_GtkWidget *)nb->m_widget) && given.x >= least.x && given.y >= least.y;
    })) << "least " << GtkLeast(nb).x << "x" << GtkLeast(nb).y << ", given " << GtkAllocated(nb).x << "x"
        << GtkAllocated(nb).y;
    Run("zoad.Set('pv', 'Active', 'Last')");
    EXPECT_TRUE(WaitFor([&] { return nb->GetSelection() == 1; }));
    EXPECT_EQ(complaints.Text(), "");
    Run("zoad.FreeApp()");
  }
}

// A page title set after the page view was made gets the room it needs, as
// the same title in the definition does: the book kept its old room, and GTK
// complained at every layout ("size >= 0" in GtkNotebook). A title wider
// than a screen is cut and ends in an ellipsis: 70,000 characters
// made the window wider than X takes ("Native Windows wider or taller than
// 32767 pixels"), and with a tall window X refused it and the program ended.
TEST_F(SetGet, APageTitleGetsItsRoomAndNeverPassesAScreen) {
  const wxSize screen = wxGetDisplaySize();
  struct Case {
    const char *Name;
    std::string Title;  // a Lua expression
    bool InDefinition, Cut;
  };
  const Case cases[] = {
      {"60 characters set", "string.rep('w', 60)", false, false},
      {"70,000 characters set", "string.rep('w', 70000)", false, true},
      {"70,000 characters in the definition", "string.rep('w', 70000)", true, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    StderrCapture complaints;
    Run("local t = " + c.Title + "\n"
        "zoad.CreateApp([[<application id=\"app\"><window id=\"main\" left=\"0\" top=\"0\" width=\"600\" "
        "height=\"400\"><vgroup><pageview id=\"pv\"><vgroup title=\"P1\"><button>p</button></vgroup>"
        "<vgroup id=\"pg2\" title=\"]] .. (" + (c.InDefinition ? "t" : "'P2'") + ") .. [[\"><button>q</button>"
        "</vgroup></pageview></vgroup></window></application>]])");
    wxNotebook *nb = Widget<wxNotebook>("pv");
    ASSERT_NE(nb, nullptr);
    wxWindow *top = wxGetTopLevelParent(nb);
    ASSERT_TRUE(WaitFor([&] { return gtk_widget_get_mapped((_GtkWidget *)nb->m_widget) != 0; }));
    if (!c.InDefinition) Run("zoad.Set('pg2', 'Title', " + c.Title + ")");
    const int longest = c.Cut ? 70000 : 60;
    EXPECT_TRUE(WaitFor([&] {
      wxSize least = GtkLeast(nb), given = GtkAllocated(nb);
      return nb->GetPageText(1).length() > 10 && given.x >= least.x && given.y >= least.y;
    })) << "least " << GtkLeast(nb).x << "x" << GtkLeast(nb).y << ", given " << GtkAllocated(nb).x << "x"
        << GtkAllocated(nb).y;
    const wxString title = nb->GetPageText(1);
    EXPECT_EQ(title.length() < (size_t)longest, c.Cut) << title.length();
    EXPECT_TRUE(title.StartsWith("www"));
    if (c.Cut) EXPECT_TRUE(title.EndsWith(wxString::FromUTF8("\xe2\x80\xa6")));
    const wxSize extent = nb->GetTextExtent(title);
    EXPECT_LE(extent.x, screen.x);
    EXPECT_LE(extent.y, screen.y);
    EXPECT_LE(top->GetSize().x, 2 * screen.x);
    EXPECT_LE(top->GetSize().y, 2 * screen.y);
    EXPECT_EQ(complaints.Text(), "");
    Run("zoad.FreeApp()");
  }
}

// A label wider than a screen is cut to it and ends in an ellipsis, however
// it comes (the definition or a Set) and wherever it is shown (a button, a
// check box, a menu bar's title): GTK gives a widget the whole room of its
// text, and a button of 70,000 characters or a menu title of 200,000 made
// the window wider than X takes ("Native Windows wider or taller than 32767
// pixels"); the menu bar, given only 32767 pixels, then complained at every
// layout ("gtk_distribute_natural_allocation: 'extra_space >= 0'").
TEST_F(SetGet, ALabelWiderThanAScreenIsCutToIt) {
  const wxSize screen = wxGetDisplaySize();
  struct Case {
    const char *Name;
    std::string Button, Check, Menu;  // the definition's texts
    const char *Change;               // a Set made once the window is shown
    const char *Widget;               // "b", "c" or "bar": whose label is cut
  };
  const std::string t = "]] .. t .. [[";
  const Case cases[] = {
      {"a button's text in the definition", t, "c", "M", "", "b"},
      {"a button's text set", "b", "c", "M", "zoad.Set('b', 'Text', t)", "b"},
      {"a check box's label in the definition", "b", t, "M", "", "c"},
      {"a menu's title in the definition", "b", "c", t, "", "bar"},
      {"a menu's title set", "b", "c", "M", "zoad.Set('m', 'Title', t)", "bar"},
  };
  const wxString ellipsis = wxString::FromUTF8("\xe2\x80\xa6");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    StderrCapture complaints;
    Run("t = string.rep('ab', 100000)\n"
        "zoad.CreateApp([[<application id=\"app\"><menubar id=\"mb\"><menu id=\"m\" title=\"" + c.Menu +
        "\"><item>i</item></menu></menubar><window id=\"main\" menubar=\"mb\" left=\"0\" top=\"0\" "
        "width=\"600\" height=\"400\"><vgroup><button id=\"b\">" + c.Button + "</button><checkbox id=\"c\">" + c.Check +
        "</checkbox></vgroup></window></application>]])");
    wxButton *button = Widget<wxButton>("b");
    ASSERT_NE(button, nullptr);
    wxFrame *top = wxDynamicCast(wxGetTopLevelParent(button), wxFrame);
    ASSERT_NE(top, nullptr);
    wxMenuBar *bar = top->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(WaitFor([&] { return gtk_widget_get_mapped((_GtkWidget *)button->m_widget) != 0; }));
    if (*c.Change) Run(c.Change);
    wxWindow *shown = std::string(c.Widget) == "bar" ? (wxWindow *)bar : Widget<wxWindow>(c.Widget);
    ASSERT_NE(shown, nullptr);
    auto label = [&] { return shown == bar ? bar->GetMenuLabel(0) : shown->GetLabel(); };
    // The window is laid out again around the new label.
    EXPECT_TRUE(WaitFor([&] {
      wxSize least = GtkLeast(shown), given = GtkAllocated(shown);
      return label().length() > 10 && given.x >= least.x && given.y >= least.y;
    })) << "least " << GtkLeast(shown).x << "x" << GtkLeast(shown).y << ", given " << GtkAllocated(shown).x
        << "x" << GtkAllocated(shown).y;
    const wxString text = label();
    EXPECT_LT(text.length(), 200000u);
    EXPECT_TRUE(text.StartsWith("abab"));
    EXPECT_TRUE(text.EndsWith(ellipsis));
    EXPECT_LE(top->GetSize().x, 2 * screen.x);
    EXPECT_LE(top->GetSize().y, 2 * screen.y);
    EXPECT_EQ(complaints.Text(), "");
    Run("zoad.FreeApp()");
  }
}

// A scroll canvas whose virtual size is near 2^31 asks GTK for no reversed
// range: wx counted its steps past the int range into a negative number
// ("gtk_range_set_range: 'min <= max'") whenever a step was wider than a
// pixel.
TEST_F(SetGet, AHugeVirtualSizeGivesGtkNoReversedRange) {
  struct Case {
    const char *Name, *Attrs, *Then;
  } cases[] = {
      {"in the definition", "virtwidth=\"2147483647\" virtheight=\"2147483000\" stepsize=\"7\"", ""},
      {"set after the step", "virtwidth=\"300\" virtheight=\"300\" stepsize=\"100\"",
       "zoad.Set('c', 'VirtWidth', 2147483647) zoad.Set('c', 'VirtHeight', 2147483600)"},
      {"a step of 2^31 - 1", "virtwidth=\"2147483647\" virtheight=\"50000\"",
       "zoad.Set('c', 'StepSize', 2147483647)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    StderrCapture complaints;
    ScriptTest::Create(std::string("<application id=\"app\"><window id=\"main\" width=\"300\" height=\"200\">"
                                   "<vgroup><scrollcanvas id=\"c\" ") + c.Attrs + "/></vgroup></window></application>");
    wxWindow *canvas = Widget<wxWindow>("c");
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(WaitFor([&] { return gtk_widget_get_mapped((_GtkWidget *)canvas->m_widget) != 0; }));
    Run(c.Then);
    bool past = false;
    wxTheApp->CallAfter([&] { past = true; });
    EXPECT_TRUE(WaitFor([&] { return past; }));
    EXPECT_GT(std::stod(Eval("zoad.Get('c', 'VirtWidth')")), 2147000000.0);
    EXPECT_EQ(complaints.Text(), "");
    Run("zoad.FreeApp()");
  }
}

// A scroll group or scroll canvas gets the room its scroll bars need: in a
// window smaller than what it holds, wx gave it less, and GTK complained at
// every layout ("size >= 0" in GtkScrollbar). Squeezed, it keeps its room and
// is cut at the window's edge.
TEST_F(SetGet, AScrolledWindowGetsTheRoomItsScrollBarsNeed) {
  const std::string group = "<scrollgroup id=\"sw\" horiz=\"true\"><vgroup><text>In the scroll group</text>"
                            "<button>B</button></vgroup></scrollgroup>";
  const std::string canvas = "<scrollcanvas id=\"sw\" virtwidth=\"400\" virtheight=\"300\"/>";
  struct Case {
    const char *Name;
    std::string Body, WindowAttrs;
  };
  const Case cases[] = {
      {"a scroll group under a button, in a short window", group + "<button>x</button>", " width=\"300\" height=\"30\""},
      {"a scroll canvas beside another, in a short window", canvas + "<scrollcanvas virtwidth=\"400\" virtheight=\"300\"/>",
       " width=\"300\" height=\"30\""},
      {"a scroll canvas in a narrow window", "<hgroup><button>B</button>" + canvas + "</hgroup>",
       " width=\"40\" height=\"200\""},
      {"a scroll group in a narrow window", "<hgroup><button>B</button>" + group + "</hgroup>",
       " width=\"40\" height=\"200\""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    StderrCapture complaints;
    ScriptTest::Create("<application id=\"app\"><window id=\"main\"" + c.WindowAttrs + "><vgroup id=\"root\">" +
                       c.Body + "</vgroup></window></application>");
    wxWindow *sw = Widget<wxWindow>("sw");
    ASSERT_NE(sw, nullptr);
    EXPECT_TRUE(WaitFor([&] {
      wxSize least = GtkLeast(sw), given = GtkAllocated(sw);
      return gtk_widget_get_mapped((_GtkWidget *)sw->m_widget) && least.x > 0 && least.y > 0 &&
             given.x >= least.x && given.y >= least.y;
    })) << "least " << GtkLeast(sw).x << "x" << GtkLeast(sw).y << ", given " << GtkAllocated(sw).x << "x"
        << GtkAllocated(sw).y;
    EXPECT_EQ(complaints.Text(), "");
    Run("zoad.FreeApp()");
  }
}

TEST_F(SetGet, APageTitleChangesTheTabText) {
  Create("<pageview id=\"pv\"><vgroup id=\"p1\" title=\"One\"><button>1</button></vgroup>"
         "<vgroup id=\"p2\" title=\"Two\"><button>2</button></vgroup></pageview>");
  wxBookCtrlBase *book = Widget<wxBookCtrlBase>("pv");
  ASSERT_NE(book, nullptr);
  Run("zoad.Set('p2', 'Title', 'Second')");
  EXPECT_EQ(book->GetPageText(1), "Second");
  EXPECT_EQ(book->GetPageText(0), "One");
  Run("zoad.Set('pv', 'Active', 'Last')");
  EXPECT_EQ(book->GetSelection(), 1);
}

TEST_F(SetGet, TextStylesApplyToTheSelection) {
  Create("<texteditor id=\"ed\" styled=\"true\">plain</texteditor>");
  wxTextCtrl *ed = Widget<wxTextCtrl>("ed");
  ASSERT_NE(ed, nullptr);
  Run("zoad.Set('ed', 'Text', 'abcdef')");
  ed->SetSelection(1, 4);
  Run("zoad.Set('ed', 'Bold', 1)");
  wxTextAttr style;
  ASSERT_TRUE(ed->GetStyle(2, style));
  EXPECT_EQ(style.GetFontWeight(), wxFONTWEIGHT_BOLD);
  ASSERT_TRUE(ed->GetStyle(5, style));
  EXPECT_NE(style.GetFontWeight(), wxFONTWEIGHT_BOLD);
}

TEST_F(SetGet, ValuesThatWxRefusesNeverReachIt) {
  Create("<slider id=\"sl\" min=\"0\" max=\"10\"/><progressbar id=\"pb\"/>"
         "<hsplitter id=\"sp\"><button>L</button><button>R</button></hsplitter>"
         "<textentry id=\"te\">abc</textentry>");
  wxSlider *sl = Widget<wxSlider>("sl");
  wxGauge *pb = Widget<wxGauge>("pb");
  wxSplitterWindow *sp = Widget<wxSplitterWindow>("sp");
  wxTextCtrl *te = Widget<wxTextCtrl>("te");
  ASSERT_TRUE(sl && pb && sp && te);
  double gravity = sp->GetSashGravity();
  Run("zoad.Set('sp', 'Gravity', 150) zoad.Set('sp', 'Gravity', -1) zoad.Set('sp', 'MinPaneSize', -9)");
  EXPECT_EQ(sp->GetSashGravity(), gravity);
  EXPECT_EQ(sp->GetMinimumPaneSize(), 0);
  Run("zoad.Set('sl', 'Min', 50)");
  EXPECT_LT(sl->GetMin(), sl->GetMax());
  EXPECT_EQ(sl->GetMin(), 50);
  Run("zoad.Set('sl', 'StepSize', 0)");
  EXPECT_GE(sl->GetPageSize(), 1);
  Run("zoad.Set('pb', 'Max', -5) zoad.Set('pb', 'Level', 3)");
  EXPECT_EQ(pb->GetRange(), 0);
  EXPECT_EQ(pb->GetValue(), 0);
  Run("zoad.Set('te', 'CursorPos', 999)");
  EXPECT_EQ(te->GetInsertionPoint(), te->GetLastPosition());
  Run("zoad.Set('te', 'CursorPos', -4)");
  EXPECT_EQ(te->GetInsertionPoint(), 0);
  int points = te->GetFont().GetPointSize();
  Run("zoad.Set('te', 'FontSize', 2147483647)");
  EXPECT_EQ(te->GetFont().GetPointSize(), points) << "a size past the largest names no font";
}

TEST_F(SetGet, PasteReplacesTheSelectionBeforeItReturns) {
  Create("<textentry id=\"te\">abcdef</textentry><texteditor id=\"ed\">one two</texteditor>");
  wxTextCtrl *te = Widget<wxTextCtrl>("te");
  wxTextCtrl *ed = Widget<wxTextCtrl>("ed");
  ASSERT_TRUE(te && ed);
  ASSERT_TRUE(wxTheClipboard->Open());
  wxTheClipboard->SetData(new wxTextDataObject("XY"));
  wxTheClipboard->Close();
  te->SetSelection(1, 3);
  Run("zoad.DoMethod('te', 'Paste')");
  EXPECT_EQ(te->GetValue(), "aXYdef") << "the selection is replaced at once";
  ed->SetInsertionPoint(3);
  Run("zoad.DoMethod('ed', 'Paste')");
  EXPECT_EQ(ed->GetValue(), "oneXY two") << "without a selection the text goes in at the cursor";
  wxTheClipboard->Open();
  wxTheClipboard->Clear();
  wxTheClipboard->Close();
}

TEST_F(SetGet, MenuItemsInNoMenuKeepTheirState) {
  // Menu items that are in no menu yet keep their state for the menu that
  // takes them (wx has no toolkit item to change yet and asserts).
  lua_State *L = host->Lua();
  lua_getglobal(L, "zoad");
  lua_getfield(L, -1, "CreateApp");
  lua_pushstring(L,
                 "<application><menuitem id=\"loose\">Loose</menuitem>"
                 "<menuitem id=\"loosetog\" type=\"toggle\">Toggle</menuitem>"
                 "<window id=\"main\"><vgroup><button>B</button></vgroup></window></application>");
  ASSERT_EQ(lua_pcall(L, 1, 0, 0), 0) << lua_tostring(L, -1);
  lua_pop(L, 1);
  wxMenuItem *loose = Widget<wxMenuItem>("loose");
  wxMenuItem *tog = Widget<wxMenuItem>("loosetog");
  ASSERT_TRUE(loose && tog);
  ASSERT_EQ(loose->GetMenu(), nullptr);
  Run("zoad.Set('loose', 'Disabled', true) zoad.Set('loosetog', 'Selected', true)");
  EXPECT_FALSE(loose->IsEnabled());
  Run("assert(zoad.Get('loose', 'Disabled') == 1 and zoad.Get('loosetog', 'Selected') == 1)");
  Run("zoad.Set('loose', 'Disabled', false) zoad.Set('loosetog', 'Selected', false)");
  EXPECT_TRUE(loose->IsEnabled());
  Run("assert(zoad.Get('loose', 'Disabled') == 0 and zoad.Get('loosetog', 'Selected') == 0)");
}

}  // namespace
