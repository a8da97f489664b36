// The standard controls of the widget factory: what each control reads from
// its creation attributes, read back from the wx control.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/combobox.h>
#include <wx/filepicker.h>
#include <wx/fontpicker.h>
#include <wx/gauge.h>
#include <wx/hyperlink.h>
#include <wx/radiobox.h>
#include <wx/slider.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/valtext.h>

#include <functional>

#include "factorytest.h"
#include "../../backend/wxfactory.h"

using namespace factorytest;

namespace {

::testing::Environment *const Env = ::testing::AddGlobalTestEnvironment(new Environment);

class Controls : public ::testing::Test {
 protected:
  void SetUp() override {
    window = scene.Frame();
    frame = (wxFrame *)window->BackendObject;
  }
  // Resets the global ScaleFactor after every test, because TextViewSizesAndStyles sets it to 2.0
  // and any later test would otherwise keep that scale.
  void TearDown() override { ScaleFactor = 1.0; }

  // Creates one control of class name from its own creation pairs.
  template <class T>
  T *Make(const char *name, std::vector<TagPair> tags, ZoadObject **record = nullptr) {
    // The record is always made with ClassButton whatever the name. The class name is given only
    // to scene.Widget below, together with the frame record as parent.
    ZoadObject *o = scene.Record(ClassButton, tags);
    // Hands the record back so a test can read its creation tags after the widget exists, as
    // HyperlinkLabels does with TAG_HyperlinkLabelSet.
    if (record) *record = o;
    wxObject *made = scene.Widget(name, window, o);
    // A null from the factory is passed through so tests can assert that nothing was made.
    // Otherwise KindCast yields nullptr when the widget is not a T, and each test asserts against
    // that.
    return made ? KindCast<T>(made) : nullptr;
  }

  Scene scene;
  ZoadObject *window = nullptr;
  wxFrame *frame = nullptr;
};

// Compares in UTF-8 so that wx strings match the UTF-8 char literals in the cases byte for byte.
std::string Utf8(const wxString &s) { return std::string(s.utf8_str()); }

// ---------------------------------------------------------------- labels

TEST_F(Controls, LabelsAreConverted) {
  struct Case {
    const char *Class;
    // The tag that carries Text differs by class, so each case names its own.
    uintptr_t TextTag;
    const char *Text;
    // When true, TAG_NoAutoKey=1 is added; the cases expect the underscore to stay as plain text
    // then.
    bool NoAutoKey;
    const char *Label;   // what the control shows or holds
  };
  // Worked example: "_Save & Exit" becomes "&Save && Exit". The underscore turns into the wx
  // mnemonic "&", and the literal "&" is doubled so wx shows it as text. With NoAutoKey the
  // underscore stays, but the "&" is still doubled. The last case has no underscore and comes back
  // unchanged, byte for byte.
  const Case cases[] = {
      {"_Button.mui", TAG_Button_Text, "_Save & Exit", false, "&Save && Exit"},
      {"_Button.mui", TAG_Button_Text, "_Save & Exit", true, "_Save && Exit"},
      {"_Checkmark.mui", TAG_CheckboxLabel, "_Bold", false, "&Bold"},
      {"_Label.mui", TAG_Label_Text, "_Name:", false, "&Name:"},
      {"Text.mui", TAG_Text_Text, "_Name", false, "&Name"},
      {"Text.mui", TAG_Text_Text, "\xc3\xa9t\xc3\xa9", false, "\xc3\xa9t\xc3\xa9"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.Class) + " " + c.Text);
    std::vector<TagPair> tags = {{c.TextTag, (intptr_t)c.Text}};
    if (c.NoAutoKey) tags.push_back({TAG_NoAutoKey, 1});
    // Counts the live "labelconv" blocks before the control is made. Equality afterwards shows
    // that each conversion buffer is released once the control holds its label.
    long labels = LiveBlocks("labelconv");
    wxControl *control = Make<wxControl>(c.Class, tags);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(Utf8(control->GetLabel()), c.Label);
    EXPECT_EQ(LiveBlocks("labelconv"), labels);  // the converted copy is freed
  }
}

TEST_F(Controls, FramedTextDropsMnemonicMarks) {
  wxTextCtrl *framed = Make<wxTextCtrl>("Text.mui", {{TAG_Text_Text, (intptr_t) "_Name"}, {TAG_Frame, 1}});
  wxTextCtrl *kept = Make<wxTextCtrl>(
      "Text.mui", {{TAG_Text_Text, (intptr_t) "_Name"}, {TAG_Frame, 1}, {TAG_NoAutoKey, 1}});
  ASSERT_NE(framed, nullptr);
  ASSERT_NE(kept, nullptr);
  // In a framed text the underscore is dropped rather than turned into "&", giving "Name"; with
  // NoAutoKey the value keeps "_Name".
  EXPECT_EQ(framed->GetValue(), "Name");
  EXPECT_EQ(kept->GetValue(), "_Name");
  // Only the framed text without NoAutoKey is checked for being read-only.
  EXPECT_FALSE(framed->IsEditable());
}

