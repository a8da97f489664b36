// The XML GUI loader and the attribute value conversions, in-process with
// the stand-in host: object trees, nesting rules, messages with their lines,
// text folding, item lists, value forms, and no host memory left behind.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "testsupport.h"
#include "velkara/errors.h"
#include "velkara/object.h"
#include "velkara/plugin.h"
#include "velkara/purefuncs.h"
#include "velkara/tables.h"
#include "velkara/xmlload.h"

namespace {

// Fixtures are looked for under VELKARA_SOURCE/tests when that variable is set, and otherwise next
// to this file's parent directory. A missing file fails the check and yields an empty string.
std::string ReadFixture(const std::string &name) {
  const char *src = getenv("VELKARA_SOURCE");
  std::string here = __FILE__;
  std::string root = src ? std::string(src) + "/tests" : here.substr(0, here.rfind('/')) + "/..";
  std::ifstream in(root + "/fixtures/xml/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// An application whose window's root vgroup holds body; body starts in line 4.
std::string InGroup(const std::string &body) {
  return "<application>\n<window>\n<vgroup>\n" + body + "</vgroup>\n</window>\n</application>\n";
}

// An application with one window carrying attrs (window in line 2).
std::string WindowWith(const std::string &attrs) {
  // The window carries the id "x", so value tests can find it, and it is the second line of the
  // document.
  return "<application>\n<window id=\"x\" " + attrs + ">\n<vgroup/>\n</window>\n</application>\n";
}

// Each test gets a fresh host. SetUp records how many host allocations are still live, and
// TearDown frees the application and requires the count to be back at that baseline.
class XmlLoad : public ::testing::Test {
 protected:
  cvhost::Host host;
  long baseline = 0;

  void SetUp() override {
    // The host has to be installed first, because the calls after it, including the error
    // registration, go through it.
    UseHost(host);
    LinkClassTables();
    RegisterAllErrorMessages();
    // String mode 1 is the default here. Latin1Mode switches it to 0, and TearDown sets it back.
    HostStringMode = 1;
    UseIconsDefault = 0;
    LastVM = (CvVM)host.Lua();
    ASSERT_NE(LastVM, nullptr);
    // "#NAME" values are looked up among these constants. NUMCONST is 42.9 and is used as catalog
    // number 42 (see CatalogId in the value test), while TEXTCONST is the string that the "must be
    // numerical" errors need.
    host.SetConstant("NUMCONST", 42.9);
    host.SetConstant("TEXTCONST", std::string("hello"));
    // i18n numbers 3, 5, 12 and 42 are found in the catalog. Any other number, such as 77 or 99,
    // is missing from it.
    host.SetCatalog({{3, "Haupt"}, {5, "Zwei"}, {12, "Sichern"}, {42, "Answer"}});
    // The images the fixtures name must exist in the host.
    cvhost::HostImage image;
    image.width = image.height = 2;
    image.pixels.assign(4, 0xff336699u);
    host.SetBrush(1, image);
    host.SetIcon(1, image);
    host.SetIcon(3, image);
    // Freeing before the baseline is taken means the baseline never includes a leftover
    // application.
    FreeApplication(nullptr, 0);
    baseline = host.Allocations().live;
  }

  void TearDown() override {
    FreeApplication(nullptr, 0);
    HostStringMode = 1;
    EXPECT_EQ(host.Allocations().live, baseline) << LiveLabels();
  }

  std::string LiveLabels() {
    std::string s;
    for (auto &e : host.Allocations().liveByLabel) s += e.first + "=" + std::to_string(e.second) + " ";
    return s;
  }

  // The element stack is reset before every parse. The root kind picks between a full application
  // document and a dynamic object.
  int Parse(const std::string &xml, uint32_t root = KindRoot) {
    ResetElementStack(root);
    return ParseGuiXml(xml.c_str());
  }

  // Parses xml, which must succeed, and returns the object with id.
  ZoadObject *ParseAndFind(const std::string &xml, const char *id) {
    int rc = Parse(xml);
    // On failure, the host's error text is shown next to the code.
    EXPECT_EQ(rc, 0) << (rc ? host.ErrorText(rc) : "");
    ZoadObject *obj = FindObjectById(id);
    EXPECT_NE(obj, nullptr) << id;
    return obj;
  }

  void FreeAll() { FreeApplication(nullptr, 0); }
};

// A null object yields null, so a failed find shows up as a failed check instead of a crash.
TagPair *Pair(ZoadObject *obj, uint32_t tag) { return obj ? FindTag(tag, obj->CreationTags) : nullptr; }

std::string PairText(ZoadObject *obj, uint32_t tag) {
  TagPair *p = Pair(obj, tag);
  if (!p) return "<no pair>";
  // A missing pair and a pair whose data is null give different texts, so a test can tell the two
  // apart.
  return p->Data ? (const char *)p->Data : "<null>";
}

// Returns true when any notification record of the object is bound to a row with this tag.
bool Watches(ZoadObject *obj, uint32_t tag) {
  for (NotifyRecord *n = obj->Notifications; n; n = n->Next)
    if (n->Row->Tag == tag) return true;
  return false;
}

TEST_F(XmlLoad, ValidApplicationHoldsTheButtonText) {
  ZoadObject *ok = ParseAndFind(ReadFixture("app_minimal.xml"), "ok");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->ClassIndex, ClassButton);
  EXPECT_EQ(PairText(ok, TAG_Button_Text), "OK");
  // The button's text is kept only in its creation pair, and the Text field stays null.
  EXPECT_EQ(ok->Text, nullptr);
  ASSERT_NE(ApplicationObject, nullptr);
  EXPECT_EQ(ApplicationObject->ClassIndex, ClassApplication);
  ASSERT_NE(WindowList, nullptr);
  EXPECT_EQ(WindowList->ClassIndex, ClassWindow);
  EXPECT_EQ(WindowList->FirstChild->ClassIndex, ClassVGroup);
  EXPECT_EQ(WindowList->FirstChild->FirstChild, ok);
  EXPECT_EQ(PairText(WindowList, TAG_Window_Title), "Minimal");
  // The fixture's window gets Open set to 1, as a window with no open attribute also does in the
  // value test.
  EXPECT_EQ(GetTagValue(TAG_Window_Open, WindowList->CreationTags, -99), 1);
  EXPECT_TRUE(Watches(ok, TAG_Button_Pressed));
  // A balanced document leaves the element stack empty.
  EXPECT_EQ(ElementDepth, 0);
}

struct ErrorCase {
  const char *name;
  std::string xml;
  const char *message;
  // 0 stands for KindRoot (see Parse below).
  uint32_t root;
};

TEST_F(XmlLoad, MessagesWithTheirLines) {
  const ErrorCase cases[] = {
      {"expat", "<application>\n<window>\n</application>\n", "Error parsing XML: mismatched tag (line: 3)"},
      {"no application", "<window/>", "<application> element expected in line 1!"},
      {"group in application", "<application>\n  <vgroup/>\n</application>",
       "<window>, <accelerator>, <menubar>, <menu> or <menuitem> element expected in line 2!"},
      {"unknown attribute",
       InGroup("<button>a</button>\n<button>b</button>\n<button>c</button>\n<button foo=\"1\">d</button>\n"),
       "Unknown attribute \"foo\" in line 7!"},
      {"unknown item attribute", InGroup("<choice><item\n icon=\"1\">a</item></choice>\n"),
       "Unknown attribute \"icon\" in line 4!"},
      {"unknown element", InGroup("<foo/>\n"), "Unknown element <foo> in line 4!"},
      {"widget in window", "<application>\n<window>\n<button/>\n</window>\n</application>",
       "<vgroup> or <hgroup> expected! (line 3)"},
      {"widget in pageview", InGroup("<pageview>\n<button/>\n</pageview>\n"),
       "<vgroup> or <hgroup> expected! (line 5)"},
      {"text in window", "<application>\n<window>\n  stray\n<vgroup/>\n</window>\n</application>",
       "Syntax error in line 3!"},
      {"bad catalog number", InGroup("<button i18n=\"x\"/>\n"), "Syntax error in line 4!"},
      {"negative catalog number", InGroup("<button\n i18n=\"-1\"/>\n"), "Syntax error in line 4!"},
      {"group in widget", InGroup("<button>\n<vgroup/>\n</button>\n"), "This element is not allowed here! (line 5)"},
      {"widget in choice", InGroup("<choice>\n<button/>\n</choice>\n"),
       "This element is not allowed here! (line 5)"},
      {"element in item", InGroup("<choice><item>\n<b/></item></choice>\n"),
       "This element is not allowed here! (line 5)"},
      {"element in tree column", InGroup("<treeview><column>\n<node/></column></treeview>\n"),
       "This element is not allowed here! (line 5)"},
      {"radio without items", InGroup("<radio>\n</radio>\n"), "Need at least one <item> element! (line 5)"},
      {"two-line button", InGroup("<button>a\\nb</button>\n"), "Invalid characters used in element! (line 4)"},
      {"two-line item", InGroup("<choice><item>a\\tb</item>\n</choice>\n"),
       "Invalid characters used in element! (line 4)"},
      {"tab in single-line attribute", InGroup("<vgroup frametitle=\"a\\tb\"/>\n"),
       "Invalid characters used in element! (line 4)"},
      {"quote in font name", InGroup("<button fontname='x\"; color: red; font-family: \"y'/>\n"),
       "Invalid characters used in element! (line 4)"},
      {"line break in font name", InGroup("<button fontname=\"a\\nb\"/>\n"),
       "Invalid characters used in element! (line 4)"},
      {"brace in font name", InGroup("<button fontname=\"a}b\"/>\n"), "Invalid characters used in element! (line 4)"},
      {"unknown name", WindowWith("left=\"Nowhere\""), "Unknown value \"Nowhere\" for this tag!"},
      {"form without number", WindowWith("width=\"Screen\""), "Unknown value \"Screen\" for this tag!"},
      {"flag with blank", InGroup("<button fontstyle=\"Bold ;Italic\"/>\n"), "Unknown value \"Bold \" for this tag!"},
      {"unknown escape", InGroup("<button>a\\qb</button>\n"), "Unknown escape code! (line 4)"},
      {"escape at the end", InGroup("<button\n tooltip=\"a\\\"/>\n"), "Unknown escape code! (line 4)"},
      {"unknown notification", InGroup("<button notify=\"Pressed; Foo\"/>\n"),
       "Unknown notification \"Foo\" in line 4!"},
      {"own-only notification through super class", "<application>\n<dialog notify=\"Activate\">\n",
       "Unknown notification \"Activate\" in line 2!"},
      {"double notification", InGroup("<button notify=\"Pressed;pressed\"/>\n"),
       "Double notification on event type \"pressed\"!"},
      {"bad colour", InGroup("<vgroup color=\"red\"/>\n"), "Invalid color specification!"},
      {"colour without digits", InGroup("<vgroup color=\"#\"/>\n"), "Invalid color specification!"},
      {"item in menubar", "<application>\n<menubar>\n<item/>\n</menubar>\n</application>",
       "<menu> element expected in line 3!"},
      {"widget in menu", "<application>\n<menubar>\n<menu>\n<button/>\n</menu>\n</menubar>\n</application>",
       "<item> element expected in line 4!"},
      {"empty statusbar", InGroup("<statusbar>\n</statusbar>\n"), "<item> element expected in line 5!"},
      {"empty accelerator", "<application>\n<accelerator>\n</accelerator>\n</application>",
       "<item> element expected in line 3!"},
      {"widget in list column", InGroup("<listview><column>\n<button/>\n</column></listview>\n"),
       "<item> element expected in line 5!"},
      {"sub-submenu", "<application>\n<menubar>\n<menu>\n<menu>\n<menu>\n", "Submenus must not have own submenus!"},
      {"empty listview", InGroup("<listview>\n</listview>\n"), "Expected a <column> element! (line 5)"},
      {"item in listview", InGroup("<listview>\n<item/>\n</listview>\n"), "Expected a <column> element! (line 5)"},
      {"empty treeview", InGroup("<treeview>\n</treeview>\n"), "Expected a <column> element! (line 5)"},
      {"node before column", InGroup("<treeview>\n<node name=\"n\"/>\n</treeview>\n"),
       "Expected a <column> element! (line 5)"},
      {"unbalanced columns",
       InGroup("<listview>\n<column><item>a</item><item>b</item></column>\n<column><item>c</item>\n</column>\n"
               "</listview>\n"),
       "<item> elements per <column> must be balanced! (line 7)"},
      {"id used", InGroup("<button id=\"a\"/>\n<button id=\"A\"/>\n"), "ID \"A\" already used by this application!"},
      {"required attribute", InGroup("<image/>\n"), "Attribute \"Brush\" (line 4) is required for this class!"},
      {"label in toolbar", InGroup("<toolbar>\n<label/>\n</toolbar>\n"), "Expected a <button> element! (line 5)"},
      {"empty toolbar", InGroup("<toolbar>\n</toolbar>\n"), "Expected a <button> element! (line 5)"},
      {"widget in node", InGroup("<treeview><column/>\n<node name=\"n\">\n<button/>\n</node></treeview>\n"),
       "Expected a <node> or <leaf> element! (line 6)"},
      {"widget in treeview", InGroup("<treeview>\n<button/>\n</treeview>\n"),
       "Expected a <column>, <node> or <leaf> element! (line 5)"},
      {"column as dynamic root", "<column/>", "Type not supported by dynamic object creation!", KindDynamicRoot},
      {"application as dynamic root", "<application/>", "Type not supported by dynamic object creation!",
       KindDynamicRoot},
      {"unclosed group", "<application>\n<window>\n<vgroup>\n", "XML declarations are not balanced!"},
      {"column after node", InGroup("<treeview>\n<column/>\n<node name=\"n\"/>\n<column/>\n</treeview>\n"),
       "Column declarations must be made before <node> or <leaf> elements!"},
      {"leaf overflow", InGroup("<treeview>\n<column/>\n<leaf><item>a</item>\n<item>b</item>\n</leaf>\n</treeview>\n"),
       "<leaf> has more items than there are columns in your treeview! (line 8)"},
      {"missing constant", InGroup("<button i18n=\"#NOPE\"/>\n"), "Constant not found in XML! (line 4)"},
      {"string constant", InGroup("<button i18n=\"#TEXTCONST\"/>\n"), "Constant must be numerical! (line 4)"},
      {"string constant in text", InGroup("<button tooltip=\"x@i18n:#TEXTCONST\"/>\n"),
       "Constant must be numerical! (line 4)"},
      {"missing brush", InGroup("<image brush=\"99\"/>\n"), "Error obtaining graphics data from brush 99!"},
      {"missing icon", InGroup("<button icon=\"77\" icontype=\"icon\">b</button>\n"),
       "Error obtaining graphics data from icon 77!"},
  };
  // Every failed parse is freed and checked for leaks right away, so each error path must release
  // what it had built. The depth must stay inside the stack's bounds whatever the point of
  // failure.
  for (const ErrorCase &c : cases) {
    SCOPED_TRACE(c.name);
    int rc = Parse(c.xml, c.root ? c.root : KindRoot);
    ASSERT_NE(rc, 0);
    EXPECT_EQ(host.ErrorText(rc), c.message);
    EXPECT_GE(ElementDepth, 0);
    EXPECT_LT(ElementDepth, ELEMENT_STACK_FRAMES);
    FreeAll();
    EXPECT_EQ(host.Allocations().live, baseline) << LiveLabels();
  }
}

TEST_F(XmlLoad, SecondApplicationIsRefused) {
  std::string xml = ReadFixture("app_minimal.xml");
  // No FreeAll runs between the two parses, so the application from the first one is still there
  // when the second one starts.
  ASSERT_EQ(Parse(xml), 0);
  int rc = Parse(xml);
  EXPECT_EQ(host.ErrorText(rc), "There can only one <application> element! (line 2)");
}

TEST_F(XmlLoad, CallbacksAfterAnErrorAreIgnored) {
  // expat still reports the end of an empty element whose start failed.
  int rc = Parse("<application foo=\"1\"/>");
  EXPECT_EQ(host.ErrorText(rc), "Unknown attribute \"foo\" in line 1!");
  EXPECT_EQ(ElementDepth, 0);
  FreeAll();
  rc = Parse(InGroup("<button foo=\"1\"/>\n<button/>\n"));
  EXPECT_EQ(host.ErrorText(rc), "Unknown attribute \"foo\" in line 4!");
  // Once the start of the first button has failed, the later callbacks are ignored. Neither the
  // button nor any of the closing tags is pushed or popped.
  EXPECT_EQ(ElementDepth, 3);  // application, window, vgroup: nothing popped
}

TEST_F(XmlLoad, NestingLimit) {
  auto nested = [](int groups) {
    std::string xml = "<application><window>";
    for (int i = 0; i < groups; i++) xml += "<vgroup>";
    xml += "<button/>";
    for (int i = 0; i < groups; i++) xml += "</vgroup>";
    return xml + "</window></application>";
  };
  // application, window, 60 vgroups and the button make 63 frames, which is accepted. With 61
  // groups there are 64 frames, which is refused.
  EXPECT_EQ(Parse(nested(60)), 0);  // the button is the 63rd frame
  FreeAll();
  int rc = Parse(nested(61));
  EXPECT_EQ(host.ErrorText(rc), "Too many nesting levels!");
  FreeAll();
  // A scrollgroup takes two frames.
  std::string xml = "<application><window>";
  // 2 + 60 frames, plus the scrollgroup's two, make 64, one over the limit.
  for (int i = 0; i < 60; i++) xml += "<vgroup>";
  xml += "<scrollgroup>";
  rc = Parse(xml);
  EXPECT_EQ(host.ErrorText(rc), "Too many nesting levels!");
}

struct FoldCase {
  const char *element;  // button (one line) or textview
  const char *text;
  const char *expected;
};

TEST_F(XmlLoad, TextFolding) {
  const FoldCase cases[] = {
      {"button", "\n      Hello\n        big   world\n    ", "Hello big world "},
      {"button", "  a\tb", "a b"},
      {"button", "a &amp;\n  b", "a & b"},
      {"button", "", ""},
      {"textview", "Line one\\n\n     Line two", "Line one\nLine two"},
      {"textview", "Col\\t   x", "Col\tx"},
      {"textview", "Esc\\33[b\\\\", "Esc\x1b[b\\"},
  };
  for (const FoldCase &c : cases) {
    SCOPED_TRACE(c.text);
    std::string xml =
        InGroup(std::string("<") + c.element + " id=\"t\">" + c.text + "</" + c.element + ">\n");
    ZoadObject *t = ParseAndFind(xml, "t");
    ASSERT_NE(t, nullptr);
    // The text pair's tag depends on the class the element became.
    uint32_t tag = t->ClassIndex == ClassButton ? TAG_Button_Text : TAG_Textview_Text;
    EXPECT_EQ(PairText(t, tag), c.expected);
    FreeAll();
  }
}

TEST_F(XmlLoad, LongTextGrowsItsBuffer) {
  std::string words;
  // 500 repetitions of "word" followed by a newline and blanks fold into 2500 bytes of "word ".
  for (int i = 0; i < 500; i++) words += "word\n   ";
  ZoadObject *t = ParseAndFind(InGroup("<textview id=\"t\">" + words + "</textview>\n"), "t");
  std::string expected;
  for (int i = 0; i < 500; i++) expected += "word ";
  EXPECT_EQ(PairText(t, TAG_Textview_Text), expected);
}

struct ClassCase {
  std::string xml;
  int cls;
};

TEST_F(XmlLoad, ElementNamesToldApartByTheParent) {
  const std::string app = "<application>\n";
  // The same element name becomes a different class depending on its parent: a button inside a
  // toolbar, and an item under a column, a statusbar, an accelerator or a menu. menuitem is
  // accepted straight inside application or inside menu.
  const ClassCase cases[] = {
      {InGroup("<button id=\"x\"/>\n"), ClassButton},
      {InGroup("<toolbar><button id=\"x\"/></toolbar>\n"), ClassToolbarButton},
      {InGroup("<listview><column id=\"x\"><item>a</item></column></listview>\n"), ClassListviewColumn},
      {InGroup("<listview><column><item id=\"x\">a</item></column></listview>\n"), ClassListviewItem},
      {InGroup("<treeview><column id=\"x\"/></treeview>\n"), ClassTreeColumn},
      {InGroup("<statusbar><item id=\"x\">a</item></statusbar>\n"), ClassStatusbarItem},
      {app + "<accelerator><item id=\"x\">F1</item></accelerator></application>", ClassAcceleratorItem},
      {app + "<menubar><menu><item id=\"x\">a</item></menu></menubar></application>", ClassMenuitem},
      {app + "<menu><menuitem id=\"x\">a</menuitem></menu></application>", ClassMenuitem},
      {app + "<menuitem id=\"x\">a</menuitem></application>", ClassMenuitem},
  };
  for (const ClassCase &c : cases) {
    SCOPED_TRACE(c.xml);
    ZoadObject *x = ParseAndFind(c.xml, "x");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->ClassIndex, c.cls);
    FreeAll();
  }
}

TEST_F(XmlLoad, ScrollgroupGetsAnInnerVirtualGroup) {
  for (const char *horiz : {"true", "false"}) {
    SCOPED_TRACE(horiz);
    // Buttons a and b go inside the scrollgroup, and c follows it in the outer group.
    std::string xml = InGroup(std::string("<scrollgroup id=\"sg\" horiz=\"") + horiz +
                              "\">\n<button id=\"a\"/>\n<button id=\"b\"/>\n</scrollgroup>\n<button id=\"c\"/>\n");
    ZoadObject *sg = ParseAndFind(xml, "sg");
    ASSERT_NE(sg, nullptr);
    EXPECT_EQ(sg->ClassIndex, ClassScrollgroup);
    ZoadObject *inner = sg->FirstChild;
    ASSERT_NE(inner, nullptr);
    // The scrollgroup gets one virtgroup as its only child, and the virtgroup holds the elements
    // written inside the scrollgroup. Horiz is 1 only for "true".
    EXPECT_EQ(inner->ClassIndex, ClassVirtgroup);
    EXPECT_EQ(inner->Next, nullptr);
    EXPECT_EQ(GetTagValue(TAG_Virtgroup_Horiz, inner->CreationTags, -1), strcmp(horiz, "true") == 0);
    EXPECT_EQ(inner->FirstChild, FindObjectById("a"));
    EXPECT_EQ(inner->FirstChild->Next, FindObjectById("b"));
    EXPECT_EQ(sg->Next, FindObjectById("c"));  // the scrollgroup's end closed both frames
    FreeAll();
  }
}

// Item texts go into a null-terminated array. An i18n number found in the catalog replaces the
// text (5 gives "Zwei"), and a missing one (77) keeps it.
TEST_F(XmlLoad, ItemListsAndLeafPadding) {
  std::string xml = InGroup(
      "<choice id=\"ch\"><item>One</item><item i18n=\"5\">Two</item><item i18n=\"77\">Three</item></choice>\n"
      "<treeview><column/><column/><column/>\n"
      "<leaf id=\"l\"><item icon=\"7\">a</item><item>b</item></leaf>\n"
      "<leaf id=\"full\"><item>1</item><item icon=\"2\">2</item><item>3</item></leaf>\n"
      "</treeview>\n");
  ZoadObject *ch = ParseAndFind(xml, "ch");
  ASSERT_NE(ch, nullptr);
  char **items = (char **)GetTagValue(TAG_ChoiceEntries, ch->CreationTags, 0);
  ASSERT_NE(items, nullptr);
  EXPECT_STREQ(items[0], "One");
  EXPECT_STREQ(items[1], "Zwei");
  EXPECT_STREQ(items[2], "Three");
  EXPECT_EQ(items[3], nullptr);
  ZoadObject *leaf = FindObjectById("l");
  char **texts = (char **)GetTagValue(TAG_LeafTexts, leaf->CreationTags, 0);
  ASSERT_NE(texts, nullptr);
  EXPECT_STREQ(texts[0], "a");
  EXPECT_STREQ(texts[1], "b");
  // Leaf l has two items for three columns, so the missing third item is padded with an empty text
  // and icon -1. Items without an icon also get -1.
  EXPECT_STREQ(texts[2], "");
  EXPECT_EQ(texts[3], nullptr);
  EXPECT_EQ(leaf->ItemIcons[0], 7);
  EXPECT_EQ(leaf->ItemIcons[1], -1);
  EXPECT_EQ(leaf->ItemIcons[2], -1);
  ZoadObject *full = FindObjectById("full");
  EXPECT_EQ(full->ItemIcons[0], -1);
  EXPECT_EQ(full->ItemIcons[1], 2);
  EXPECT_EQ(full->ItemIcons[2], -1);
}

TEST_F(XmlLoad, ManyItemsStayInOrder) {
  std::string body = "<combobox id=\"c\">";
  // The 1000 items must come out in document order, followed by a null entry.
  for (int i = 0; i < 1000; i++) body += "<item>" + std::to_string(i) + "</item>";
  ZoadObject *c = ParseAndFind(InGroup(body + "</combobox>\n"), "c");
  char **items = (char **)GetTagValue(TAG_ComboboxItems, c->CreationTags, 0);
  ASSERT_NE(items, nullptr);
  for (int i = 0; i < 1000; i++) ASSERT_EQ(std::string(items[i]), std::to_string(i));
  EXPECT_EQ(items[1000], nullptr);
}

TEST_F(XmlLoad, MenusInMenusBecomeSubmenuItems) {
  std::string xml =
      "<application>\n<menubar id=\"mb\">\n<menu id=\"m\" title=\"File\" disabled=\"true\">\n"
      "<menu id=\"sub\" title=\"Recent\" disabled=\"true\">\n<item>x</item>\n</menu>\n</menu>\n</menubar>\n"
      "</application>\n";
  ZoadObject *sub = ParseAndFind(xml, "sub");
  ASSERT_NE(sub, nullptr);
  // A menu inside a menu is turned into a menuitem with HasSubmenu set and the menuitem attribute
  // table. Its title and disabled values are stored under the Menuitem tags, and no Menu tags are
  // left.
  EXPECT_EQ(sub->ClassIndex, ClassMenuitem);
  EXPECT_EQ(sub->HasSubmenu, 1);
  EXPECT_EQ(sub->AttributeTable, MenuitemAttributes);
  EXPECT_EQ(PairText(sub, TAG_Menuitem_Title), "Recent");
  EXPECT_EQ(Pair(sub, TAG_Menu_Title), nullptr);
  // disabled="true" is stored as 0 under the Menuitem tag.
  EXPECT_EQ(GetTagValue(TAG_Menuitem_Disabled, sub->CreationTags, -1), 0);  // inverted
  EXPECT_EQ(Pair(sub, TAG_Menu_Disabled), nullptr);
  ZoadObject *m = FindObjectById("m");
  EXPECT_EQ(m->ClassIndex, ClassMenu);
  EXPECT_EQ(m->HasSubmenu, 0);
  // The menubar is not part of a window and is kept on the detached list.
  ASSERT_NE(DetachedList, nullptr);
  EXPECT_EQ(DetachedList->Object, FindObjectById("mb"));
}

TEST_F(XmlLoad, SubmenuAliasInADynamicObject) {
  // A dynamic object whose root is a menu lands on the detached list. The "More" entry becomes a
  // submenu item whose children hold paste.
  ASSERT_EQ(Parse(ReadFixture("object_menu.xml"), KindDynamicRoot), 0);
  ASSERT_NE(DetachedList, nullptr);
  ZoadObject *ctx = DetachedList->Object;
  EXPECT_EQ(ctx, FindObjectById("ctx"));
  EXPECT_EQ(ctx->ClassIndex, ClassMenu);
  ZoadObject *cut = FindObjectById("cut");
  EXPECT_EQ(cut->ClassIndex, ClassMenuitem);
  EXPECT_EQ(PairText(cut, TAG_Menuitem_Title), "Cut");
  ZoadObject *more = cut->Next;
  ASSERT_NE(more, nullptr);
  EXPECT_EQ(more->ClassIndex, ClassMenuitem);
  EXPECT_EQ(more->HasSubmenu, 1);
  EXPECT_EQ(PairText(more, TAG_Menuitem_Title), "More");
  EXPECT_EQ(more->FirstChild, FindObjectById("paste"));
}

TEST_F(XmlLoad, Latin1Mode) {
  // With string mode 0, text is converted from UTF-8 to ISO-8859-1.
  HostStringMode = 0;
  ASSERT_EQ(Parse(ReadFixture("iso_latin1.xml")), 0);
  EXPECT_EQ(PairText(WindowList, TAG_Window_Title), "Caf\xe9");
  EXPECT_EQ(PairText(WindowList->FirstChild->FirstChild, TAG_Button_Text), "Gr\xf6\xdf" "e");
  FreeAll();
  // UTF-8 text beyond ISO-8859-1 becomes '?'.
  ZoadObject *b = ParseAndFind(InGroup("<button id=\"b\" tooltip=\"\xe2\x82\xac 5\">\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80</button>\n"), "b");
  EXPECT_EQ(PairText(b, TAG_Tooltip), "? 5");
  EXPECT_EQ(PairText(b, TAG_Button_Text), "\xe9t\xe9 ?");
}

struct Utf8Case {
  std::string in, out;
};

TEST(Utf8ToLatin1, DecodesAndReplaces) {
  const Utf8Case cases[] = {
      {"plain", "plain"},
      {"\xc3\xa9", "\xe9"},
      {"\xc2\xa9x", "\xa9x"},
      {"\xc4\x80", "?"},                  // U+0100
      {"\xe2\x82\xac!", "?!"},            // three bytes, one character
      {"\xf0\x9f\x98\x80z", "?z"},        // four bytes, one character
      {"a\xe2\x82" "b", "a?b"},           // truncated sequence keeps the next character
      {"\xc3", "?"},                      // lead byte at the end
      {"\xf0\x9f", "?"},
      {"\x80\xbf", "??"},                 // stray continuation bytes
      {"\xc0\xaf", "??"},                 // overlong
      {"\xed\xa0\x80", "???"},            // surrogate
      {"\xff", "?"},
  };
  for (const Utf8Case &c : cases) {
    // The input is not terminated, so the conversion must stop at the length it is given. The
    // output can never be longer than the input, so len + 1 bytes always hold it plus the
    // terminator.
    std::vector<char> src(c.in.begin(), c.in.end());  // no terminator to lean on
    std::vector<char> dst(src.size() + 1, 'X');
    // The return value is the number of bytes written, without the terminator. The 'X' filler
    // makes a missing terminator at dst[n] show up.
    size_t n = Utf8ToLatin1(src.data(), dst.data(), src.size());
    EXPECT_EQ(std::string(dst.data(), n), c.out) << c.in;
    EXPECT_EQ(dst[n], 0);
  }
}

struct ValueCase {
  std::string xml;  // holds an object with id "x"
  uint32_t tag;
  intptr_t value;
};

TEST_F(XmlLoad, NumberNameBooleanFormAndFlagValues) {
  auto button = [](const std::string &attrs) { return InGroup("<button id=\"x\" " + attrs + "/>\n"); };
  const ValueCase cases[] = {
      {WindowWith("open=\"yes\""), TAG_Window_Open, 1},
      {WindowWith("open=\"Off\""), TAG_Window_Open, 0},
      {WindowWith("open=\"2\""), TAG_Window_Open, 2},
      {WindowWith(""), TAG_Window_Open, 1},
      {WindowWith("top=\"Delta:10\""), TAG_Window_Top, -13},
      {WindowWith("top=\"moused\""), TAG_Window_Top, -2},
      {WindowWith("left=\"Centered\""), TAG_Window_Left, -1},
      {WindowWith("left=\"-5\""), TAG_Window_Left, -5},
      {WindowWith("width=\"Screen:3\""), TAG_Window_Width, -203},
      {WindowWith("width=\"screen:3\""), TAG_Window_Width, -203},
      {WindowWith("width=\"Default\""), TAG_Window_Width, -1001},
      {WindowWith("height=\"400\""), TAG_Window_Height, 400},
      {WindowWith("orientation=\"landscape\""), TAG_Orientation, 2},
      {button("hide=\"true\""), TAG_Hide, 0},
      {button("hide=\"no\""), TAG_Hide, 1},
      {button("disabled=\"ON\""), TAG_Disabled, 1},
      {button("fontstyle=\"Bold;Italic\""), TAG_FontStyle, 3},
      {button("fontstyle=\"Bold; Italic\""), TAG_FontStyle, 3},
      {button("fontstyle=\"underlined;0;fixed;\""), TAG_FontStyle, 12},
      {button("fontstyle=\"\""), TAG_FontStyle, 0},
      {button("fontsize=\"Big\""), TAG_FontSize, -6},
      {button("fontsize=\"12\""), TAG_FontSize, 12},
      {button("weight=\"50px\""), TAG_Weight, 50},
      {button("iconpos=\"right\""), TAG_IconPos, 1},
      {button("i18n=\"#NUMCONST\""), TAG_Button_Text, 0},  // checked below
  };
  for (const ValueCase &c : cases) {
    SCOPED_TRACE(c.xml);
    ZoadObject *x = ParseAndFind(c.xml, "x");
    ASSERT_NE(x, nullptr);
    // #NUMCONST is used as catalog number 42, whose catalog text "Answer" becomes the button's
    // text.
    if (c.tag == TAG_Button_Text) {
      EXPECT_EQ(x->CatalogId, 42);
      EXPECT_EQ(PairText(x, c.tag), "Answer");
    } else {
      TagPair *p = Pair(x, c.tag);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->Data, c.value);
    }
    FreeAll();
  }
}

