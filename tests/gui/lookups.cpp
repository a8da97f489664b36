// Finding a record by id or by widget in a large application: the answer is
// the walk's in every case (ids that differ only in case, detached objects,
// dialogs, a window and the group that shares its widget, toolbar buttons),
// and a lookup looks at a few records, not at every one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scripttest.h"
#include "velkara/object.h"
#include "velkara/purefuncs.h"
#include "velkara/tables.h"

namespace {

class Lookups : public ScriptTest {};

std::string Labels(int n) {
  std::string xml;
  for (int i = 0; i < n; i++) xml += "<label id='l" + std::to_string(i) + "'>L</label>";
  return xml;
}

void Collect(ZoadObject *first, std::vector<ZoadObject *> *out) {
  for (ZoadObject *o = first; o; o = o->Next) {
    out->push_back(o);
    Collect(o->FirstChild, out);
  }
}

std::vector<ZoadObject *> EveryRecord() {
  std::vector<ZoadObject *> all;
  if (ApplicationObject) all.push_back(ApplicationObject);
  Collect(WindowList, &all);
  for (DetachedNode *n = DetachedList; n; n = n->Next)
    if (n->Object) {
      all.push_back(n->Object);
      Collect(n->Object->FirstChild, &all);
    }
  return all;
}

// Every id and widget of the application, some of each in other cases, and
// names and widgets that are nobody's: the tables answer what the walk does.
void ExpectLookupsAsTheWalk() {
  std::vector<std::string> ids = {"nobody", "", "L1X"};
  std::vector<void *> widgets = {(void *)&ids};
  for (ZoadObject *o : EveryRecord()) {
    if (o->Id) {
      std::string id = (const char *)o->Id;
      ids.push_back(id);
      for (char &c : id) c = (char)toupper((unsigned char)c);
      ids.push_back(id);
    }
    if (o->BackendObject) widgets.push_back(o->BackendObject);
    if (o->InnerSizer) widgets.push_back(o->InnerSizer);
  }
  for (const std::string &id : ids)
    ASSERT_EQ(FindObjectById(id.c_str()), LinearFindById(id.c_str())) << id;
  for (void *w : widgets) ASSERT_EQ(FindObjectByWidget(w), LinearFindByWidget(w)) << w;
}

TEST_F(Lookups, ALookupLooksAtAFewRecordsInALargeApplication) {
  Create("<application id='app'><window id='w'><vgroup><slider id='s' min='0' max='9'/>" + Labels(2000) +
         "</vgroup></window></application>");
  ZoadObject *slider = FindObjectById("s");
  ASSERT_NE(slider, nullptr);
  for (const char *id : {"s", "S", "l1999", "w", "nobody"}) {
    unsigned long before = ObjectLookupVisits;
    FindObjectById(id);
    EXPECT_LE(ObjectLookupVisits - before, 4u) << id;
  }
  unsigned long before = ObjectLookupVisits;
  EXPECT_EQ(FindObjectByWidget(slider->BackendObject), slider);
  EXPECT_LE(ObjectLookupVisits - before, 4u);
  // A command and a change of the tree: the tables follow.
  before = ObjectLookupVisits;
  Run("assert(zoad.Get('s', 'Level') == 0); zoad.Set('s', 'Level', 3)");
  EXPECT_LE(ObjectLookupVisits - before, 16u);
  Run("zoad.CreateObject([[<button id='late'>B</button>]], 'w')");
  EXPECT_NE(FindObjectById("LATE"), nullptr);
  Run("zoad.FreeObject('late')");
  EXPECT_EQ(FindObjectById("late"), nullptr);
}

TEST_F(Lookups, TheTablesAnswerWhatTheWalkAnswers) {
  // A window and its toolbar (buttons own no widget), a dialog, detached
  // objects, one of them attached, one removed from its group, ids that
  // differ only in case.
  Create("<application id='app'><window id='w'><vgroup id='g'>"
         "<toolbar id='tb'><button id='tb1'>A</button><button id='tb2'>B</button></toolbar>"
         "<hgroup id='h'><button id='b1'>1</button><button id='B2'>2</button></hgroup>" +
         Labels(60) + "</vgroup></window></application>");
  ExpectLookupsAsTheWalk();
  Run("zoad.CreateDialog([[<dialog id='dlg' title='D'><vgroup><button id='db'>OK</button></vgroup></dialog>]])");
  ExpectLookupsAsTheWalk();
  Run("zoad.CreateObject([[<button id='free1'>F</button>]], 'w')");
  Run("zoad.CreateObject([[<button id='free2'>G</button>]], 'w')");
  Run("zoad.DoMethod('h', 'Append', 'free1')");
  ExpectLookupsAsTheWalk();
  Run("zoad.DoMethod('h', 'Remove', 'b1')");
  ExpectLookupsAsTheWalk();
  Run("zoad.FreeObject('b1'); zoad.FreeDialog('dlg')");
  ExpectLookupsAsTheWalk();
}


// Counts the host's case-insensitive compares while it lives.
class CompareCounter {
 public:
  CompareCounter() : saved(HostApi->String->StrCaseCmp) {
    Count = 0;
    Real = saved;
    HostApi->String->StrCaseCmp = Compare;
  }
  ~CompareCounter() { HostApi->String->StrCaseCmp = saved; }
  static inline long Count = 0;