TEST_F(Controls, AlignmentOfLabelsAndTexts) {
  struct Case {
    const char *Class;
    std::vector<TagPair> Tags;
    long Align;
  };
  // Masks the horizontal alignment bits so other style bits cannot disturb the comparison; left
  // alignment reads as 0.
  const long mask = wxALIGN_CENTRE_HORIZONTAL | wxALIGN_RIGHT;
  // A label defaults to right-aligned, with Align 1 centred and 0 left. A text defaults to left,
  // with Align 2 right, and the out-of-range 7 falls back to left.
  const Case cases[] = {
      {"_Label.mui", {{TAG_Label_Text, (intptr_t) "a"}}, wxALIGN_RIGHT},
      {"_Label.mui", {{TAG_Label_Text, (intptr_t) "a"}, {TAG_Label_Align, 1}}, wxALIGN_CENTRE_HORIZONTAL},
      {"_Label.mui", {{TAG_Label_Text, (intptr_t) "a"}, {TAG_Label_Align, 0}}, 0},
      {"Text.mui", {{TAG_Text_Text, (intptr_t) "a"}}, 0},
      {"Text.mui", {{TAG_Text_Text, (intptr_t) "a"}, {TAG_Text_Align, 2}}, wxALIGN_RIGHT},
      {"Text.mui", {{TAG_Text_Text, (intptr_t) "a"}, {TAG_Text_Align, 7}}, 0},
  };
  for (const Case &c : cases) {
    wxWindow *w = Make<wxWindow>(c.Class, c.Tags);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetWindowStyleFlag() & mask, c.Align) << c.Class;
    // Every case, whatever its alignment, must carry wxST_NO_AUTORESIZE.
    EXPECT_TRUE(w->GetWindowStyleFlag() & wxST_NO_AUTORESIZE);
  }
}

// ---------------------------------------------------------------- buttons

TEST_F(Controls, ButtonsAndCheckmarks) {
  // TAG_Toggle turns the button into a wxToggleButton, and TAG_Button_Selected makes it start
  // pressed.
  wxToggleButton *toggle = Make<wxToggleButton>(
      "_Button.mui", {{TAG_Button_Text, (intptr_t) "T"}, {TAG_Toggle, 1}, {TAG_Button_Selected, 1}});
  ASSERT_NE(toggle, nullptr);
  EXPECT_TRUE(toggle->GetValue());
  // The toggle and the plain button are told apart by the wx window names "check" and "button".
  EXPECT_EQ(toggle->GetName(), "check");
  wxButton *button = Make<wxButton>("_Button.mui", {{TAG_Button_Text, (intptr_t) "B"}});
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetName(), "button");

  wxCheckBox *plain = Make<wxCheckBox>("_Checkmark.mui", {{TAG_CheckboxLabel, (intptr_t) "c"}});
  // TAG_Right=1 is expected to show up as the wxALIGN_RIGHT style of the checkbox; without it the
  // bit is clear.
  wxCheckBox *set = Make<wxCheckBox>(
      "_Checkmark.mui", {{TAG_CheckboxLabel, (intptr_t) "c"}, {TAG_Checkbox_Selected, 1}, {TAG_Right, 1}});
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(set, nullptr);
  EXPECT_FALSE(plain->GetValue());
  EXPECT_TRUE(set->GetValue());
  EXPECT_EQ(plain->GetWindowStyleFlag() & wxALIGN_RIGHT, 0);
  EXPECT_EQ(set->GetWindowStyleFlag() & wxALIGN_RIGHT, wxALIGN_RIGHT);
}

TEST_F(Controls, ImagesThatCannotBeObtainedMakeNothing) {
  // Counts the container's children first. An unchanged count after both failed creations shows
  // that no half-built control was left attached to the window.
  size_t children = ((wxWindow *)window->ContainerWindow)->GetChildren().size();
  // An icon number that cannot be obtained makes the whole button fail, not just its image.
  EXPECT_EQ(Make<wxButton>("_Button.mui", {{TAG_Button_Text, (intptr_t) "B"}, {TAG_Button_Icon, 999}}),
            nullptr);
  EXPECT_EQ(Make<wxStaticBitmap>("Image.mui", {{TAG_Brush, 999}}), nullptr);
  EXPECT_EQ(((wxWindow *)window->ContainerWindow)->GetChildren().size(), children);
}

// ---------------------------------------------------------------- choices

