// What the benchmarks that take turns with a plain side share: the summary
// of a series of rounds, and letting the event loop finish its work between
// them.
#pragma once
#include <wx/app.h>

#include <algorithm>
#include <vector>

struct Stats {
  double Min, Median, Max;
};

inline Stats Summary(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v.front(), v[v.size() / 2], v.back()};
}

inline void Settle() {
  for (int i = 0; i < 3; i++) {
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
  }
}
