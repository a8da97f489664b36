// Tag lists: the walker, lookups and the bounded copy.
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include "velkara/tags.h"

namespace {

// Walks a list with NextTag the way the loader's users do and collects the tag of every data pair
// it is handed, in order. The cap of 1000 turns a walk that loops forever into a failed check
// instead of a hung test.
std::vector<uintptr_t> Walk(TagPair *list) {
  std::vector<uintptr_t> seen;
  TagPair *cursor = list;
  while (TagPair *p = NextTag(&cursor)) {
    seen.push_back(p->Tag);
    if (seen.size() > 1000) break;  // a walk that never ends fails below
  }
  // NextTag sets the cursor to null once the list has ended, so this also fails when the cap above
  // cut the walk short, because the cursor is then still pointing into the list.
  EXPECT_EQ(cursor, nullptr);
  return seen;
}

TEST(TagLists, WalkerFollowsControlTags) {
  // The "more" case jumps here. This list has its own terminator, so the walk ends inside it and
  // never comes back to the {6, 2} pair after the jump, although that list has no terminator of
  // its own.
  TagPair more[] = {{8, 80}, {9, 90}, {0, 0}};
  struct Case {
    const char *what;
    std::vector<TagPair> list;
    std::vector<uintptr_t> expect;
  };
  // Each case pairs a list with the tags the walk must yield. In "skip two", {3, 2} passes over
  // {5, 1} and {6, 2}, so only 7 is left. In "skipped control tags are data", the skipped {0, 0}
  // does not end the list, and the walk goes on to 6.
  const std::vector<Case> cases = {
      {"ignore", {{1, 11}, {5, 50}, {0, 0}}, {5}},
      {"skip two", {{3, 2}, {5, 1}, {6, 2}, {7, 3}, {0, 0}}, {7}},
      {"skip zero", {{3, 0}, {5, 1}, {0, 0}}, {5}},
      {"more", {{5, 1}, {2, (intptr_t)more}, {6, 2}}, {5, 8, 9}},
      {"more NULL ends", {{5, 1}, {2, 0}, {6, 2}, {0, 0}}, {5}},
      {"empty", {{0, 0}, {5, 1}}, {}},
      {"negative skip skips the pair only", {{3, -1}, {5, 1}, {0, 0}}, {5}},
      {"skipped control tags are data", {{3, 1}, {0, 0}, {6, 1}, {0, 0}}, {6}},
  };
  for (const Case &c : cases) {
    // The cases are const, so each list is copied before Walk is given a mutable pointer to it.
    std::vector<TagPair> list = c.list;
    EXPECT_EQ(Walk(list.data()), c.expect) << c.what;
  }
}

TEST(TagLists, NullCursorAndNullList) {
  TagPair *cursor = nullptr;
  EXPECT_EQ(NextTag(&cursor), nullptr);
  EXPECT_EQ(NextTag(nullptr), nullptr);
  EXPECT_EQ(FindTag(5, nullptr), nullptr);
  EXPECT_EQ(GetTagValue(5, nullptr, 42), 42);
  EXPECT_EQ(CountTagPairs(nullptr), 0u);
}

// NextTag stops the cursor on the pair right after the one it returns. The control pair {1, 0} at
// index 1 is only passed over on the next call, and the cursor becomes null when the terminator is
// reached.
TEST(TagLists, CursorStopsAfterTheReturnedPair) {
  TagPair list[] = {{5, 1}, {1, 0}, {6, 2}, {0, 0}};
  TagPair *cursor = list;
  EXPECT_EQ(NextTag(&cursor), &list[0]);
  EXPECT_EQ(cursor, &list[1]);
  EXPECT_EQ(NextTag(&cursor), &list[2]);
  EXPECT_EQ(cursor, &list[3]);
  EXPECT_EQ(NextTag(&cursor), nullptr);
  EXPECT_EQ(cursor, nullptr);
}

TEST(TagLists, Lookups) {
  TagPair more[] = {{7, 70}, {0, 0}};
  // {3, 1} skips {7, 1}, so FindTag(7) reaches 70 in more through the final jump. Of the two pairs
  // with tag 5, the first one wins. TagValueOrZero takes the list first and the tag second.
  TagPair list[] = {{3, 1}, {7, 1}, {5, 10}, {5, 20}, {2, (intptr_t)more}};
  EXPECT_EQ(FindTag(5, list), &list[2]) << "the first of two pairs";
  EXPECT_EQ(FindTag(7, list), &more[0]) << "a skipped pair is not found";
  EXPECT_EQ(GetTagValue(5, list, -1), 10);
  EXPECT_EQ(GetTagValue(9, list, -1), -1);
  EXPECT_EQ(TagValueOrZero(list, 7), 70);
  EXPECT_EQ(TagValueOrZero(list, 9), 0);
  EXPECT_EQ(CountTagPairs(more), 1u);
}

// Source of n ordinary pairs (tags 100.., data = index) and a terminator.
std::vector<TagPair> Ordinary(int n) {
  std::vector<TagPair> v;
  // Tags start at 100 so that no pair equals one of the control tags the cases above use. Data is
  // the pair's index, which lets a test see which source pair a slot came from.
  for (int i = 0; i < n; i++) v.push_back(TagPair{(uintptr_t)(100 + i), i});
  v.push_back(TagPair{0, 0});
  return v;
}

// The copy goes to a heap block of exactly 128 pairs, so that the sanitizer
// build catches any walk that reads past it.
std::unique_ptr<TagPair[]> Buffer() {
  std::unique_ptr<TagPair[]> b(new TagPair[TAG_COPY_PAIRS]);
  // Every slot starts as 0xdead, so a slot the copy never wrote can be told apart from a copied
  // pair or a terminator.
  for (int i = 0; i < TAG_COPY_PAIRS; i++) b[i] = TagPair{0xdead, 0xdead};
  return b;
}

// 126 pairs plus their terminator fill slots 0 to 126. Nothing is printed and slot 127 is left
// untouched.
TEST(TagLists, CopyKeeps126PairsSilently) {
  std::vector<TagPair> src = Ordinary(126);
  auto buf = Buffer();
  testing::internal::CaptureStdout();
  CopyTagList(src.data(), buf.get());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(CountTagPairs(buf.get()), 126u);
  EXPECT_EQ(Walk(buf.get()).size(), 126u);
  EXPECT_EQ(buf[126].Tag, 0u);
  EXPECT_EQ(buf[127].Tag, 0xdeadu) << "nothing written past the terminator";
}

// For every source of 127 or more pairs, the copy keeps 127 data pairs in slots 0 to 126, puts a
// terminator in slot 127 and prints the overflow message once.
TEST(TagLists, CopyCutsAt127Pairs) {
  for (int n : {127, 128, 300}) {
    std::vector<TagPair> src = Ordinary(n);
    auto buf = Buffer();
    testing::internal::CaptureStdout();
    CopyTagList(src.data(), buf.get());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "*** TAGS BUF OVERFLOW!!\n") << n;
    EXPECT_EQ(CountTagPairs(buf.get()), 127u);
    EXPECT_EQ(buf[126].Tag, 100u + 126);
    EXPECT_EQ(buf[127].Tag, 0u);
    EXPECT_EQ(buf[127].Data, 0);
  }
}