TEST_F(Controls, CycleAndRadioClampActive) {
  // Entry lists end with nullptr; none is a list with no entries.
  static const char *abc[] = {"a", "b", "c", nullptr};
  static const char *none[] = {nullptr};
  static const char *labels[] = {"_One", "T_wo", nullptr};
  struct Case {
    const char *Name;
    const char *Class;
    uintptr_t EntriesTag, ActiveTag;
    const char **Entries;
    intptr_t Active;
    int Count, Selection;
  };
  // Worked numbers: Active 7 with 3 entries clamps to the last index, 2, and -4 clamps to 0. Null
  // or empty entries give 0 items and selection -1. A radio box with 2 labels clamps 5 to 1 and -1
  // to 0.
  const Case cases[] = {
      {"cycle 7", "Cycle.mui", TAG_ChoiceEntries, TAG_Choice_Active, abc, 7, 3, 2},
      {"cycle -4", "Cycle.mui", TAG_ChoiceEntries, TAG_Choice_Active, abc, -4, 3, 0},
      {"cycle 1", "Cycle.mui", TAG_ChoiceEntries, TAG_Choice_Active, abc, 1, 3, 1},
      {"cycle without entries", "Cycle.mui", TAG_ChoiceEntries, TAG_Choice_Active, nullptr, 2, 0, -1},
      {"cycle with empty entries", "Cycle.mui", TAG_ChoiceEntries, TAG_Choice_Active, none, 2, 0, -1},
      {"radio 5", "Radio.mui", TAG_RadioEntries, TAG_Radio_Active, labels, 5, 2, 1},
      {"radio -1", "Radio.mui", TAG_RadioEntries, TAG_Radio_Active, labels, -1, 2, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<TagPair> tags = {{c.EntriesTag, (intptr_t)c.Entries}, {c.ActiveTag, c.Active}};
    // Radio cases check counts, selection and converted labels, then skip the combo checks with
    // continue.
    if (strcmp(c.Class, "Radio.mui") == 0) {
      wxRadioBox *radio = Make<wxRadioBox>(c.Class, tags);
      ASSERT_NE(radio, nullptr);
      EXPECT_EQ((int)radio->GetCount(), c.Count);
      EXPECT_EQ(radio->GetSelection(), c.Selection);
      // Entries get label conversion: the marks become wx mnemonics, which
      // the GTK radio box shows as underlines, not as text.
      EXPECT_EQ(radio->GetString(0), "One");
      EXPECT_EQ(radio->GetString(1), "Two");
      continue;
    }
    wxComboBox *combo = Make<wxComboBox>(c.Class, tags);
    ASSERT_NE(combo, nullptr);
    // A cycle is always a read-only combo box, so only its entries can be chosen.
    EXPECT_TRUE(combo->GetWindowStyleFlag() & wxCB_READONLY);
    EXPECT_EQ((int)combo->GetCount(), c.Count);
    if (c.Count) {
      // The shown value must be the string of the clamped entry.
      EXPECT_EQ(combo->GetValue(), combo->GetString(c.Selection));
      // For selection 0 only the shown value is compared.
      if (c.Selection) {
        EXPECT_EQ(combo->GetSelection(), c.Selection);
      }
    } else {
      // With no entries the combo shows an empty value.
      EXPECT_EQ(combo->GetValue(), "");
    }
  }
}

TEST_F(Controls, RadioColumnsAndTitle) {
  static const char *four[] = {"a", "b", "c", "d", nullptr};
  // Columns 2 is kept and the title becomes the box label, while Columns -3 falls back to a single
  // column.
  wxRadioBox *two = Make<wxRadioBox>(
      "Radio.mui", {{TAG_RadioEntries, (intptr_t)four}, {TAG_Radio_Columns, 2}, {TAG_Radio_Title, (intptr_t) "Pick"}});
  wxRadioBox *bad = Make<wxRadioBox>("Radio.mui", {{TAG_RadioEntries, (intptr_t)four}, {TAG_Radio_Columns, -3}});
  ASSERT_NE(two, nullptr);
  ASSERT_NE(bad, nullptr);
  EXPECT_EQ(two->GetColumnCount(), 2u);
  EXPECT_EQ(two->GetLabel(), "Pick");
  EXPECT_EQ(bad->GetColumnCount(), 1u);
}

TEST_F(Controls, ComboboxItemsAndValue) {
  static const char *items[] = {"x", "y", nullptr};
  // A Popobject is an editable combo box. Its value may be text that is not among its items, here
  // "typed" beside "x" and "y".
  wxComboBox *combo = Make<wxComboBox>(
      "Popobject.mui", {{TAG_ComboboxItems, (intptr_t)items}, {TAG_Value, (intptr_t) "typed"}});
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->GetCount(), 2u);
  EXPECT_EQ(combo->GetValue(), "typed");
  EXPECT_FALSE(combo->GetWindowStyleFlag() & wxCB_READONLY);
}

// ---------------------------------------------------------------- texts

