// Opening the files the plug-in reads: without blocking on the open, and
// only regular files (see velkara/files.h).
#include "velkara/files.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int OpenRegularFile(const char *path) {
  if (!path || !*path) {
    errno = ENOENT;
    return -1;
  }
  // O_NONBLOCK: the open of a FIFO without a writer returns at once instead
  // of waiting for one; the check below then refuses it.
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    int error = fstat(fd, &st) != 0 ? errno : EINVAL;
    close(fd);
    errno = error;
    return -1;
  }
  int flags = fcntl(fd, F_GETFL);
  if (flags == -1 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    int error = errno;
    close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

bool IsReadableRegularFile(const char *path) {
  int fd = OpenRegularFile(path);
  if (fd < 0) return false;
  close(fd);
  return true;
}

bool IsOtherThanRegularFile(const char *path) {
  struct stat st;
  return path && *path && stat(path, &st) == 0 && !S_ISREG(st.st_mode);
}

ReadFileResult ReadRegularFile(const char *path, size_t limit, std::string *bytes, size_t *size) {
  bytes->clear();
  if (size) *size = 0;
  int fd = OpenRegularFile(path);
  if (fd < 0) return errno == ENOENT ? READ_MISSING : errno == EINVAL ? READ_NOT_REGULAR : READ_FAILED;
  struct stat st;
  if (fstat(fd, &st) != 0) {
    close(fd);
    return READ_FAILED;
  }
  if (size) *size = (size_t)st.st_size;
  if ((unsigned long long)st.st_size > limit) {
    close(fd);
    return READ_TOO_LARGE;
  }
  // The size is a hint: the file may change while it is read, and no more
  // than limit bytes are taken in any case.
  bytes->reserve((size_t)st.st_size);
  char chunk[16384];
  for (;;) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      bytes->clear();
      return READ_FAILED;
    }
    if (n == 0) break;
    if (bytes->size() + (size_t)n > limit) {
      close(fd);
      if (size) *size = bytes->size() + (size_t)n;
      bytes->clear();
      return READ_TOO_LARGE;
    }
    bytes->append(chunk, (size_t)n);
  }
  close(fd);
  if (size) *size = bytes->size();
  return READ_OK;
}