TEST_F(XmlLoad, DialogHasNoDefaultOpen) {
  ZoadObject *d = ParseAndFind("<application>\n<dialog id=\"d\" title=\"T\">\n<vgroup/>\n</dialog>\n</application>", "d");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->ClassIndex, ClassDialog);
  // A dialog takes window attributes through its super class, but gets no Open pair unless one is
  // written.
  EXPECT_EQ(Pair(d, TAG_Window_Open), nullptr);
  EXPECT_EQ(PairText(d, TAG_Window_Title), "T");  // Window's row through the super class
}

TEST_F(XmlLoad, Colours) {
  ZoadObject *g = ParseAndFind(InGroup("<vgroup id=\"g\" color=\"#FF8000\"/>\n<popcolor id=\"p\" rgb=\"#102030\"/>\n"), "g");
  // The colour is not stored as a Group_Color pair. It is turned into Background text in which
  // each channel byte is repeated four times: FF gives ffffffff and 80 gives 80808080.
  EXPECT_EQ(PairText(g, TAG_Background), "2:ffffffff,80808080,00000000");
  EXPECT_EQ(Pair(g, TAG_Group_Color), nullptr);
  ZoadObject *p = FindObjectById("p");
  const uint32_t *rgb = (const uint32_t *)GetTagValue(TAG_RGB, p->CreationTags, 0);
  ASSERT_NE(rgb, nullptr);
  // rgb points to three 32-bit channels, each holding its byte four times: 0x10 gives 0x10101010.
  EXPECT_EQ(rgb[0], 0x10101010u);
  EXPECT_EQ(rgb[1], 0x20202020u);
  EXPECT_EQ(rgb[2], 0x30303030u);
}