TEST_F(Controls, TextViewSizesAndStyles) {
  // Explicit sizes are read after this scale: TAG_Width 50 is expected as a minimum width of 100.
  ScaleFactor = 2.0;
  struct Case {
    const char *Name;
    const char *Class;
    std::vector<TagPair> Tags;
    wxSize Size;     // -2: compare with the natural size only
    long Style;
  };
  // Width -1000 is treated as absent and gives the default 600x80. Width 99999999 is cut to 32767.
  // Styled adds wxTE_RICH, and the editor cases expect a 600x200 default with their own flags.
  const Case cases[] = {
      {"textview default", "Floattext.mui", {{TAG_Textview_Text, (intptr_t) "x"}}, wxSize(600, 80),
       wxTE_MULTILINE | wxTE_READONLY},
      {"textview explicit", "Floattext.mui", {{TAG_Width, 50}}, wxSize(100, -2),
       wxTE_MULTILINE | wxTE_READONLY},
      {"a negative width is no width", "Floattext.mui", {{TAG_Width, -1000}}, wxSize(600, 80),
       wxTE_MULTILINE | wxTE_READONLY},
      {"a width past a native window's is cut", "Floattext.mui", {{TAG_Width, 99999999}},
       wxSize(32767, -2), wxTE_MULTILINE | wxTE_READONLY},
      {"textview styled", "Floattext.mui", {{TAG_Textview_Styled, 1}}, wxSize(600, 80),
       wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH},
      {"editor default", "TextEditor.mcc", {}, wxSize(600, 200), wxTE_MULTILINE},
      {"editor read-only unwrapped", "TextEditor.mcc",
       {{TAG_Texteditor_ReadOnly, 1}, {TAG_NoWrap, 1}}, wxSize(600, 200),
       wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    wxTextCtrl *text = Make<wxTextCtrl>(c.Class, c.Tags);
    ASSERT_NE(text, nullptr);
    // Only the listed style bits are required; the control may carry more.
    EXPECT_EQ(text->GetWindowStyleFlag() & c.Style, c.Style);
    wxSize min = text->GetMinSize();
    EXPECT_EQ(min.GetWidth(), c.Size.GetWidth());
    if (c.Size.GetHeight() != -2) {
      EXPECT_EQ(min.GetHeight(), c.Size.GetHeight());
    }
  }
  // With a Weight the text takes what its group gives it.
  wxTextCtrl *weighted = Make<wxTextCtrl>("TextEditor.mcc", {{TAG_Weight, 100}});
  ASSERT_NE(weighted, nullptr);
  EXPECT_LT(weighted->GetMinSize().GetWidth(), 600);
}

TEST_F(Controls, StyledEditorText) {
  // With Styled, the escape sequence at the start of the text is not kept in the value and makes
  // the text after it bold.
  wxTextCtrl *empty = Make<wxTextCtrl>("TextEditor.mcc", {{TAG_Texteditor_Styled, 1}, {TAG_Texteditor_Text, (intptr_t) ""}});
  wxTextCtrl *bold = Make<wxTextCtrl>(
      "TextEditor.mcc", {{TAG_Texteditor_Styled, 1}, {TAG_Texteditor_Text, (intptr_t) "\033bBold"}});
  wxTextCtrl *plain = Make<wxTextCtrl>(
      "TextEditor.mcc", {{TAG_Texteditor_Text, (intptr_t) "plain"}, {TAG_Texteditor_Hint, (intptr_t) "hint"}});
  ASSERT_NE(empty, nullptr);
  ASSERT_NE(bold, nullptr);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(empty->GetValue(), "");
  EXPECT_EQ(bold->GetValue(), "Bold");
  wxTextAttr attr;
  // Position 1 lies inside "Bold", so its attribute shows the bold weight.
  ASSERT_TRUE(bold->GetStyle(1, attr));
  EXPECT_EQ(attr.GetFontWeight(), wxFONTWEIGHT_BOLD);
  EXPECT_EQ(plain->GetValue(), "plain");
  EXPECT_EQ(plain->GetHint(), "hint");
}

TEST_F(Controls, StringEntries) {
  wxTextCtrl *entry = Make<wxTextCtrl>("String.mui", {{TAG_Textentry_Text, (intptr_t) "abc"},
                                                      {TAG_MaxLen, 5},
                                                      {TAG_Textentry_Hint, (intptr_t) "type"},
                                                      {TAG_Password, 1}});
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->GetValue(), "abc");
  EXPECT_EQ(entry->GetHint(), "type");
  long style = entry->GetWindowStyleFlag();
  // A string entry carries wxTE_NOHIDESEL and wxTE_PROCESS_ENTER, while Password adds
  // wxTE_PASSWORD; it is never read-only here.
  EXPECT_EQ(style & (wxTE_NOHIDESEL | wxTE_PROCESS_ENTER | wxTE_PASSWORD),
            wxTE_NOHIDESEL | wxTE_PROCESS_ENTER | wxTE_PASSWORD);
  EXPECT_EQ(style & wxTE_READONLY, 0);
  // Without Accept or Reject no validator is attached.
  EXPECT_EQ(entry->GetValidator(), nullptr);

  // Accept wins over Reject; each character is one entry of the list.
  wxTextCtrl *both = Make<wxTextCtrl>(
      "String.mui", {{TAG_Accept, (intptr_t) "0123456789"}, {TAG_Reject, (intptr_t) "5"}});
  ASSERT_NE(both, nullptr);
  // KindCast yields null unless the validator is a wxTextValidator, which the assert then catches.
  wxTextValidator *v = KindCast<wxTextValidator>(both->GetValidator());
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->HasFlag(wxFILTER_INCLUDE_CHAR_LIST));
  // wx keeps a list of one-character strings as a character list.
  EXPECT_EQ(v->GetCharIncludes(), "0123456789");
  // Reject is dropped when Accept is given, so "5" stays allowed as one of the digits.
  EXPECT_TRUE(v->GetCharExcludes().empty());
  wxTextCtrl *reject = Make<wxTextCtrl>("String.mui", {{TAG_Reject, (intptr_t) "xy"}});
  // The text control is not null-checked before GetValidator is called here.
  wxTextValidator *r = KindCast<wxTextValidator>(reject->GetValidator());
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(r->HasFlag(wxFILTER_EXCLUDE_CHAR_LIST));
  // Reject alone becomes an exclude list of its characters.
  EXPECT_EQ(r->GetCharExcludes(), "xy");
}

