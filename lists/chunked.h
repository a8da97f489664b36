// A sequence kept in chunks of a few hundred elements: reading element i
// finds its chunk by a binary search over the chunks' first indexes, and an
// insertion or removal moves only the elements of one chunk and the first
// indexes of the chunks after it, so that a list of 100,000 rows takes a row
// at any place without moving all the rows behind it.
#pragma once
#include <stddef.h>

#include <algorithm>
#include <iterator>
#include <vector>

template <class T>
class ChunkedVector {
 public:
  // A chunk is split when it grows to twice this many elements.
  static const size_t kChunk = 256;

  size_t size() const { return Count; }
  bool empty() const { return Count == 0; }

  T &operator[](size_t i) {
    size_t k = Locate(i);
    return Chunks[k][i - Starts[k]];
  }
  const T &operator[](size_t i) const {
    size_t k = Locate(i);
    return Chunks[k][i - Starts[k]];
  }

  // Inserts value before element i (i = size() appends).
  void insert(size_t i, const T &value) {
    if (i > Count) i = Count;
    if (Chunks.empty()) {
      Chunks.emplace_back();
      Starts.push_back(0);
    }
    size_t k = i == Count ? Chunks.size() - 1 : Locate(i);
    std::vector<T> &chunk = Chunks[k];
    chunk.insert(chunk.begin() + (ptrdiff_t)(i - Starts[k]), value);
    for (size_t j = k + 1; j < Starts.size(); j++) Starts[j]++;
    Count++;
    if (chunk.size() >= 2 * kChunk) Split(k);
  }
  void push_back(const T &value) { insert(Count, value); }

  void erase(size_t i) {
    if (i >= Count) return;
    size_t k = Locate(i);
    std::vector<T> &chunk = Chunks[k];
    chunk.erase(chunk.begin() + (ptrdiff_t)(i - Starts[k]));
    for (size_t j = k + 1; j < Starts.size(); j++) Starts[j]--;
    Count--;
    if (chunk.empty()) {
      Chunks.erase(Chunks.begin() + (ptrdiff_t)k);
      Starts.erase(Starts.begin() + (ptrdiff_t)k);
      Last = 0;
    }
  }

  void clear() {
    std::vector<std::vector<T>>().swap(Chunks);
    std::vector<size_t>().swap(Starts);
    Count = 0;
    Last = 0;
  }

  // The first index whose element is not less than value, the elements
  // being in the order of less: a binary search over the first elements of
  // the chunks, then one within a chunk.
  template <class Less>
  size_t LowerBound(const T &value, Less less) const {
    size_t lo = 0, hi = Chunks.size();
    while (lo < hi) {
      size_t mid = lo + (hi - lo) / 2;
      if (less(Chunks[mid].front(), value)) lo = mid + 1;
      else hi = mid;
    }
    if (lo == 0) return 0;
    const std::vector<T> &chunk = Chunks[lo - 1];
    return Starts[lo - 1] + (size_t)(std::lower_bound(chunk.begin(), chunk.end(), value, less) - chunk.begin());
  }

  // The elements in order as one vector, and back.
  std::vector<T> ToVector() const {
    std::vector<T> out;
    out.reserve(Count);
    for (const std::vector<T> &chunk : Chunks) out.insert(out.end(), chunk.begin(), chunk.end());
    return out;
  }
  operator std::vector<T>() const { return ToVector(); }
  void Assign(const std::vector<T> &values) {
    clear();
    for (size_t i = 0; i < values.size(); i += kChunk) {
      size_t end = std::min(values.size(), i + kChunk);
      Starts.push_back(i);
      Chunks.emplace_back(values.begin() + (ptrdiff_t)i, values.begin() + (ptrdiff_t)end);
    }
    Count = values.size();
  }

  template <class V>
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = ptrdiff_t;
    using pointer = V *;
    using reference = V &;
    Iterator(const ChunkedVector *owner, size_t chunk, size_t offset) : Owner(owner), Chunk(chunk), Offset(offset) {}
    reference operator*() const { return const_cast<reference>(Owner->Chunks[Chunk][Offset]); }
    Iterator &operator++() {
      if (++Offset == Owner->Chunks[Chunk].size()) {
        Chunk++;
        Offset = 0;
      }
      return *this;
    }
    bool operator==(const Iterator &o) const { return Chunk == o.Chunk && Offset == o.Offset; }
    bool operator!=(const Iterator &o) const { return !(*this == o); }

   private:
    const ChunkedVector *Owner;
    size_t Chunk, Offset;
  };
  using iterator = Iterator<T>;
  using const_iterator = Iterator<const T>;
  iterator begin() { return iterator(this, 0, 0); }
  iterator end() { return iterator(this, Chunks.size(), 0); }
  const_iterator begin() const { return const_iterator(this, 0, 0); }
  const_iterator end() const { return const_iterator(this, Chunks.size(), 0); }

  friend bool operator==(const ChunkedVector &a, const std::vector<T> &b) {
    return a.size() == b.size() && std::equal(b.begin(), b.end(), a.begin());
  }

 private:
  // The chunk that holds element i (i < Count); the last chunk found is
  // tried first, since rows are mostly read one after the other.
  size_t Locate(size_t i) const {
    if (Last < Chunks.size() && i >= Starts[Last] && i - Starts[Last] < Chunks[Last].size()) return Last;
    size_t k = (size_t)(std::upper_bound(Starts.begin(), Starts.end(), i) - Starts.begin()) - 1;
    Last = k;
    return k;
  }

  void Split(size_t k) {
    std::vector<T> &chunk = Chunks[k];
    std::vector<T> tail(chunk.begin() + (ptrdiff_t)kChunk, chunk.end());
    chunk.resize(kChunk);
    size_t start = Starts[k] + kChunk;
    Chunks.insert(Chunks.begin() + (ptrdiff_t)k + 1, std::move(tail));
    Starts.insert(Starts.begin() + (ptrdiff_t)k + 1, start);
  }

  std::vector<std::vector<T>> Chunks;
  std::vector<size_t> Starts;  // index of the first element of each chunk
  size_t Count = 0;
  mutable size_t Last = 0;
};
