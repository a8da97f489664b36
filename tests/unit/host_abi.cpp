// The host interface keeps every documented slot at index offset / 4.
#include <gtest/gtest.h>
#include <stddef.h>
#include "corvantis_host.h"

// Index of a field counted in pointer-sized slots, which is the same whether pointers are 4 or 8
// bytes.
#define SLOT(table, field) (offsetof(table, field) / sizeof(void *))

TEST(HostAbi, DocumentedSlotsSitAtOffsetOverFour) {
  struct Case { size_t slot; size_t offset; const char *name; };
  // Offsets are given as in a 32-bit layout, where each slot is 4 bytes, so offset / 4 is the slot
  // index and must match on every target. For example, Free at offset 48 must be slot 12, which is
  // byte 96 where pointers are 8 bytes.
  const Case cases[] = {
      {SLOT(CvSystemTable, QueryHostTags), 0, "QueryHostTags"},
      {SLOT(CvSystemTable, RegisterErrorMessage), 4, "RegisterErrorMessage"},
      {SLOT(CvSystemTable, SetErrorString), 8, "SetErrorString"},
      {SLOT(CvSystemTable, SetErrorNumber), 12, "SetErrorNumber"},
      {SLOT(CvSystemTable, ReadClock), 20, "ReadClock"},
      {SLOT(CvSystemTable, SubtractTime), 24, "SubtractTime"},
      {SLOT(CvSystemTable, Alloc), 44, "Alloc"},
      {SLOT(CvSystemTable, Free), 48, "Free"},
      {SLOT(CvSystemTable, PostDisplayInput), 64, "PostDisplayInput"},
      {SLOT(CvSystemTable, PostHostEvent), 108, "PostHostEvent"},
      {SLOT(CvGraphicsTable, OpenHostDisplay), 32, "OpenHostDisplay"},
      {SLOT(CvGraphicsTable, CloseHostDisplay), 36, "CloseHostDisplay"},
      {SLOT(CvGraphicsTable, RefreshHostDisplay), 40, "RefreshHostDisplay"},
      {SLOT(CvGraphicsTable, ResizeHostDisplay), 44, "ResizeHostDisplay"},
      {SLOT(CvGraphicsTable, LockHostBitMap), 64, "LockHostBitMap"},
      {SLOT(CvGraphicsTable, UnlockHostBitMap), 68, "UnlockHostBitMap"},
      {SLOT(CvGraphicsTable, QueryHostDisplay), 72, "QueryHostDisplay"},
      {SLOT(CvFileTable, FilePart), 84, "FilePart"},
      {SLOT(CvCharsetTable, TestCharCode), 44, "TestCharCode"},
  };
  for (const Case &c : cases) EXPECT_EQ(c.slot, c.offset / 4) << c.name;
}

TEST(HostAbi, RootTablesSitAtTheirWords) {
  // Word index of each table pointer after the two version words.
  auto word = [](size_t off) { return (off - 2 * sizeof(int32_t)) / sizeof(void *) + 2; };
  EXPECT_EQ(word(offsetof(struct HostApi, String)), 8u / 4);
  EXPECT_EQ(word(offsetof(struct HostApi, System)), 12u / 4);
  EXPECT_EQ(word(offsetof(struct HostApi, File)), 16u / 4);
  EXPECT_EQ(word(offsetof(struct HostApi, Graphics)), 20u / 4);
  EXPECT_EQ(word(offsetof(struct HostApi, Plugin)), 28u / 4);
  EXPECT_EQ(word(offsetof(struct HostApi, VM)), 40u / 4);
  EXPECT_EQ(word(offsetof(struct HostApi, Charset)), 64u / 4);
  EXPECT_EQ(word(offsetof(struct HostApi, Locale)), 68u / 4);
}

TEST(HostAbi, PluginInfoWords) {
  // The first 20 bytes are five 32-bit words, numbered 0 to 4; after that each field is
  // pointer-sized, counted from word 5. So HostVersion at byte 12 is word 3, and Date, word 11,
  // sits six pointers past byte 20.
  auto word = [](size_t off) { return off < 20 ? off / 4 : (off - 20) / sizeof(void *) + 5; };
  EXPECT_EQ(word(offsetof(CvPluginInfo, HostVersion)), 3u);
  EXPECT_EQ(word(offsetof(CvPluginInfo, Name)), 5u);
  EXPECT_EQ(word(offsetof(CvPluginInfo, Date)), 11u);
  EXPECT_EQ(word(offsetof(CvPluginInfo, HelpFile)), 13u);
}