struct StringCase {
  const char *attr;  // tooltip value
  const char *expected;
};

TEST_F(XmlLoad, StringsCatalogAndEscapes) {
  const StringCase cases[] = {
      {"Save@i18n:12", "Sichern"},
      {"Save@i18n:99", "Save"},
      {"Tab\\there@i18n:99", "Tab\there"},
      {"x@i18n:#NUMCONST", "Answer"},
      {"a\\\\b", "a\\b"},
      {"Not\\33bold", "Not\x1b" "bold"},
      {":::apptitle:::", "Script Title"},
  };
  // The title is set once before the loop, since only the last case uses it.
  host.SetAppInfo("Script Title", "1.0", "", "", "");
  for (const StringCase &c : cases) {
    SCOPED_TRACE(c.attr);
    ZoadObject *b = ParseAndFind(InGroup(std::string("<button id=\"b\" tooltip=\"") + c.attr + "\"/>\n"), "b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(PairText(b, TAG_Tooltip), c.expected);
    FreeAll();
  }
}

TEST_F(XmlLoad, ApplicationTitle) {
  host.SetAppInfo("Script Title", "1.0", "", "", "");
  ZoadObject *w = ParseAndFind(WindowWith(""), "x");
  // A window without a title gets the host's application title. When that title is empty,
  // "Velkara" is used instead.
  EXPECT_EQ(PairText(w, TAG_Window_Title), "Script Title");
  FreeAll();
  host.SetAppInfo("", "1.0", "", "", "");
  w = ParseAndFind(WindowWith(""), "x");
  EXPECT_EQ(PairText(w, TAG_Window_Title), "Velkara");
  FreeAll();
  // The host's title is plain text: backslashes stay as they are, and an
  // unknown escape is no error.
  host.SetAppInfo("C:\\new \\q", "1.0", "", "", "");
  w = ParseAndFind(WindowWith(""), "x");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(PairText(w, TAG_Window_Title), "C:\\new \\q");
}

TEST_F(XmlLoad, NotificationsTheLoaderAdds) {
  std::string xml = InGroup(
      "<button id=\"plain\"/>\n<button id=\"toggle\" toggle=\"true\"/>\n<button contextmenu=\"m\"/>\n"
      "<toolbar><button id=\"tp\"/><button id=\"tt\" type=\"toggle\"/></toolbar>\n"
      "<textentry id=\"te\" notify=\"Text;Acknowledge\"/>\n");
  ZoadObject *plain = ParseAndFind(xml, "plain");
  ASSERT_NE(plain, nullptr);
  // A button with an id gets a Pressed notification without asking for it, and a toggle button
  // gets Selected. A contextmenu attribute adds the internal context menu notification.
  EXPECT_TRUE(Watches(plain, TAG_Button_Pressed));
  EXPECT_FALSE(Watches(plain, TAG_Button_Selected));
  EXPECT_TRUE(Watches(FindObjectById("toggle"), TAG_Button_Selected));
  ZoadObject *anon = FindObjectById("toggle")->Next;
  EXPECT_TRUE(Watches(anon, TAG_InternalContextMenu));
  // The anonymous button has only its context menu notification, because Pressed is only added for
  // buttons with an id.
  EXPECT_EQ(anon->Notifications->Next, nullptr);  // no id: no Pressed
  EXPECT_TRUE(Watches(FindObjectById("tp"), TAG_ToolbarButton_Pressed));
  EXPECT_TRUE(Watches(FindObjectById("tt"), TAG_ToolbarButton_SelectedNotify));
  ZoadObject *te = FindObjectById("te");
  // Notifications listed in notify are added under the tags of those events.
  EXPECT_TRUE(Watches(te, TAG_Textentry_Text));
  EXPECT_TRUE(Watches(te, TAG_Acknowledge));
}

TEST_F(XmlLoad, UseIconsSetsTheImageDefault) {
  // The application's useicons attribute sets the global default in both directions.
  ASSERT_EQ(Parse("<application useicons=\"false\"><window><vgroup/></window></application>"), 0);
  EXPECT_EQ(UseIconsDefault, 0);
  FreeAll();
  ASSERT_EQ(Parse("<application useicons=\"true\"><window><vgroup/></window></application>"), 0);
  EXPECT_EQ(UseIconsDefault, 1);
}

TEST_F(XmlLoad, FullFixture) {
  host.SetAppInfo("Full", "1.0", "", "", "");
  int rc = Parse(ReadFixture("app_full.xml"));
  ASSERT_EQ(rc, 0) << host.ErrorText(rc);
  ZoadObject *main = FindObjectById("main");
  EXPECT_EQ(PairText(main, TAG_Window_Title), "Full");
  EXPECT_EQ(GetTagValue(TAG_Window_Width, main->CreationTags, 0), -250);
  EXPECT_EQ(PairText(FindObjectById("cb"), TAG_CheckboxLabel), "Remember me");
  EXPECT_EQ(PairText(main->FirstChild, TAG_FrameTitle), "Haupt");
  EXPECT_EQ(GetTagValue(TAG_Mod, FindObjectById("k1")->CreationTags, 0), 9);
  EXPECT_EQ(FindObjectById("tb")->FirstChild->ClassIndex, ClassToolbarButton);
  EXPECT_EQ(CountColumns(FindObjectById("lv")), 2);
  EXPECT_EQ(CountColumns(FindObjectById("tv")), 2);
  EXPECT_EQ(Pair(FindObjectById("dlg"), TAG_Window_Open), nullptr);
  int detached = 0;
  for (DetachedNode *n = DetachedList; n; n = n->Next) detached++;
  // Both elements sit outside any window and are therefore kept on the detached list.
  EXPECT_EQ(detached, 2);  // the menu bar and the accelerator
}

TEST_F(XmlLoad, EveryAllocationFailureIsReportedAndLeavesNothing) {
  std::string xml = ReadFixture("app_full.xml");
  // Run n fails the n-th host allocation of the parse. Each failing run must report out-of-memory
  // and leave no allocation behind. Once the parse makes fewer than n allocations, no failure was
  // injected, so it must succeed, and the loop ends.
  for (long n = 1;; n++) {
    SCOPED_TRACE(n);
    long before = host.Allocations().made;
    host.FailAllocation(n, false);
    int rc = Parse(xml);
    // Injection is turned off before FreeAll, so freeing always runs with working allocation.
    host.FailAllocation(0, false);
    long made = host.Allocations().made - before;
    FreeAll();
    ASSERT_EQ(host.Allocations().live, baseline) << LiveLabels();
    if (made < n) {
      EXPECT_EQ(rc, 0);
      break;
    }
    EXPECT_EQ(rc, HOSTERR_NOMEM);
  }
}

struct EscapeCase {
  const char *in;
  const char *out;  // NULL: fails with the unknown escape code message
};

TEST_F(XmlLoad, ListModeEscapes) {
  const EscapeCase cases[] = {
      {"plain \\ text", "plain \\ text"},
      {"\x1b" "b bold", "\x1b" "b bold"},
      {"\x1b" "A[12", nullptr},
      {"x\x1b" "A[", nullptr},
      {"\x1b" "A[]", nullptr},
      {"\x1b" "A[1x]", nullptr},
      {"\x1b" "A", "\x1b" "A"},
  };
  for (const EscapeCase &c : cases) {
    SCOPED_TRACE(c.in);
    // The string is a host copy because ParseEscapeCodes works on it in place. Whatever pointer s
    // holds afterwards is freed.
    char *s = HostStrDup(c.in, "test");
    char *before = s;
    int rc = ParseEscapeCodes(&s, 1, 0, 0, 1);
    if (c.out) {
      EXPECT_EQ(rc, 0);
      // A string that passes is left in the same buffer.
      EXPECT_EQ(s, before);
      EXPECT_STREQ(s, c.out);
    } else {
      // Outside a parse, the message reports line -1.
      EXPECT_EQ(host.ErrorText(rc), "Unknown escape code! (line -1)");
    }
    HostFree(s);
  }
}

}  // namespace

