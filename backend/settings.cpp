// The settings file that remembered windows keep their geometry in
// (~/.corvantis, named after the host program): wxWidgets' persistence reads
// and writes it through the configuration object made here.
//
// The file is read once, whole, as one regular file of at most
// SettingsFileLimit bytes; a larger one is neither read nor written, with one
// line on standard error (wxWidgets' own reader takes time and memory that
// grow faster than the file: 11 s and 563 MB for 19 MB). It is written back
// at the end only when what it would hold changed, through a temporary file
// beside it that replaces it; when the replace fails (a folder of that
// name), the temporary file is removed and one line on standard error says
// so.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <wx/apptrait.h>
#include <wx/fileconf.h>
#include <wx/mstream.h>

#include "velkara/files.h"
#include "wxbackend.h"

const size_t SettingsFileLimit = 1024 * 1024;

namespace {

class SettingsConfig : public wxFileConfig {
 public:
  // bytes: what the file held (read as it is); writable: whether Flush may
  // replace the file.
  SettingsConfig(wxInputStream &in, const std::string &path, const std::string &bytes, bool writable)
      : wxFileConfig(in), path_(path), saved_(bytes), writable_(writable) {}
  ~SettingsConfig() override { Flush(); }

  bool Flush(bool = false) override {
    if (!writable_) return true;
    wxMemoryOutputStream out;
    if (!Save(out)) return false;
    std::string bytes(out.GetLength(), '\0');
    if (!bytes.empty()) out.CopyTo(&bytes[0], bytes.size());
    if (bytes == saved_) return true;
    // Tried once for what it holds now: a failure is not reported again.
    saved_ = bytes;
    return Replace(bytes);
  }

 private:
  bool Replace(const std::string &bytes) {
    std::vector<char> temp(path_.begin(), path_.end());
    for (char c : std::string("XXXXXX")) temp.push_back(c);
    temp.push_back('\0');
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return Failed(errno, nullptr);
    // The file keeps the permissions it had.
    struct stat st;
    if (stat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) fchmod(fd, st.st_mode & 07777);
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        int error = n < 0 ? errno : EIO;
        close(fd);
        return Failed(error, temp.data());
      }
      done += (size_t)n;
    }
    if (close(fd) != 0) return Failed(errno, temp.data());
    if (rename(temp.data(), path_.c_str()) != 0) return Failed(errno, temp.data());
    return true;
  }

  bool Failed(int error, const char *temp) {
    if (temp) unlink(temp);
    fprintf(stderr, "Velkara: the settings file %s cannot be written: %s\n", path_.c_str(), strerror(error));
    return false;
  }

  std::string path_, saved_;
  bool writable_;
};

}  // namespace

wxConfigBase *NewSettingsConfig(const wxString &appName) {
  std::string path(wxFileConfig::GetLocalFileName(appName).fn_str());
  std::string bytes;
  size_t size = 0;
  bool writable = true;
  switch (ReadRegularFile(path.c_str(), SettingsFileLimit, &bytes, &size)) {
    case READ_OK:
    case READ_MISSING:
      break;
    case READ_NOT_REGULAR:
      // Nothing to read; writing replaces it as it would replace a file, or
      // fails (a folder) and says so.
      break;
    case READ_TOO_LARGE:
      fprintf(stderr,
              "Velkara: the settings file %s is larger than %zu KiB (%zu bytes): remembered windows "
              "neither use nor change it\n",
              path.c_str(), SettingsFileLimit / 1024, size);
      writable = false;
      break;
    case READ_FAILED:
      fprintf(stderr, "Velkara: the settings file %s cannot be read (%s): remembered windows neither use nor "
              "change it\n", path.c_str(), strerror(errno));
      writable = false;
      break;
  }
  wxMemoryInputStream in(bytes.data(), bytes.size());
  return new SettingsConfig(in, path, bytes, writable);
}