TEST_F(Controls, AcceptFieldKeepsOnlyItsCharactersWhileTyping) {
  wxTextCtrl *digits = Make<wxTextCtrl>("String.mui", {{TAG_Accept, (intptr_t) "0123456789"}});
  ASSERT_NE(digits, nullptr);
  // Shown and raised so the window system can give the entry keyboard focus; WaitFor polls until
  // the focus arrives.
  frame->Show();
  frame->Raise();
  digits->SetFocus();
  ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == digits; })) << "the entry did not get the keyboard focus";
  wxUIActionSimulator sim;
  // Of "a1b2-3" only the digits may land, giving "123".
  ASSERT_TRUE(sim.Text("a1b2-3"));
  // The simulated keys arrive through the X server.
  WaitFor([&] { return digits->GetValue() == "123"; });
  EXPECT_EQ(digits->GetValue(), "123");
}

// ---------------------------------------------------------------- ranges

TEST_F(Controls, GaugeAndSliderValuesStayInRange) {
  struct GaugeCase {
    std::vector<TagPair> Tags;
    int Range, Value;
    bool Vertical;
  };
  // Level 30 keeps the default range of 100. Max 50 with level 80 clamps to 50. Level -5 clamps to
  // 0, and Horiz 0 makes the gauge vertical. Max -10 gives range 0 and value 0.
  const GaugeCase gauges[] = {
      {{{TAG_Progressbar_Level, 30}}, 100, 30, false},
      {{{TAG_Progressbar_Max, 50}, {TAG_Progressbar_Level, 80}}, 50, 50, false},
      {{{TAG_Progressbar_Level, -5}, {TAG_Progressbar_Horiz, 0}}, 100, 0, true},
      {{{TAG_Progressbar_Max, -10}, {TAG_Progressbar_Level, 3}}, 0, 0, false},
  };
  for (const GaugeCase &c : gauges) {
    wxGauge *g = Make<wxGauge>("Gauge.mui", c.Tags);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetRange(), c.Range);
    EXPECT_EQ(g->GetValue(), c.Value);
    EXPECT_EQ(g->IsVertical(), c.Vertical);
  }
  // A Busy gauge is expected to have range 100 with no tags.
  wxGauge *busy = Make<wxGauge>("Busy.mcc", {});
  ASSERT_NE(busy, nullptr);
  EXPECT_EQ(busy->GetRange(), 100);

  struct SliderCase {
    const char *Name;
    std::vector<TagPair> Tags;
    int Min, Max, Value, Page;
  };
  // With no level the slider starts at its minimum. Worked numbers: min 7 with max 7 widens max to
  // 8, and min 9 with max 3 gives 9..10. A step of 0 gives page size 1. Min INT32_MAX is lowered
  // to INT32_MAX-1 so that max can sit one above it.
  const SliderCase sliders[] = {
      {"defaults", {}, 0, 100, 0, 1},
      {"level from min", {{TAG_Min, 10}, {TAG_Slider_Max, 20}}, 10, 20, 10, 1},
      {"level above max", {{TAG_Min, 10}, {TAG_Slider_Max, 20}, {TAG_Slider_Level, 30}}, 10, 20, 20, 1},
      {"level below min", {{TAG_Min, 10}, {TAG_Slider_Level, -30}, {TAG_Slider_StepSize, 5}}, 10, 100, 10, 5},
      {"empty range", {{TAG_Min, 7}, {TAG_Slider_Max, 7}, {TAG_Slider_Level, 7}}, 7, 8, 7, 1},
      {"reversed range", {{TAG_Min, 9}, {TAG_Slider_Max, 3}}, 9, 10, 9, 1},
      {"zero step", {{TAG_Slider_StepSize, 0}}, 0, 100, 0, 1},
      {"min at the largest int", {{TAG_Min, INT32_MAX}}, INT32_MAX - 1, INT32_MAX, INT32_MAX - 1, 1},
  };
  for (const SliderCase &c : sliders) {
    SCOPED_TRACE(c.Name);
    wxSlider *s = Make<wxSlider>("Slider.mui", c.Tags);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetMin(), c.Min);
    EXPECT_EQ(s->GetMax(), c.Max);
    EXPECT_EQ(s->GetValue(), c.Value);
    EXPECT_EQ(s->GetPageSize(), c.Page);
  }
}