// ---- growth of the loader's work with its input

// While it lives, counts the host's case-insensitive comparisons and the
// bytes the plug-in asks the host for.
class WorkCounter {
 public:
  // Swaps the host's case-insensitive comparison and its allocator for counting wrappers, and
  // resets both counters. The real functions are kept in statics for the wrappers to call, so only
  // one counter can be alive at a time.
  WorkCounter() {
    Compares = 0;
    Bytes = 0;
    savedCompare = HostApi->String->StrCaseCmp;
    savedAlloc = HostApi->System->Alloc;
    realCompare = savedCompare;
    realAlloc = savedAlloc;
    HostApi->String->StrCaseCmp = Compare;
    HostApi->System->Alloc = Alloc;
  }
  // The saved functions are put back when the counter goes out of scope, so later code runs with
  // the host's own functions again.
  ~WorkCounter() {
    HostApi->String->StrCaseCmp = savedCompare;
    HostApi->System->Alloc = savedAlloc;
  }
  static inline long Compares = 0, Bytes = 0;

 private:
  static int Compare(const char *a, const char *b) {
    Compares++;
    return realCompare(a, b);
  }
  static void *Alloc(size_t size, const char *label, int clear) {
    Bytes += (long)size;
    return realAlloc(size, label, clear);
  }
  static inline int (*realCompare)(const char *, const char *) = nullptr;
  static inline void *(*realAlloc)(size_t, const char *, int) = nullptr;
  int (*savedCompare)(const char *, const char *);
  void *(*savedAlloc)(size_t, const char *, int);
};

