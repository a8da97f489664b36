// Styled text in a rich text control (set, get, styles per position, style
// operations) and widget font specifications.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include "../../backend/wxbackend.h"
#include "fakehost_loop.h"
#include "velkara/plugin.h"

namespace {

// Its address is handed to the backend once, in the environment's SetUp; the tests here never read
// it.
int ContextWord;
// The one top-level window every fixture parents its widgets to; it is created once by the
// environment and never destroyed in this file, so it lives for the whole test binary.
wxFrame *Frame;

// Registered through AddGlobalTestEnvironment, so SetUp runs once before any test: it installs the
// fake host loop, starts the backend, and only then creates and shows the shared frame.
class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    fakeloop::Install();
    fakeloop::StartBackendForTests(&ContextWord);
    Frame = new wxFrame(nullptr, wxID_ANY, "styled");
    Frame->Show();
  }
};
::testing::Environment *const Env = ::testing::AddGlobalTestEnvironment(new Environment);

// Each test gets a fresh rich text control in the shared frame, destroyed in TearDown, so text and
// styles from one test cannot leak into the next.
class StyledText : public ::testing::Test {
 protected:
  wxTextCtrl *text = nullptr;
  void SetUp() override {
    // Reset to 1 before every test, so each test starts from the same string mode whatever an
    // earlier test left in this global.
    HostStringMode = 1;
    // wxTE_RICH keeps per-character attributes that GetStyle can report back; wxTE_MULTILINE lets
    // inputs contain line breaks.
    text = new wxTextCtrl(Frame, wxID_ANY, "", wxDefaultPosition, wxSize(300, 200),
                          wxTE_MULTILINE | wxTE_RICH);
  }
  void TearDown() override { text->Destroy(); }

  // One letter per attribute that is on at position p: b, i, u; then the
  // colour as rrggbb.
  std::string StyleAt(long p) {
    wxTextAttr attr;
    text->GetStyle(p, attr);
    // Letters come in the fixed order b, i, u, then six hex digits: a bold red character reads
    // "bff0000" and a plain black one "000000".
    std::string s;
    if (attr.GetFontWeight() == wxFONTWEIGHT_BOLD) s += 'b';
    if (attr.GetFontStyle() == wxFONTSTYLE_ITALIC) s += 'i';
    if (attr.GetFontUnderlined()) s += 'u';
    wxColour c = attr.GetTextColour();
    char rgb[8];
    // A colour that is not valid reads as 000000, so text with no explicit colour compares equal
    // to K; the 8-byte buffer holds six hex digits and the terminator.
    snprintf(rgb, sizeof rgb, "%02x%02x%02x", c.IsOk() ? c.Red() : 0, c.IsOk() ? c.Green() : 0,
             c.IsOk() ? c.Blue() : 0);
    return s + rgb;
  }
  std::vector<std::string> Styles() {
    std::vector<std::string> v;
    // One StyleAt string per character from 0 to GetLastPosition()-1; an empty control gives an
    // empty vector.
    for (long p = 0; p < text->GetLastPosition(); p++) v.push_back(StyleAt(p));
    return v;
  }
  // Reads back with the styled flag set; with the default arguments it returns the whole text, as
  // the cases below expect.
  std::string Get(long from = 0, long to = -1) {
    return std::string(GetStyledText(text, from, to, 1).utf8_str());
  }
};

// The colour suffixes of StyleAt strings for black and red; every expected style is any attribute
// letters followed by one of these or another rrggbb.
const std::string K = "000000", R = "ff0000";

