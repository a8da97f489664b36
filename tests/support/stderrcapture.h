// What GLib and GTK write to stderr while a StderrCapture lives: their
// criticals and warnings go there whichever of GLib's log calls made them (a
// log handler set with g_log_set_handler sees only some of them).
#pragma once
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <string>

class StderrCapture {
 public:
  StderrCapture() {
    fflush(stderr);
    File = tmpfile();
    if (File) {
      Saved = dup(2);
      dup2(fileno(File), 2);
    }
  }
  ~StderrCapture() { Text(); }
  StderrCapture(const StderrCapture &) = delete;
  StderrCapture &operator=(const StderrCapture &) = delete;

  // The complaints written so far (criticals, warnings, errors), one a
  // line; "" when there were none. The capture ends at the first call, and
  // what it held goes on to stderr.
  std::string Text() {
    if (File) {
      fflush(stderr);
      dup2(Saved, 2);
      close(Saved);
      rewind(File);
      char line[2048];
      std::string all;
      while (fgets(line, sizeof line, File)) {
        all += line;
        if (strstr(line, "CRITICAL") || strstr(line, "WARNING") || strstr(line, "ERROR")) Complaints += line;
      }
      fclose(File);
      File = nullptr;
      fputs(all.c_str(), stderr);
    }
    return Complaints;
  }

 private:
  FILE *File = nullptr;
  int Saved = -1;
  std::string Complaints;
};