// n buttons with the ids b0 .. b(n-1), each on a line of its own.
std::string IdButtons(int n) {
  std::string body;
  for (int i = 0; i < n; i++) body += "<button id=\"b" + std::to_string(i) + "\">x</button>\n";
  return body;
}

// The counter's scope ends before the lookups and the FreeAll, so only the parse's comparisons are
// counted.
TEST_F(XmlLoad, IdCheckWorkGrowsWithTheNumberOfIds) {
  long compares[2];
  const int sizes[2] = {500, 2000};
  for (int k = 0; k < 2; k++) {
    {
      WorkCounter counter;
      ASSERT_EQ(Parse(InGroup(IdButtons(sizes[k]))), 0);
      compares[k] = WorkCounter::Compares;
    }
    EXPECT_NE(FindObjectById("b0"), nullptr);
    // Looking up "B1999" for "b1999" shows that ids are compared without regard to case.
    EXPECT_NE(FindObjectById(("B" + std::to_string(sizes[k] - 1)).c_str()), nullptr);
    FreeAll();
  }
  // Four times the ids: about four times the comparisons (a walk over every
  // earlier id per id would make it sixteen).
  EXPECT_LT(compares[1], 8 * compares[0]) << compares[0] << " " << compares[1];
}

struct DuplicateCase {
  const char *name;
  std::string before;  // parsed first as an application, "" for none
  std::string xml;     // parsed as a dynamic object when before is given
  const char *message;
};