 private:
  static int Compare(const char *a, const char *b) {
    Count++;
    return Real(a, b);
  }
  static inline int (*Real)(const char *, const char *) = nullptr;
  int (*saved)(const char *, const char *);
};

// Set and Get compare the attribute name with the host once, with the row
// (or pseudo attribute) that it names, however many rows come before it;
// names in other cases and the pseudo attributes still answer as before.
TEST_F(Lookups, SetAndGetCompareTheNameOnlyWithTheRowItNames) {
  Create("<application><window id='w'><vgroup><slider id='s' min='0' max='9'/></vgroup></window></application>");
  Run("zoad.Set('s', 'userdata', 'u', 'notifydata', 'n')");
  struct Case {
    const char *Code;
    long Commands, NameCompares;
  };
  const Case cases[] = {
      {"assert(zoad.Get('s', 'Level') == 0)", 1, 1},
      {"assert(zoad.Get('s', 'lEVEL') == 0)", 1, 1},
      {"assert(zoad.Get('s', 'Max') == 9)", 1, 1},
      {"assert(zoad.Get('s', 'UserData') == 'u')", 1, 1},
      {"assert(zoad.Get('s', 'NOTIFYDATA') == 'n')", 1, 1},
      {"assert(type(zoad.Get('s', 'class')) == 'string')", 1, 1},
      {"zoad.Set('s', 'Level', 4) assert(zoad.Get('s', 'level') == 4)", 2, 2},
      {"assert(not pcall(zoad.Get, 's', 'Nothing'))", 1, 0},
  };
  CompareCounter counter;
  for (const Case &c : cases) {
    CompareCounter::Count = 0;
    FindObjectById("s");
    long lookup = CompareCounter::Count;
    CompareCounter::Count = 0;
    Run(c.Code);
    EXPECT_LE(CompareCounter::Count, lookup * c.Commands + c.NameCompares) << c.Code;
  }
}

}  // namespace