TEST_F(StyledText, ExamplesShowTheirStylesAndReadBack) {
  struct Case {
    const char *name;
    const char *input;
    std::wstring shown;
    std::vector<std::string> styles;
    const char *readBack;
  };
  // Read-back differs from the input only where a code is dropped: an unknown letter, a trailing
  // ESC, or a colour code cut short, even by a single byte. ESC n clears bold, italic and
  // underline but not the colour, so in "colour survives ESC n" all eight characters stay red, and
  // the read-back carries no ESC n.
  const Case cases[] = {
      {"bold then plain", "\033bBold\033n plain", L"Bold plain",
       {"b" + K, "b" + K, "b" + K, "b" + K, K, K, K, K, K, K}, "\033bBold\033n plain"},
      {"colour survives ESC n", "\033P[ff0000]Red\033n more", L"Red more",
       {R, R, R, R, R, R, R, R}, "\033P[ff0000]Red more"},
      {"unknown code is dropped", "\033cWord", L"Word", {K, K, K, K}, "Word"},
      {"trailing ESC", "abc\033", L"abc", {K, K, K}, "abc"},
      {"colour code cut off by the end", "ab\033P[ff00", L"ab", {K, K}, "ab"},
      {"colour code one byte short", "ab\033P[ff0000", L"ab", {K, K}, "ab"},
      {"black a, red bold b, black c", "a\033P[ff0000]\033bb\033n\033P[000000]c", L"abc",
       {K, "b" + R, K}, "a\033P[ff0000]\033bb\033n\033P[000000]c"},
      {"italic and underline", "\033i\033ux\033ny", L"xy", {"iu" + K, K}, "\033i\033ux\033ny"},
      {"codes in the order n P b i u", "\033bx\033n\033P[00ff00]\033iy", L"xy",
       {"b" + K, "i00ff00"}, "\033bx\033n\033P[00ff00]\033iy"},
      {"UTF-8 runs", "caf\xC3\xA9 \033b\xE2\x82\xAC", L"caf\u00E9 \u20AC", {K, K, K, K, K, "b" + K},
       "caf\xC3\xA9 \033b\xE2\x82\xAC"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The last argument 0 replaces the whole content; AppendingWritesAtTheInsertionPoint uses 1 to
    // append instead.
    SetStyledText(text, c.input, 1, 0);
    EXPECT_EQ(text->GetValue().ToStdWstring(), c.shown);
    EXPECT_EQ(Styles(), c.styles);
    EXPECT_EQ(Get(), c.readBack);
  }
}

TEST_F(StyledText, ReadRangeIsClampedToTheText) {
  // Ten characters with bold starting at position 4. From -5 to 1000 is clamped to the whole text;
  // 2 to 6 reads positions 2 to 5 and carries the bold code before the 4; a reversed range gives
  // an empty string; flag 0 returns the plain characters without codes.
  SetStyledText(text, "0123\033b456789", 1, 0);
  EXPECT_EQ(Get(-5, 1000), "0123\033b456789");
  EXPECT_EQ(Get(2, 6), "23\033b45");
  EXPECT_EQ(Get(6, 2), "");
  EXPECT_EQ(std::string(GetStyledText(text, -5, 1000, 0).utf8_str()), "0123456789");
  EXPECT_EQ(std::string(GetStyledText(text, 2, 6, 0).utf8_str()), "2345");
}

TEST_F(StyledText, AppendingWritesAtTheInsertionPoint) {
  // Written styled, so that the text carries its plain style: GTK reads text
  // without any style as the control's current default style.
  SetStyledText(text, "start", 1, 0);
  text->SetInsertionPointEnd();
  // Third argument 0 writes " more" without parsing codes, last argument 1 appends at the
  // insertion point, which is why it is moved to the end before each write.
  SetStyledText(text, " more", 0, 1);
  EXPECT_EQ(text->GetValue(), "start more");
  text->SetInsertionPointEnd();
  SetStyledText(text, "\033b!", 1, 1);
  EXPECT_EQ(text->GetValue(), "start more!");
  // Position 10 is the '!', bold; position 9 is the final 'e' of "more", still plain, so the bold
  // code only affects what follows it.
  EXPECT_EQ(StyleAt(10), "b" + K);
  EXPECT_EQ(StyleAt(9), K);
}

// A wrapped paragraph costs GTK time that grows with the square of its
// length; a control that gets a paragraph longer than the wrapping limit
// shows its text unwrapped, and keeps every character.
TEST_F(StyledText, AParagraphPastTheWrappingLimitIsShownUnwrapped) {
  // atLimit is exactly WRAPPED_PARAGRAPH_MAX and stays wrapped, longLine is one past it; two
  // copies of half make 2*(MAX/2+1), past the limit when they join one paragraph but not when a
  // line break separates them.
  const std::string longLine(WRAPPED_PARAGRAPH_MAX + 1, 'W');
  const std::string atLimit(WRAPPED_PARAGRAPH_MAX, 'W');
  const std::string half(WRAPPED_PARAGRAPH_MAX / 2 + 1, 'W');
  struct Case {
    const char *Name;
    std::vector<std::pair<std::string, int>> Writes;  // text, append
    int Styled;
    bool Unwrapped;
  };
  const Case cases[] = {
      {"short lines", {{"one\ntwo\n" + atLimit, 0}}, 0, false},
      {"one long paragraph", {{"a\n" + longLine + "\nb", 0}}, 0, true},
      {"one long styled paragraph", {{"\033b" + longLine, 0}}, 1, true},
      {"a paragraph that grows by appending", {{half, 0}, {half, 1}}, 0, true},
      {"appended after a line break", {{half + "\n", 0}, {half, 1}}, 0, false},
      {"a megabyte appended", {{"x", 0}, {std::string(1 << 20, 'W'), 1}}, 0, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    // Wrapping is switched back on before each case, since an earlier case may have left
    // wxTE_DONTWRAP on this shared control.
    text->SetWindowStyleFlag(text->GetWindowStyleFlag() & ~wxTE_DONTWRAP);
    size_t length = 0;
    for (const auto &w : c.Writes) {
      if (w.second) text->SetInsertionPointEnd();
      SetStyledText(text, w.first.c_str(), c.Styled, w.second);
      // A replace restarts the expected count and an append adds to it; in styled cases the
      // two-byte ESC b is not shown, so "one long styled paragraph" gives MAX+3 bytes minus 2,
      // that is MAX+1 characters. All inputs are ASCII, so bytes equal characters.
      length = (w.second ? length : 0) + w.first.size() - (c.Styled ? 2 : 0);
    }
    EXPECT_EQ(text->HasFlag(wxTE_DONTWRAP), c.Unwrapped);
    EXPECT_EQ((size_t)text->GetLastPosition(), length);
  }
}

TEST_F(StyledText, NullTextEmptiesTheControl) {
  SetStyledText(text, "\033bheavy", 1, 0);
  // A null string empties the control and also resets its default style, so the character written
  // next by WriteText is plain, not bold like "heavy" was.
  SetStyledText(text, nullptr, 1, 0);
  EXPECT_TRUE(text->IsEmpty());
  text->WriteText("x");
  EXPECT_EQ(StyleAt(0), K);  // the default style is plain again
}

TEST_F(StyledText, StyleOperationsOnRanges) {
  struct Case {
    const char *name;
    // The five fields form the message passed to ApplyTextStyle in this order: operation, start,
    // end, attribute kind, value.
    intptr_t op, start, end, kind, value;
    std::vector<std::string> styles;
  };
  const intptr_t F = TEXTSTYLE_OP_FONT, C = TEXTSTYLE_OP_COLOR;
  // The end is exclusive (1..3 styles b and c); end -1 or past the end runs to the last character,
  // a negative start clamps to 0, and an empty range, a start past the end or the unknown kind 16
  // change nothing. A colour value is rrggbb.
  const Case cases[] = {
      {"bold 1..3", F, 1, 3, TEXTSTYLE_BOLD, 1, {K, "b" + K, "b" + K, K, K}},
      {"empty range", F, 3, 3, TEXTSTYLE_BOLD, 1, {K, K, K, K, K}},
      {"end -1 means the end", F, 2, -1, TEXTSTYLE_ITALIC, 1, {K, K, "i" + K, "i" + K, "i" + K}},
      {"end past the end", F, 3, 1000, TEXTSTYLE_UNDERLINE, 1, {K, K, K, "u" + K, "u" + K}},
      {"negative start", F, -4, 2, TEXTSTYLE_BOLD, 1, {"b" + K, "b" + K, K, K, K}},
      {"colour", C, 0, 2, TEXTSTYLE_COLOR, 0xff0000, {R, R, K, K, K}},
      {"unknown kind changes nothing", F, 0, 5, 16, 1, {K, K, K, K, K}},
      {"start past the end", F, 9, 12, TEXTSTYLE_BOLD, 1, {K, K, K, K, K}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The text is rewritten plain before each case, so every case starts from five unstyled
    // characters.
    SetStyledText(text, "abcde", 1, 0);
    intptr_t message[5] = {c.op, c.start, c.end, c.kind, c.value};
    ApplyTextStyle(text, message, 0);
    EXPECT_EQ(Styles(), c.styles);
  }
}

TEST_F(StyledText, OperationsKeepTheOtherAttributesAndCanSwitchOff) {
  // Starts as red italic "ab" and red bold "cd". Each operation changes only its own attribute:
  // bold over 0..4 keeps italic and red, then italic is cleared everywhere and bold cleared on
  // 1..2, leaving bold only on a and d.
  SetStyledText(text, "\033P[ff0000]\033iab\033n\033bcd", 1, 0);
  intptr_t bold[5] = {TEXTSTYLE_OP_FONT, 0, 4, TEXTSTYLE_BOLD, 1};
  ApplyTextStyle(text, bold, 0);
  EXPECT_EQ(Styles(), (std::vector<std::string>{"bi" + R, "bi" + R, "b" + R, "b" + R}));
  intptr_t italicOff[5] = {TEXTSTYLE_OP_FONT, 0, 4, TEXTSTYLE_ITALIC, 0};
  ApplyTextStyle(text, italicOff, 0);
  intptr_t boldOff[5] = {TEXTSTYLE_OP_FONT, 1, 3, TEXTSTYLE_BOLD, 0};
  ApplyTextStyle(text, boldOff, 0);
  EXPECT_EQ(Styles(), (std::vector<std::string>{"b" + R, R, R, "b" + R}));
}

TEST_F(StyledText, OperationAtTheInsertionPointStylesLaterText) {
  SetStyledText(text, "ab", 1, 0);
  text->SetInsertionPointEnd();
  intptr_t underline[5] = {TEXTSTYLE_OP_FONT, 2, 2, TEXTSTYLE_UNDERLINE, 1};
  // With the last argument 1 and an empty range at the insertion point, the style applies to text
  // written there later: the 'c' typed at position 2 is underlined while "ab" stays plain.
  ApplyTextStyle(text, underline, 1);
  text->WriteText("c");
  EXPECT_EQ(Styles(), (std::vector<std::string>{K, K, "u" + K}));
}

// ---------------------------------------------------------------- fonts

class WidgetFont : public ::testing::Test {
 protected:
  // Each test gets a panel with a 10-point plain font, the size the relative cases below scale
  // from.
  wxPanel *panel = nullptr;
  void SetUp() override {
    panel = new wxPanel(Frame);
    panel->SetFont(wxFont(10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
  }
  void TearDown() override { panel->Destroy(); }
};

TEST_F(WidgetFont, Specifications) {
  struct Case {
    const char *name;
    const char *face;
    int size, base, style, reset;
    double points;
    bool bold, italic, underlined, fixed;
  };
  // Size -3 divides by 1.2 (10 gives about 8.33) and -6 multiplies by 1.2 (10 gives 12), each
  // starting from base when one is given: base 12 with -3 gives 10, base 5 with -6 gives 6. Sizes
  // 1 to 1000 are points; 0, 1001 and INT_MAX leave 10. Style 9 gives bold and fixed width, 2
  // italic, 4 underline, and a face makes the font not fixed-width.
  const Case cases[] = {
      {"small scales the current size", nullptr, -3, 0, 0, 0, 10 / 1.2, false, false, false, false},
      {"small starts from the base", nullptr, -3, 12, 0, 1, 10.0, false, false, false, false},
      {"big", nullptr, -6, 0, 0, 0, 12.0, false, false, false, false},
      {"big from the base", nullptr, -6, 5, 0, 0, 6.0, false, false, false, false},
      {"points", nullptr, 14, 0, 0, 0, 14.0, false, false, false, false},
      {"normal keeps the size", nullptr, -1, 0, 0, 0, 10.0, false, false, false, false},
      {"normal with reset goes to the base", nullptr, -1, 11, 0, 1, 11.0, false, false, false, false},
      {"bold and fixed", nullptr, -1, 0, 9, 0, 10.0, true, false, false, true},
      {"italic", nullptr, -1, 0, 2, 0, 10.0, false, true, false, false},
      {"underlined", nullptr, -1, 0, 4, 0, 10.0, false, false, true, false},
      {"a size of 0 names no size", nullptr, 0, 0, 0, 0, 10.0, false, false, false, false},
      {"the largest size", nullptr, 1000, 0, 0, 0, 1000.0, false, false, false, false},
      {"a size past the largest names no size", nullptr, 1001, 0, 0, 0, 10.0, false, false, false, false},
      {"the largest int names no size", nullptr, 2147483647, 0, 0, 0, 10.0, false, false, false, false},
      {"face wins over fixed", "Serif", -1, 0, 9, 0, 10.0, true, false, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Reset before each case because SetWidgetFont works from the panel's current font.
    panel->SetFont(wxFont(10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    SetWidgetFont(panel, c.face, c.size, c.base, c.style, c.reset);
    wxFont f = panel->GetFont();
    EXPECT_NEAR(f.GetFractionalPointSize(), c.points, 0.05);
    EXPECT_EQ(f.GetWeight() == wxFONTWEIGHT_BOLD, c.bold);
    EXPECT_EQ(f.GetStyle() == wxFONTSTYLE_ITALIC, c.italic);
    EXPECT_EQ(f.GetUnderlined(), c.underlined);
    EXPECT_EQ(f.IsFixedWidth(), c.fixed);
    if (c.face) {
      EXPECT_EQ(f.GetFaceName(), wxString(c.face));
    }
  }
}

TEST_F(WidgetFont, ResetReturnsToAPlainFontOfTheBaseSize) {
  // A 16-point bold italic underlined font; reset with base 10 must clear every one of these, not
  // only the size.
  wxFont fancy(16, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_BOLD, true);
  panel->SetFont(fancy);
  SetWidgetFont(panel, nullptr, -1, 10, 0, 1);
  wxFont f = panel->GetFont();
  EXPECT_NEAR(f.GetFractionalPointSize(), 10.0, 0.05);
  EXPECT_EQ(f.GetWeight(), wxFONTWEIGHT_NORMAL);
  EXPECT_EQ(f.GetStyle(), wxFONTSTYLE_NORMAL);
  EXPECT_FALSE(f.GetUnderlined());
  // A new face keeps the current size, then reset brings the base size.
  panel->SetFont(fancy);
  SetWidgetFont(panel, "Serif", -1, 12, 0, 1);
  EXPECT_NEAR(panel->GetFont().GetFractionalPointSize(), 12.0, 0.05);
  EXPECT_EQ(panel->GetFont().GetFaceName(), "Serif");
}

}  // namespace