TEST_F(XmlLoad, DuplicateIdsInLargeDefinitions) {
  const std::string app = "<application>\n<window id=\"w\">\n<vgroup>\n";
  const std::string end = "</vgroup>\n</window>\n</application>\n";
  // Duplicates are found without regard to case, and the first repeated id is the one reported:
  // b17 comes before X. The window's id "w" clashes with "W". A dynamic object is checked both
  // against the application parsed before it and against its own ids.
  const DuplicateCase cases[] = {
      {"same case, early id again", "", InGroup(IdButtons(40) + "<button id=\"b3\"/>\n"),
       "ID \"b3\" already used by this application!"},
      {"other case", "", InGroup(IdButtons(40) + "<button id=\"B39\"/>\n"),
       "ID \"B39\" already used by this application!"},
      {"first duplicate of two", "",
       InGroup(IdButtons(20) + "<button id=\"x\"/>\n<button id=\"b17\"/>\n<button id=\"X\"/>\n"),
       "ID \"b17\" already used by this application!"},
      {"the window's id", "", app + IdButtons(30) + "<button id=\"W\"/>\n" + end,
       "ID \"W\" already used by this application!"},
      {"duplicate before the index is built", "", InGroup("<button id=\"a\"/><button id=\"a\"/>"),
       "ID \"a\" already used by this application!"},
      {"dynamic object naming an application id", InGroup(IdButtons(30)),
       "<vgroup id=\"n\">" + IdButtons(0) + "<button id=\"n1\"/><button id=\"n2\"/><button id=\"n3\"/>"
       "<button id=\"n4\"/><button id=\"n5\"/><button id=\"n6\"/><button id=\"n7\"/><button id=\"n8\"/>"
       "<button id=\"n9\"/><button id=\"B12\"/></vgroup>",
       "ID \"B12\" already used by this application!"},
      {"dynamic object repeating its own id", InGroup(IdButtons(30)),
       "<vgroup id=\"n\"><button id=\"n1\"/><button id=\"n2\"/><button id=\"n3\"/><button id=\"n4\"/>"
       "<button id=\"n5\"/><button id=\"n6\"/><button id=\"n7\"/><button id=\"n8\"/><button id=\"n9\"/>"
       "<button id=\"N2\"/></vgroup>",
       "ID \"N2\" already used by this application!"},
  };
  for (const DuplicateCase &c : cases) {
    SCOPED_TRACE(c.name);
    // The application is parsed first and stays in place, so the dynamic object is checked against
    // its ids. FreeAll releases both afterwards.
    if (!c.before.empty()) ASSERT_EQ(Parse(c.before), 0);
    int rc = Parse(c.xml, c.before.empty() ? KindRoot : KindDynamicRoot);
    ASSERT_NE(rc, 0);
    EXPECT_EQ(host.ErrorText(rc), c.message);
    FreeAll();
    EXPECT_EQ(host.Allocations().live, baseline) << LiveLabels();
  }
}

TEST_F(XmlLoad, TextInManyPiecesCostsLinearWork) {
  long bytes[2];
  const int sizes[2] = {2000, 8000};
  for (int k = 0; k < 2; k++) {
    std::string refs;
    // Each &#65; yields one 'A', so the text is 2000 or 8000 bytes long and arrives in that many
    // pieces.
    for (int i = 0; i < sizes[k]; i++) refs += "&#65;";
    ZoadObject *t;
    {
      WorkCounter counter;
      t = ParseAndFind(InGroup("<textview id=\"t\">" + refs + "</textview>\n"), "t");
      bytes[k] = WorkCounter::Bytes;
    }
    EXPECT_EQ(PairText(t, TAG_Textview_Text), std::string(sizes[k], 'A'));
    FreeAll();
  }
  // Each character reference arrives as a piece of its own; four times the
  // pieces must cost about four times the memory (regrowing by a fixed step
  // copies the text so far again and again: sixteen times).
  EXPECT_LT(bytes[1], 8 * bytes[0]) << bytes[0] << " " << bytes[1];
}