namespace {

// A script that asks for the same attribute of the same object again and
// again has the id and the name compared with the host once, not on every
// call; a kept answer is one object kind's and one command's, an id's holds
// until the tree changes, and both are known by their bytes, not by where
// the script's string lives.
TEST_F(Lookups, ANameAskedAgainIsNotComparedAgain) {
  Create("<application><window id='w'><vgroup><slider id='s' min='0' max='9'/>"
         "<progressbar id='p' max='50'/>" + Labels(60) + "</vgroup></window></application>");
  Run("zoad.Set('s', 'Level', 3, 'userdata', 'u') zoad.Set('p', 'Level', 40)");
  struct Case {
    const char *Code;  // each runs its command 50 times
    long Commands;
  };
  const Case cases[] = {
      {"for i = 1, 50 do assert(zoad.Get('s', 'Level') == 3) end", 50},
      {"for i = 1, 50 do assert(zoad.Get('s', 'UserData') == 'u') end", 50},
      {"for i = 1, 50 do zoad.Set('s', 'Level', 9 - i % 2) end", 50},
      {"for i = 1, 50 do assert(zoad.Get('p', 'Level') == 40) end", 50},
  };
  CompareCounter counter;
  CompareCounter::Count = 0;
  FindObjectById("s");
  long lookup = CompareCounter::Count;
  // A build that checks every indexed lookup against a walk compares in the
  // walk on every call.
  long checkWalk = 0;
#ifdef VELKARA_CHECK_LOOKUPS
  for (const char *id : {"s", "p"}) {
    CompareCounter::Count = 0;
    LinearFindById(id);
    checkWalk = std::max(checkWalk, CompareCounter::Count);
  }
#endif
  for (const Case &c : cases) {
    CompareCounter::Count = 0;
    Run(c.Code);
    EXPECT_LE(CompareCounter::Count, lookup + 1 + checkWalk * c.Commands) << c.Code;
  }
  // The same name for another kind of object, in another case, made at run
  // time, and names too long to keep, all answer as before.
  Run("assert(zoad.Get('p', 'Level') == 40) assert(zoad.Get('s', 'Level') == 9)");
  Run("assert(zoad.Get('s', 'LEVEL') == 9) assert(zoad.Get('s', string.lower('LEV') .. 'el') == 9)");
  Run("assert(zoad.Get('p', 'level') == 40) assert(zoad.Get('s', 'max') == 9)");
  Run("local ok, e = pcall(zoad.Get, 's', 'LevelLevelLevelLevelLevel') assert(not ok)");
  Run("local ok, e = pcall(zoad.Get, 's', 'Levels') assert(not ok)");
  // An id asked for before and after its object goes, comes again as another
  // kind of object, or differs in case.
  Run("local id = 'late' "
      "zoad.CreateObject([[<slider id='late' max='9'/>]], 'w') zoad.Set(id, 'Level', 5) "
      "assert(zoad.Get(id, 'Level') == 5) zoad.FreeObject(id) "
      "assert(not pcall(zoad.Get, id, 'Level')) "
      "zoad.CreateObject([[<progressbar id='LATE' max='50'/>]], 'w') zoad.Set('LATE', 'Level', 30) "
      "assert(zoad.Get(id, 'Level') == 30) assert(zoad.Get(id, 'class') == zoad.Get('p', 'class')) "
      "zoad.FreeObject('Late') assert(zoad.HaveObject(id) == 0)");
  ExpectLookupsAsTheWalk();
}

// A script that changes its window while it reads it: after each kind of
// change, a Get asks the host to compare no more ids than one without a
// change, whether it names an object asked for before (a kept answer) or
// one asked for the first time (the id table). Tables built again after a
// change would compare ids all over the tree.
TEST_F(Lookups, AGetAfterAChangeComparesAsManyIdsAsOneWithout) {
  Create("<application><window id='w'><vgroup id='g'><slider id='s' min='0' max='9'/>" + Labels(2000) +
         "</vgroup></window></application>");
  const char *changes[] = {
      "zoad.CreateObject([[<item id='t'>x</item>]]) zoad.FreeObject('t')",
      "zoad.CreateObject([[<item id='t'>x</item>]])",
      "zoad.FreeObject('t')",
      "zoad.CreateObject([[<label id='t'>x</label>]], 'w') zoad.DoMethod('g', 'Append', 't')",
      "zoad.DoMethod('g', 'Remove', 't') zoad.FreeObject('t')",
      "zoad.DoMethod('g', 'Remove', 'l7')",
      "zoad.DoMethod('g', 'Append', 'l7')",
      "zoad.CreateDialog([[<dialog id='d'><vgroup><button id='db'>OK</button></vgroup></dialog>]])",
      "zoad.FreeDialog('d')",
  };
  CompareCounter counter;
  // A build that checks every lookup against a walk compares in the walk
  // too.
  auto walkCompares = [](const char *id) {
    long checkWalk = 0;
#ifdef VELKARA_CHECK_LOOKUPS
    long saved = CompareCounter::Count;
    CompareCounter::Count = 0;
    LinearFindById(id);
    checkWalk = CompareCounter::Count;
    CompareCounter::Count = saved;
#endif
    (void)id;
    return checkWalk;
  };
  Run("assert(zoad.Get('s', 'Level') == 0)");
  CompareCounter::Count = 0;
  Run("assert(zoad.Get('s', 'Level') == 0)");
  long alone = CompareCounter::Count;
  // The same for an id asked for the first time, without a change.
  CompareCounter::Count = 0;
  Run("assert(zoad.Get('l99', 'Disabled') == 0)");
  long freshAlone = CompareCounter::Count;
  int fresh = 100;
  for (const char *change : changes) {
    SCOPED_TRACE(change);
    Run(change);
    CompareCounter::Count = 0;
    Run("assert(zoad.Get('s', 'Level') == 0)");
    // A kept answer, or (when a lookup of the change took its slot) one
    // compare in the id table.
    EXPECT_LE(CompareCounter::Count, alone + 1 + walkCompares("s"));
    // An id that no lookup has asked for yet: the id table answers.
    std::string id = "l" + std::to_string(fresh++);
    CompareCounter::Count = 0;
    Run("assert(zoad.Get('" + id + "', 'Disabled') == 0)");
    EXPECT_LE(CompareCounter::Count, freshAlone + walkCompares(id.c_str()));
  }
  ExpectLookupsAsTheWalk();
}

// A small application is walked: the walk asks the host to compare only the
// records whose id can be the one asked for (the same first letter), and
// finds in every case what it found before.
TEST_F(Lookups, ASmallApplicationsWalkComparesOnlyIdsThatCanMatch) {
  Create("<application id='app'><window id='w'><vgroup><slider id='s' min='0' max='9'/>" + Labels(8) +
         "<button id='end'>B</button><label id='\xc3\xa9t\xc3\xa9'>E</label></vgroup></window></application>");
  struct Case {
    const char *Id;
    bool Exists;
    long Compares;  // at most
  };
  const Case cases[] = {{"end", true, 1}, {"END", true, 1},    {"s", true, 1},
                        {"l7", true, 8},  {"nobody", false, 0}, {"\xc3\xa9t\xc3\xa9", true, 1}};
  // A build that checks every lookup against a walk walks twice.
#ifdef VELKARA_CHECK_LOOKUPS
  const long walks = 2;
#else
  const long walks = 1;
#endif
  CompareCounter counter;
  for (const Case &c : cases) {
    CompareCounter::Count = 0;
    EXPECT_EQ(FindObjectById(c.Id) != nullptr, c.Exists) << c.Id;
    EXPECT_LE(CompareCounter::Count, walks * c.Compares) << c.Id;
  }
  CompareCounter::Count = 0;
  Run("assert(zoad.Get('end', 'Disabled') == 0)");
  EXPECT_LE(CompareCounter::Count, walks + 1);
  ExpectLookupsAsTheWalk();
}

}  // namespace
