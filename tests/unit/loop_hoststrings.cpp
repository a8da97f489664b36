// The string bridge: conversions in both host string modes, labels with
// mnemonics both ways, and the per-object host string buffer.
#include <gtest/gtest.h>
#include <locale.h>
#include <string.h>

#include <string>

#include "../../backend/wxbackend.h"
#include "fakehost_loop.h"
#include "velkara/object.h"
#include "velkara/plugin.h"
#include "velkara/purefuncs.h"
#include "velkara/tables.h"

namespace {

// Each test starts in UTF-8 host mode (1) and leaves mode 0 behind. HostStringMode is a global
// that every conversion reads, so a test that changes it affects only itself. The fake loop is
// installed once for the whole suite, and its records are cleared before each test.
class HostStrings : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { fakeloop::Install(); }
  void SetUp() override {
    fakeloop::ClearRecords();
    HostStringMode = 1;
  }
  void TearDown() override { HostStringMode = 0; }
};

// Comparing as std::wstring counts characters. For example, C3 A9 becomes one character (U+00E9)
// in mode 1 but two (U+00C3 U+00A9) in mode 0.
std::wstring Wide(const wxString &s) { return s.ToStdWstring(); }

TEST_F(HostStrings, HostToWxInBothModes) {
  struct Case {
    int mode;
    const char *bytes;
    std::wstring expected;
  };
  // Mode 1 reads the bytes as UTF-8, and any malformed sequence makes the whole result empty. Mode
  // 0 maps each byte to the character of the same value, so no input fails.
  const Case cases[] = {
      {1, "\xC3\xA9", L"\u00E9"},
      {0, "\xC3\xA9", L"\u00C3\u00A9"},
      {0, "\xE9", L"\u00E9"},
      {1, "\xE9", L""},                  // invalid UTF-8 as a whole
      {1, "ok\xE9ok", L""},              // one bad byte spoils the string
      {1, "\xE2\x82\xAC", L"\u20AC"},   // euro sign
      {0, "plain", L"plain"},
      {1, "plain text", L"plain text"},
      {1, "", L""},
      // Every way UTF-8 can be malformed spoils the whole string.
      {1, "a\xF4\x90\x80\x80", L""},     // U+110000, past Unicode
      {1, "\xF7\xBF\xBF\xBF", L""},      // U+1FFFFF
      {1, "\xF8\x88\x80\x80\x80", L""},  // five-byte form
      {1, "\xFC\x84\x80\x80\x80\x80", L""},
      {1, "\xED\xA0\x80", L""},           // high surrogate U+D800
      {1, "\xED\xBF\xBF", L""},           // low surrogate U+DFFF
      {1, "\xED\xA0\xBD\xED\xB8\x80", L""},  // a surrogate pair
      {1, "\xC0\x80", L""},                // overlong NUL
      {1, "\xC1\xBF", L""},                // overlong 2-byte
      {1, "\xE0\x80\xAF", L""},           // overlong '/'
      {1, "\xF0\x8F\xBF\xBF", L""},      // overlong U+FFFF
      {1, "\xE2\x82", L""},                // cut sequence
      {1, "\xF0\x9F\x98", L""},
      {1, "x\x80y", L""},                   // lone continuation byte
      {1, "\xFE\xFF", L""},
      // The edges that are valid pass.
      {1, "\xF4\x8F\xBF\xBF", L"\U0010FFFF"},
      {1, "\xF0\x90\x80\x80", L"\U00010000"},
      {1, "\xED\x9F\xBF", L"\uD7FF"},
      {1, "\xEE\x80\x80", L"\uE000"},
      {1, "\xEF\xBF\xBF", L"\uFFFF"},
      {1, "\xC2\x80", L"\u0080"},
      {1, "\xF0\x9F\x98\x80", L"\U0001F600"},
      // The same bytes are characters of ISO-8859-1.
      {0, "\xED\xA0\x80", L"\u00ED\u00A0\u0080"},
  };
  for (const Case &c : cases) {
    HostStringMode = c.mode;
    // Each case goes through both entry points: the null-terminated one and the one that takes a
    // byte count, here given strlen.
    EXPECT_EQ(Wide(HostStringToWx(c.bytes)), c.expected) << "mode " << c.mode << " bytes " << c.bytes;
    EXPECT_EQ(Wide(HostBytesToWx(c.bytes, strlen(c.bytes))), c.expected) << "mode " << c.mode << " bytes " << c.bytes;
  }
  // The same into one string that takes text after text: it holds the last
  // text alone, whatever it held before.
  wxString reused = "a text longer than any of the cases";
  // This overload writes into an existing wxString. Starting from a longer text checks that
  // nothing of the earlier contents survives past the new text.
  for (const Case &c : cases) {
    HostStringMode = c.mode;
    HostStringToWx(c.bytes, reused);
    EXPECT_EQ(Wide(reused), c.expected) << "mode " << c.mode << " bytes " << c.bytes;
  }
  // A null pointer gives an empty string in either mode, and it also empties a string that already
  // held text.
  HostStringToWx(nullptr, reused);
  EXPECT_TRUE(reused.empty());
  HostStringMode = 1;
  EXPECT_TRUE(HostStringToWx(nullptr).empty());
  HostStringMode = 0;
  EXPECT_TRUE(HostStringToWx(nullptr).empty());
}

