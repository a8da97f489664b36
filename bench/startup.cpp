// Start-up cost: a script that shows a window of common controls, run by the
// stand-in host with the plug-in, against plain wxWidgets programs showing
// the same window (bench/startup/plain.cpp). Each side is a whole process,
// ended at the first turn of its event loop after the window is shown; the
// sides take turns, round after round. Printed: CPU time, wall time and
// peak memory of each, and the ratios to the plain program linked with the
// core libraries only (min / median / max over the rounds).
//
//   bench_startup [ROUNDS [CORVANTIS]]    (needs an X display)
//
// CORVANTIS defaults to the host of this build; another build's host (with
// its plug-in beside it) measures that build.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "rounds.h"

namespace {

struct Run {
  double Cpu, Wall, PeakMB;
};

double Now() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

// Runs argv to its end; its standard output must be the line "shown 1".
Run RunProcess(const std::vector<std::string> &argv) {
  int out[2];
  if (pipe(out) != 0) abort();
  double start = Now();
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    std::vector<char *> args;
    for (const std::string &a : argv) args.push_back((char *)a.c_str());
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  close(out[1]);
  std::string said;
  char buf[256];
  ssize_t n;
  while ((n = read(out[0], buf, sizeof buf)) > 0) said.append(buf, (size_t)n);
  close(out[0]);
  int status = 0;
  rusage usage;
  if (wait4(pid, &status, 0, &usage) != pid) abort();
  double wall = Now() - start;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || said != "shown 1\n") {
    fprintf(stderr, "%s did not show its window (status %d): %s\n", argv[0].c_str(), status, said.c_str());
    exit(1);
  }
  double cpu = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
               usage.ru_stime.tv_usec / 1e6;
  return {cpu, wall, usage.ru_maxrss / 1024.0};
}

const char Script[] = R"(corvantis.require("velkara")
zoad.CreateApp([[<application><window id="w" title="Start" open="true"><vgroup>
  <button id="b">Button</button><textentry id="t"/>
  <slider id="s" min="0" max="9" level="3"/><listview id="l"><column/></listview>
</vgroup></window></application>]])
zoad.Set("t", "Text", "text")
for i = 0, 19 do zoad.DoMethod("l", "Insert", "Bottom", "row " .. i) end
corvantis.timer(1, function()
  print("shown " .. (zoad.Get("w", "Open") and 1 or 0))
  io.stdout:flush()
  corvantis.quit(0)
end)
corvantis.wait()
)";

void Print(const char *name, const std::vector<Run> &runs, const std::vector<Run> &base) {
  std::vector<double> cpu, wall, mem, rc, rw, rm;
  for (size_t i = 0; i < runs.size(); i++) {
    cpu.push_back(runs[i].Cpu);
    wall.push_back(runs[i].Wall);
    mem.push_back(runs[i].PeakMB);
    rc.push_back(runs[i].Cpu / base[i].Cpu);
    rw.push_back(runs[i].Wall / base[i].Wall);
    rm.push_back(runs[i].PeakMB / base[i].PeakMB);
  }
  Stats c = Summary(cpu), w = Summary(wall), m = Summary(mem);
  Stats a = Summary(rc), b = Summary(rw), d = Summary(rm);
  printf("%-26s cpu %.3f/%.3f/%.3f s  wall %.3f/%.3f/%.3f s  peak %.0f/%.0f/%.0f MB\n", name, c.Min, c.Median,
         c.Max, w.Min, w.Median, w.Max, m.Min, m.Median, m.Max);
  printf("%-26s x plain: cpu %.2f/%.2f/%.2f  wall %.2f/%.2f/%.2f  peak %.2f/%.2f/%.2f\n", "", a.Min, a.Median,
         a.Max, b.Min, b.Median, b.Max, d.Min, d.Median, d.Max);
}

}  // namespace

int main(int argc, char **argv) {
  int rounds = argc > 1 ? atoi(argv[1]) : 7;
  if (rounds < 1) rounds = 1;
  std::string self = argv[0];
  std::string dir = self.substr(0, self.rfind('/') + 1);
  std::string host = argc > 2 ? argv[2] : dir + "../corvantis";
  std::string plain = dir + "bench_startup_plain", plainWeb = dir + "bench_startup_plain_web";
  char scriptPath[] = "/tmp/velkara-startup-XXXXXX";
  int fd = mkstemp(scriptPath);
  if (fd < 0 || write(fd, Script, sizeof Script - 1) != (ssize_t)(sizeof Script - 1)) abort();
  close(fd);

  std::vector<Run> script, base, web;
  // One warm-up round: the libraries come into the page cache.
  RunProcess({host, scriptPath});
  RunProcess({plain});
  RunProcess({plainWeb});
  for (int r = 0; r < rounds; r++) {
    script.push_back(RunProcess({host, scriptPath}));
    base.push_back(RunProcess({plain}));
    web.push_back(RunProcess({plainWeb}));
  }
  unlink(scriptPath);
  printf("start-up to the first loop turn with the window shown, %d rounds (min/median/max)\n", rounds);
  Print("plain wx", base, base);
  Print("plain wx + web view, net", web, base);
  Print("script in the host", script, base);
  return 0;
}