TEST(TagLists, CopyIsVerbatim) {
  TagPair more[] = {{8, 80}, {0, 0}};
  // The control pairs are copied as they are, including the jump pointer and the terminator's data
  // of 77. The walk of the copy therefore follows the jump into the source's own more array and
  // yields 8.
  TagPair src[] = {{1, 5}, {3, 1}, {6, 60}, {2, (intptr_t)more}, {0, 77}};
  auto buf = Buffer();
  CopyTagList(src, buf.get());
  for (int i = 0; i < 5; i++) {
    EXPECT_EQ(buf[i].Tag, src[i].Tag) << i;
    EXPECT_EQ(buf[i].Data, src[i].Data) << i;
  }
  EXPECT_EQ(Walk(buf.get()), (std::vector<uintptr_t>{8}));
}

TEST(TagLists, CopyCutInsideASkipEndsTheList) {
  struct Case { int skipAt; intptr_t skip; };
  // A skip whose pairs reach past the cut, at several places near it.
  const Case cases[] = {{126, 5}, {125, 2}, {120, 30}, {126, 1000000}};
  for (const Case &c : cases) {
    std::vector<TagPair> src = Ordinary(200);
    src[c.skipAt] = TagPair{TAG_SKIP, c.skip};
    auto buf = Buffer();
    testing::internal::CaptureStdout();
    CopyTagList(src.data(), buf.get());
    // The overflow message is captured only to keep it out of the test log. Its text is checked in
    // CopyCutsAt127Pairs.
    testing::internal::GetCapturedStdout();
    std::vector<uintptr_t> seen = Walk(buf.get());
    EXPECT_EQ(seen.size(), (size_t)c.skipAt) << "walk stops where the skip was, at " << c.skipAt;
    for (uintptr_t t : seen) EXPECT_LT(t, 100u + 127) << "only copied pairs are seen";
  }
}

TEST(TagLists, CopyKeepsASkipThatEndsInside) {
  std::vector<TagPair> src = Ordinary(200);
  // Here the skip ends inside the copy. The walk yields tags 100 to 219, then 226 from slot 126,
  // which is 121 tags in all.
  src[120] = TagPair{TAG_SKIP, 5};  // skips 121..125, lands on 126
  auto buf = Buffer();
  testing::internal::CaptureStdout();
  CopyTagList(src.data(), buf.get());
  testing::internal::GetCapturedStdout();
  std::vector<uintptr_t> seen = Walk(buf.get());
  ASSERT_EQ(seen.size(), 121u);
  EXPECT_EQ(seen.back(), 100u + 126);
}

// The copy stops at the first 0 tag even when it is data inside a skip; the
// skip must not carry the walk into pairs that were never written.
TEST(TagLists, CopyStoppingInsideASkipEndsTheList) {
  // The copy ends at src[2], although {3, 2} would make that pair data. The copy holds only {5, 1}
  // and {3, 2}, so the walk must yield 5 and stop instead of skipping into slots that were never
  // written.
  TagPair src[] = {{5, 1}, {3, 2}, {0, 0}, {7, 7}, {6, 6}, {0, 0}};
  auto buf = Buffer();
  CopyTagList(src, buf.get());
  EXPECT_EQ(Walk(buf.get()), (std::vector<uintptr_t>{5}));
}

TEST(TagLists, CopyOfNullIsEmpty) {
  auto buf = Buffer();
  // A null source still leaves a terminator in slot 0.
  CopyTagList(nullptr, buf.get());
  EXPECT_EQ(buf[0].Tag, 0u);
}

}  // namespace