TEST_F(Controls, SliderOrientationAndCrossSide) {
  // The horizontal slider keeps its explicit width but not the height. The vertical one keeps its
  // height but not the width.
  wxSlider *h = Make<wxSlider>("Slider.mui", {{TAG_Width, 200}, {TAG_Height, 300}});
  wxSlider *v = Make<wxSlider>("Slider.mui", {{TAG_Width, 200}, {TAG_Height, 300}, {TAG_Slider_Horiz, 0}});
  wxSlider *quiet = Make<wxSlider>("Slider.mui", {{TAG_Slider_Quiet, 1}, {TAG_Reverse, 1}});
  ASSERT_NE(h, nullptr);
  ASSERT_NE(v, nullptr);
  ASSERT_NE(quiet, nullptr);
  EXPECT_TRUE(h->HasFlag(wxSL_HORIZONTAL));
  EXPECT_TRUE(v->HasFlag(wxSL_VERTICAL));
  EXPECT_EQ(h->GetSize().GetWidth(), 200);
  EXPECT_LT(h->GetSize().GetHeight(), 300);  // the explicit height is not used
  EXPECT_EQ(v->GetSize().GetHeight(), 300);
  EXPECT_LT(v->GetSize().GetWidth(), 200);
  // The value label is shown by default and removed by Quiet, while Reverse sets wxSL_INVERSE.
  EXPECT_TRUE(h->HasFlag(wxSL_VALUE_LABEL));
  EXPECT_FALSE(quiet->HasFlag(wxSL_VALUE_LABEL));
  EXPECT_TRUE(quiet->HasFlag(wxSL_INVERSE));
}

// ---------------------------------------------------------------- hyperlinks

TEST_F(Controls, HyperlinkLabels) {
  ZoadObject *onlyUrl = nullptr, *labelled = nullptr;
  wxHyperlinkCtrl *a = Make<wxHyperlinkCtrl>(
      "Hyperlink.mcc", {{TAG_Hyperlink_URL, (intptr_t) "https://example.org/"}}, &onlyUrl);
  wxHyperlinkCtrl *b = Make<wxHyperlinkCtrl>(
      "Hyperlink.mcc",
      {{TAG_Hyperlink_URL, (intptr_t) "https://example.org/"}, {TAG_Label, (intptr_t) "_Home & away"}},
      &labelled);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->GetLabel(), "https://example.org/");
  EXPECT_EQ(a->GetURL(), "https://example.org/");
  // -1 is returned only if the tag is absent, so 0 means the factory wrote TAG_HyperlinkLabelSet
  // as 0 for a link that has only a URL.
  EXPECT_EQ(GetTagValue(TAG_HyperlinkLabelSet, onlyUrl->CreationTags, -1), 0);
  // Unlike other labels, a link label keeps its underscore and its single "&".
  EXPECT_EQ(b->GetLabel(), "_Home & away");  // no label conversion
  EXPECT_EQ(GetTagValue(TAG_HyperlinkLabelSet, labelled->CreationTags, -1), 1);
}

// Each text stands in for the other when it is empty or missing; with both
// empty the link is made empty, as Set leaves it, without a complaint from wx.
TEST_F(Controls, HyperlinkWithAnEmptyUrlOrLabel) {
  struct Case {
    const char *Url, *Label;  // nullptr: not given
    const char *ShownUrl, *ShownLabel;
  };
  // Worked example: URL "" with label "Home" shows "Home" as both URL and label. A URL with an
  // empty label shows the URL twice.
  const Case cases[] = {
      {nullptr, nullptr, "", ""},
      {"", nullptr, "", ""},
      {"", "", "", ""},
      {nullptr, "", "", ""},
      {"https://example.org/", "", "https://example.org/", "https://example.org/"},
      {"", "Home", "Home", "Home"},
      {nullptr, "Home", "Home", "Home"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.Url ? c.Url : "(none)") + " / " + (c.Label ? c.Label : "(none)"));
    std::vector<TagPair> tags;
    if (c.Url) tags.push_back({TAG_Hyperlink_URL, (intptr_t)c.Url});
    if (c.Label) tags.push_back({TAG_Label, (intptr_t)c.Label});
    wxHyperlinkCtrl *link = Make<wxHyperlinkCtrl>("Hyperlink.mcc", tags);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(Utf8(link->GetURL()), c.ShownUrl);
    EXPECT_EQ(Utf8(link->GetLabel()), c.ShownLabel);
  }
}