// Only the given number of bytes are read. With "\xC3\xA9xyz", a count of 2 yields é, while a
// count of 1 cuts the sequence: empty in mode 1, but Ã in mode 0.
TEST_F(HostStrings, BytesOfAGivenLengthConvertOnlyThoseBytes) {
  HostStringMode = 1;
  EXPECT_EQ(Wide(HostBytesToWx("\xC3\xA9xyz", 2)), L"\u00E9");
  EXPECT_EQ(Wide(HostBytesToWx("\xC3\xA9xyz", 1)), L"");  // cut sequence is invalid
  HostStringMode = 0;
  EXPECT_EQ(Wide(HostBytesToWx("\xC3\xA9xyz", 1)), L"\u00C3");
}

TEST_F(HostStrings, LocaleTextOutsideUnicodeIsEmpty) {
  // The C library of a UTF-8 locale decodes code points past U+10FFFF.
  std::string before = setlocale(LC_CTYPE, nullptr);
  ASSERT_NE(setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  EXPECT_EQ(Wide(LocaleStringToWx("*.txt")), L"*.txt");
  EXPECT_EQ(Wide(LocaleStringToWx("\xC3\xA9")), L"\u00E9");
  EXPECT_EQ(Wide(LocaleStringToWx("a\xF4\x90\x80\x80")), L"");
  EXPECT_EQ(Wide(LocaleStringToWx("\xED\xA0\x80")), L"");
  EXPECT_EQ(Wide(LocaleStringToWx("\xF8\x88\x80\x80\x80")), L"");
  EXPECT_TRUE(LocaleStringToWx(nullptr).empty());
  setlocale(LC_CTYPE, before.c_str());
}

TEST_F(HostStrings, WxToHostInBothModes) {
  struct Case {
    int mode;
    std::wstring text;
    const char *expected;
  };
  const Case cases[] = {
      {1, L"\u00E9", "\xC3\xA9"},
      {0, L"\u00E9", "\xE9"},
      {1, L"\u20AC", "\xE2\x82\xAC"},
      {0, L"\u20AC", ""},       // no ISO-8859-1 code
      {0, L"a\u20ACb", ""},     // the whole string fails
      {0, L"plain", "plain"},
      {1, L"", ""},
  };
  for (const Case &c : cases) {
    HostStringMode = c.mode;
    wxCharBuffer bytes = WxStringToHost(wxString(c.text));
    ASSERT_NE(bytes.data(), nullptr);
    EXPECT_STREQ(bytes.data(), c.expected) << "mode " << c.mode;
  }
}

// The mode is not cached: the same two bytes give one character in mode 1 and two in mode 0.
TEST_F(HostStrings, ModeIsReadAtEveryConversion) {
  HostStringMode = 1;
  wxString a = HostStringToWx("\xC3\xA9");
  HostStringMode = 0;
  wxString b = HostStringToWx("\xC3\xA9");
  EXPECT_EQ(a.length(), 1u);
  EXPECT_EQ(b.length(), 2u);
}

// Underscores become & and a literal & is doubled. For example, "A_&_B" gives A, &, &&, &, B,
// which is "A&&&&B". A nonzero TAG_NoAutoKey leaves the text unchanged, including when it is
// reached through a TAG_MORE chain, while a zero value converts as usual.
TEST_F(HostStrings, LabelsFromHostConvention) {
  TagPair noAutoKey[] = {{TAG_NoAutoKey, 1}, {0, 0}};
  TagPair autoKeyOff[] = {{TAG_NoAutoKey, 0}, {0, 0}};
  TagPair inner[] = {{TAG_NoAutoKey, 1}, {0, 0}};
  TagPair chained[] = {{5, 0}, {TAG_MORE, (intptr_t)inner}};
  struct Case {
    const char *text;
    TagPair *tags;
    const char *expected;
  };
  const Case cases[] = {
      {"_File", nullptr, "&File"},
      {"Fish & Chips", nullptr, "Fish && Chips"},
      {"a_b_c", nullptr, "a&b&c"},
      {"_File", noAutoKey, "_File"},
      {"_File", chained, "_File"},
      {"_File", autoKeyOff, "&File"},
      {"A_&_B", nullptr, "A&&&&B"},
      {"", nullptr, ""},
  };
  // LabelFromHost points *text at a new copy labelled "labelconv". Freeing that copy with HostFree
  // must bring LiveBlocks back to where it was, so nothing else stays allocated.
  for (const Case &c : cases) {
    long before = fakeloop::Host().LiveBlocks;
    char *text = const_cast<char *>(c.text);
    char *copy = LabelFromHost(&text, c.tags);
    ASSERT_NE(copy, nullptr) << c.text;
    EXPECT_EQ(text, copy);
    EXPECT_STREQ(copy, c.expected) << c.text;
    EXPECT_EQ(fakeloop::Host().AllocLabels.back(), "labelconv");
    HostFree(copy);
    EXPECT_EQ(fakeloop::Host().LiveBlocks, before);
  }
}

// With FailAllocsAfter at 0 the next allocation fails. The call returns null and leaves the
// caller's pointer at the original text.
TEST_F(HostStrings, LabelFromHostOutOfMemoryLeavesTheText) {
  const char *original = "_Open";
  char *text = const_cast<char *>(original);
  fakeloop::Host().FailAllocsAfter = 0;
  EXPECT_EQ(LabelFromHost(&text, nullptr), nullptr);
  EXPECT_EQ(text, original);
}

// A record hung into the window list, realised by a made-up widget address.
struct RecordFixture {
  ZoadObject record = {};
  int widget = 0;
  // Linking the record into the window list under a made-up widget address lets StoreHostString
  // find it from that address. The destructor unlinks the record and frees whatever buffer it
  // gathered.
  RecordFixture() {
    SetObjectWidget(&record, &widget);
    LinkWindow(&record);
  }
  ~RecordFixture() {
    UnlinkObject(&record);
    HostFree(record.HostStringBuffer);
  }
};

// Mnemonic mode turns && back into & and a single & into _, including a trailing one. With
// mnemonic 0 the text is stored as it stands. The result always lives in the record's own buffer.
TEST_F(HostStrings, StoredLabelsGoBackToHostConvention) {
  RecordFixture f;
  struct Case {
    const char *wx;
    int mnemonic;
    const char *expected;
  };
  const Case cases[] = {
      {"&File", 1, "_File"},
      {"Fish && Chips", 1, "Fish & Chips"},
      {"A && B && C", 1, "A & B & C"},
      {"&File", 0, "&File"},
      {"trailing &", 1, "trailing _"},
  };
  for (const Case &c : cases) {
    char *s = StoreHostString(&f.widget, wxString::FromUTF8(c.wx), c.mnemonic);
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s, c.expected);
    EXPECT_EQ(s, f.record.HostStringBuffer);
  }
}

