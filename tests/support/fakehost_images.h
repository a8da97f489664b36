// A small in-process host for tests of the image code: it serves memory
// (counting live blocks per label, with injectable failures) and nothing
// else. Constructing one installs it as the plug-in's host; destroying it
// puts the previous host back.
#pragma once
#include <map>
#include <string>

struct HostApi;

class FakeImageHost {
 public:
  FakeImageHost();
  ~FakeImageHost();
  FakeImageHost(const FakeImageHost &) = delete;
  FakeImageHost &operator=(const FakeImageHost &) = delete;

  // Blocks of this label allocated and not yet freed.
  int Live(const std::string &label) const;
  // Every block still allocated, whatever its label.
  int LiveTotal() const;
  // Allocation number n from now (0 = the next one) and every later one
  // fail; -1 lets all succeed again.
  void FailAllocationsFrom(int n);

 private:
  struct HostApi *previous_;
};