TEST_F(Controls, UrlsThatMayBeOpened) {
  struct Case {
    const char *Url;
    int Openable;
  };
  // Accepted are http, https in any letter case, ftp, and mailto with an address. Rejected are
  // file URLs, bare paths, commands, javascript, data and smb URLs, an empty host, a bare scheme,
  // embedded whitespace or newline, and the empty string.
  const Case cases[] = {
      {"http://example.org", 1},       {"HTTPS://example.org/a?b=c", 1},
      {"ftp://ftp.example.org/f", 1},  {"mailto:someone@example.org", 1},
      {"file:///bin/sh", 0},           {"/usr/bin/xterm", 0},
      {"xterm -e rm", 0},              {"javascript:alert(1)", 0},
      {"https:///etc/passwd", 0},      {"http://", 0},
      {"mailto:", 0},                  {"https://a.org/\nx", 0},
      {"https://a.org/ b", 0},         {"", 0},
      {"smb://server/share", 0},       {"data:text/html,x", 0},
  };
  for (const Case &c : cases) EXPECT_EQ(IsOpenableUrl(wxString::FromUTF8(c.Url)), c.Openable) << c.Url;
}

// Collects the URLs handed to the launcher. RecordLaunch replaces LaunchUrl so that no browser
// opens, and reports success.
std::vector<std::string> Launched;
bool RecordLaunch(const wxString &url) {
  Launched.push_back(Utf8(url));
  return true;
}

TEST_F(Controls, HyperlinkOpensOnlyUrlsWhenClicked) {
  // The saved launcher is put back before the final asserts.
  bool (*saved)(const wxString &) = LaunchUrl;
  LaunchUrl = RecordLaunch;
  Launched.clear();
  wxHyperlinkCtrl *web =
      Make<wxHyperlinkCtrl>("Hyperlink.mcc", {{TAG_Hyperlink_URL, (intptr_t) "https://example.org/"}});
  wxHyperlinkCtrl *local =
      Make<wxHyperlinkCtrl>("Hyperlink.mcc", {{TAG_Hyperlink_URL, (intptr_t) "file:///usr/bin/xterm"}});
  ASSERT_NE(web, nullptr);
  ASSERT_NE(local, nullptr);
  // Nothing is opened at creation.
  EXPECT_TRUE(Launched.empty());
  for (wxHyperlinkCtrl *link : {web, local}) {
    // Builds the event a click would send and runs it through the link's own handler, which
    // decides whether LaunchUrl is called.
    wxHyperlinkEvent click(link, link->GetId(), link->GetURL());
    link->GetEventHandler()->ProcessEvent(click);
  }
  LaunchUrl = saved;
  // Only the web URL is launched; the file URL is refused on click.
  ASSERT_EQ(Launched.size(), 1u);
  EXPECT_EQ(Launched[0], "https://example.org/");
}

// ---------------------------------------------------------------- pickers

TEST_F(Controls, ColourPicker) {
  static const uint32_t rgb[] = {0xFFFFFFFF, 0x80808080, 0x00000000};
  wxColourPickerCtrl *set = Make<wxColourPickerCtrl>("Poppen.mui", {{TAG_RGB, (intptr_t)rgb}});
  // Without TAG_RGB the picker starts black.
  wxColourPickerCtrl *black = Make<wxColourPickerCtrl>("Poppen.mui", {});
  ASSERT_NE(set, nullptr);
  ASSERT_NE(black, nullptr);
  EXPECT_EQ(set->GetColour(), wxColour(255, 128, 0));
  EXPECT_EQ(black->GetColour(), wxColour(0, 0, 0));
}