// Capacity is the length plus the terminator: "longer text" has 11 characters, so 12. "short" fits
// and reuses the same pointer. The 30-character text grows the buffer to 31, and since the old
// buffer is freed, LiveBlocks ends where it was.
TEST_F(HostStrings, BufferIsReusedUntilALongerStringComes) {
  RecordFixture f;
  HostStringMode = 1;
  char *first = StoreHostString(&f.widget, wxString("longer text"), 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(f.record.HostStringCapacity, 12);
  long blocks = fakeloop::Host().LiveBlocks;
  char *second = StoreHostString(&f.widget, wxString("short"), 0);
  EXPECT_EQ(second, first);
  EXPECT_STREQ(second, "short");
  EXPECT_EQ(f.record.HostStringCapacity, 12);
  char *third = StoreHostString(&f.widget, wxString("a much longer text than before"), 0);
  ASSERT_NE(third, nullptr);
  EXPECT_STREQ(third, "a much longer text than before");
  EXPECT_EQ(f.record.HostStringCapacity, 31);
  EXPECT_EQ(fakeloop::Host().LiveBlocks, blocks);  // the old buffer went
  EXPECT_EQ(fakeloop::Host().AllocLabels.back(), "stringbuffer");
  // Converted in the host's mode: é takes two bytes in UTF-8, one in Latin-1.
  EXPECT_STREQ(StoreHostString(&f.widget, wxString(L"\u00E9"), 0), "\xC3\xA9");
  HostStringMode = 0;
  EXPECT_STREQ(StoreHostString(&f.widget, wxString(L"\u00E9"), 0), "\xE9");
  EXPECT_STREQ(StoreHostString(&f.widget, wxString(L"\u20AC"), 0), "");
}

// A failed growth returns null and keeps the old buffer, its capacity of 4 ("abc" plus the
// terminator) and its contents. A shorter string still fits, so it succeeds without allocating.
TEST_F(HostStrings, FailedGrowthKeepsTheOldBuffer) {
  RecordFixture f;
  char *first = StoreHostString(&f.widget, wxString("abc"), 0);
  ASSERT_NE(first, nullptr);
  fakeloop::Host().FailAllocsAfter = 0;
  EXPECT_EQ(StoreHostString(&f.widget, wxString("much longer than abc"), 0), nullptr);
  EXPECT_EQ(f.record.HostStringBuffer, first);
  EXPECT_EQ(f.record.HostStringCapacity, 4);
  EXPECT_STREQ(first, "abc");
  // A string that fits still works without allocating.
  EXPECT_STREQ(StoreHostString(&f.widget, wxString("xy"), 0), "xy");
}

// A widget with no record, or a null widget, gets a shared buffer instead. The fixture's record
// gains nothing and LiveBlocks is unchanged, and the shared buffer is released explicitly at the
// end.
TEST_F(HostStrings, WidgetWithoutRecordGetsASharedBuffer) {
  RecordFixture f;
  int stranger = 0;
  long blocks = fakeloop::Host().LiveBlocks;
  char *s = StoreHostString(&stranger, wxString("A && B"), 1);
  ASSERT_NE(s, nullptr);
  EXPECT_STREQ(s, "A & B");
  EXPECT_EQ(f.record.HostStringBuffer, nullptr);
  EXPECT_EQ(fakeloop::Host().LiveBlocks, blocks);
  EXPECT_STREQ(StoreHostString(nullptr, wxString("null widget"), 0), "null widget");
  FreeSharedStringBuffer();
}

}  // namespace
