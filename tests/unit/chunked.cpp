// The chunked sequence that holds the rows of the report list and the shown
// order of the data view: the same answers as a vector under any mix of
// inserts, removals and reads, and an insertion that moves only a chunk.
#include <gtest/gtest.h>

#include <stdint.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "../../lists/chunked.h"

namespace {

// Follows every operation on a vector and compares after each step.
TEST(ChunkedVector, AnswersAsAVectorDoes) {
  struct Case {
    const char *Name;
    int Steps;
    int InsertShare;  // of 10 steps, how many insert (the rest remove)
  };
  const Case cases[] = {{"growing", 6000, 8}, {"balanced", 6000, 5}, {"shrinking", 6000, 3}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    ChunkedVector<int> chunked;
    std::vector<int> plain;
    uint32_t seed = 12345;
    auto next = [&]() {
      seed = seed * 1103515245u + 12345u;
      return seed >> 8;
    };
    for (int step = 0; step < c.Steps; step++) {
      if ((int)(next() % 10) < c.InsertShare || plain.empty()) {
        size_t at = next() % (plain.size() + 1);
        chunked.insert(at, step);
        plain.insert(plain.begin() + (ptrdiff_t)at, step);
      } else {
        size_t at = next() % plain.size();
        chunked.erase(at);
        plain.erase(plain.begin() + (ptrdiff_t)at);
      }
      ASSERT_EQ(chunked.size(), plain.size());
      if (step % 500 == 0 || step == c.Steps - 1) {
        ASSERT_TRUE(chunked == plain);
        for (size_t i = 0; i < plain.size(); i += 7) ASSERT_EQ(chunked[i], plain[i]);
      }
    }
    std::vector<int> copy = chunked;
    EXPECT_EQ(copy, plain);
    chunked.Assign(std::vector<int>(plain.rbegin(), plain.rend()));
    EXPECT_TRUE(chunked == std::vector<int>(plain.rbegin(), plain.rend()));
    chunked.erase(chunked.size());  // past the end: nothing
    EXPECT_EQ(chunked.size(), plain.size());
    chunked.clear();
    EXPECT_TRUE(chunked.empty());
    EXPECT_TRUE(chunked.begin() == chunked.end());
  }
}

// An element that counts how often elements are copied or moved.
struct Counted {
  static long Moves;
  int Value = 0;
  Counted(int v = 0) : Value(v) {}
  Counted(const Counted &o) : Value(o.Value) { Moves++; }
  Counted(Counted &&o) noexcept : Value(o.Value) { Moves++; }
  Counted &operator=(const Counted &o) {
    Value = o.Value;
    Moves++;
    return *this;
  }
  Counted &operator=(Counted &&o) noexcept {
    Value = o.Value;
    Moves++;
    return *this;
  }
};
long Counted::Moves = 0;

// Inserting n elements at the front moves about n elements per insert in a
// vector; here at most the elements of one chunk and a split.
TEST(ChunkedVector, AnInsertMovesOnlyOneChunk) {
  for (int n : {2000, 20000}) {
    SCOPED_TRACE(n);
    ChunkedVector<Counted> chunked;
    Counted::Moves = 0;
    for (int i = 0; i < n; i++) chunked.insert(0, Counted(i));
    long limit = (long)n * (long)(2 * ChunkedVector<Counted>::kChunk + 4);
    EXPECT_LE(Counted::Moves, limit);
    EXPECT_EQ(chunked[0].Value, n - 1);
    EXPECT_EQ(chunked[(size_t)n - 1].Value, 0);
  }
}

}  // namespace

namespace {

// LowerBound over elements kept in order finds the place std::lower_bound
// finds in a vector, with equal elements, at both ends and across chunks,
// comparing about log2 n times.
TEST(ChunkedVector, LowerBoundFindsThePlaceOfAVectorsLowerBound) {
  ChunkedVector<int> chunked;
  std::vector<int> plain;
  uint32_t seed = 99;
  for (int step = 0; step < 5000; step++) {
    seed = seed * 1103515245u + 12345u;
    int value = (int)((seed >> 8) % 1500);  // about three of each value
    long compared = 0;
    size_t at = chunked.LowerBound(value, [&](int a, int b) {
      compared++;
      return a < b;
    });
    size_t want = (size_t)(std::lower_bound(plain.begin(), plain.end(), value) - plain.begin());
    ASSERT_EQ(at, want) << "step " << step;
    ASSERT_LE(compared, 2 + (long)std::log2((double)plain.size() + 1) + 1);
    chunked.insert(at, value);
    plain.insert(plain.begin() + (ptrdiff_t)at, value);
  }
  EXPECT_TRUE(chunked == plain);
  for (int value : {-1, 0, 777, 1499, 1500}) {
    size_t want = (size_t)(std::lower_bound(plain.begin(), plain.end(), value) - plain.begin());
    EXPECT_EQ(chunked.LowerBound(value, [](int a, int b) { return a < b; }), want) << value;
  }
}

}  // namespace