TEST_F(Controls, FileWildcards) {
  struct Case {
    const char *Pattern;
    const char *Wildcard;
  };
  // Each extension becomes an upper-case description without dots plus its own pattern, and an
  // all-files entry is appended. Empty pieces, as in "a||b|", are skipped. A null pattern or "*.c"
  // gives just "*".
  const Case cases[] = {
      {nullptr, "*"},
      {"*.c", "*"},
      {"jpg", "JPG files (*.jpg)|*.jpg|All files (*.*)|*.*"},
      {"txt|.doc", "TXT files (*.txt)|*.txt|DOC files (*.doc)|*.doc|All files (*.*)|*.*"},
      {"tar.gz", "TARGZ files (*.tar.gz)|*.tar.gz|All files (*.*)|*.*"},
      {"a||b|", "A files (*.a)|*.a|B files (*.b)|*.b|All files (*.*)|*.*"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(Utf8(FileWildcard(c.Pattern)), c.Wildcard) << (c.Pattern ? c.Pattern : "NULL");

  // A pattern list far beyond the buffer keeps whole entries and the
  // all-files entry, and stays inside 16384 bytes.
  std::string many;
  // Builds 3000 extensions, "ext0|ext1|...", far more than fit.
  for (int i = 0; i < 3000; i++) many += (i ? "|" : "") + std::string("ext") + std::to_string(i);
  std::string w = Utf8(FileWildcard(many.c_str()));
  EXPECT_LT(w.size(), 16384u);
  EXPECT_GT(w.size(), 16000u);
  const std::string tail = "|All files (*.*)|*.*";
  ASSERT_GE(w.size(), tail.size());
  EXPECT_EQ(w.substr(w.size() - tail.size()), tail);
  // Every entry is complete: description, then its own pattern.
  size_t entries = 0, pos = 0;
  // Pairs each description with its own ")|*.ext" pattern; a description whose pattern was cut off
  // would fail the assert.
  while ((pos = w.find(" files (*.ext", pos)) != std::string::npos) {
    size_t close = w.find(")|*.ext", pos);
    ASSERT_NE(close, std::string::npos);
    pos = close;
    entries++;
  }
  EXPECT_GT(entries, 300u);

  wxFilePickerCtrl *open = Make<wxFilePickerCtrl>(
      "Popasl.mui", {{TAG_Pattern, (intptr_t) "txt"}, {TAG_Popfile_File, (intptr_t) "/tmp/a.txt"}});
  // SaveMode gives the save flags with an overwrite prompt; without it the picker opens and
  // requires the file to exist.
  wxFilePickerCtrl *save = Make<wxFilePickerCtrl>("Popasl.mui", {{TAG_SaveMode, 1}});
  // Even the over-long pattern must still yield a picker.
  wxFilePickerCtrl *huge = Make<wxFilePickerCtrl>("Popasl.mui", {{TAG_Pattern, (intptr_t)many.c_str()}});
  ASSERT_NE(open, nullptr);
  ASSERT_NE(save, nullptr);
  ASSERT_NE(huge, nullptr);
  EXPECT_EQ(open->GetPath(), "/tmp/a.txt");
  EXPECT_TRUE(open->HasFlag(wxFLP_OPEN | wxFLP_FILE_MUST_EXIST));
  EXPECT_TRUE(save->HasFlag(wxFLP_SAVE | wxFLP_OVERWRITE_PROMPT));
}

TEST_F(Controls, PathAndFontPickers) {
  // TAG_PickerPath=1 selects a directory picker that requires the directory to exist.
  wxDirPickerCtrl *dir = Make<wxDirPickerCtrl>(
      "Popasl.mui", {{TAG_PickerPath, 1}, {TAG_Path, (intptr_t) "/tmp"}, {TAG_Poppath_Title, (intptr_t) "Folder"}});
  ASSERT_NE(dir, nullptr);
  EXPECT_EQ(dir->GetPath(), "/tmp");
  EXPECT_TRUE(dir->HasFlag(wxDIRP_DIR_MUST_EXIST));

  wxFontPickerCtrl *font = Make<wxFontPickerCtrl>(
      "Popasl.mui", {{TAG_PickerKind, 1}, {TAG_Font, (intptr_t) "Sans/12"}, {TAG_MinSize, 6}, {TAG_MaxSize, 30}});
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->GetSelectedFont().GetFaceName(), "Sans");
  EXPECT_EQ(font->GetSelectedFont().GetPointSize(), 12);
  EXPECT_EQ(font->GetMinPointSize(), 6u);
  EXPECT_EQ(font->GetMaxPointSize(), 30u);

  EXPECT_EQ(Make<wxWindow>("Popasl.mui", {{TAG_PickerKind, 2}}), nullptr);
}

TEST_F(Controls, FontSpecs) {
  std::string longFace(5000, 'F');
  struct Case {
    std::string Spec;
    const char *Face;  // NULL: the default face
    int Size;          // 0: the default size
  };
  // The face comes before the first slash and the size after it; anything after a second slash is
  // ignored. A negative, overflowing or missing size gives the default size. The 5000-character
  // face is not used, though its size 12 still is.
  const Case cases[] = {
      {"Sans/12", "Sans", 12},
      {"Serif/7/extra", "Serif", 7},
      {"Monospace", "Monospace", 0},
      {"Sans/-4", "Sans", 0},
      {"Sans/99999999999999999999", "Sans", 0},
      {"Sans/", "Sans", 0},
      {longFace + "/12", nullptr, 12},
  };
  // The default point size expected whenever a case gives size 0.
  int normal = wxNORMAL_FONT->GetPointSize();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Spec.substr(0, 20));
    wxFont f = FontFromSpec(c.Spec.c_str());
    ASSERT_TRUE(f.IsOk());
    EXPECT_EQ(f.GetPointSize(), c.Size ? c.Size : normal);
    if (c.Face) {
      EXPECT_EQ(Utf8(f.GetFaceName()), c.Face);
    } else {
      // The over-long face must not come back unchanged.
      EXPECT_NE(f.GetFaceName().length(), longFace.size());
    }
  }
  // A null spec yields an invalid font rather than a default one.
  EXPECT_FALSE(FontFromSpec(nullptr).IsOk());
}

}  // namespace
