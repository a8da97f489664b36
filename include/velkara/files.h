// Files the plug-in reads for itself (help pages, the settings file, the
// files HTML views show). Their names come from scripts, XML and the user's
// home folder, where anything may lie: a FIFO without a writer or a device
// would block an open for reading for ever. Every such file is opened here,
// without blocking, and taken only when it is a regular file.
#ifndef VELKARA_FILES_H
#define VELKARA_FILES_H

#include <stddef.h>
#include <string>

// A descriptor open for reading on path (blocking reads, close-on-exec),
// or -1 with errno set: EINVAL when path names something that is not a
// regular file (a folder, a FIFO, a device, a socket).
int OpenRegularFile(const char *path);

// True when path names a regular file this process may read.
bool IsReadableRegularFile(const char *path);

// True when path names something that is there but is not a regular file
// (links followed); false for a regular file and for a missing one. Looks
// without opening.
bool IsOtherThanRegularFile(const char *path);

// The whole of the regular file path into bytes when it holds at most
// limit bytes. READ_TOO_LARGE leaves bytes empty and names the size in *size.
enum ReadFileResult { READ_OK, READ_MISSING, READ_NOT_REGULAR, READ_FAILED, READ_TOO_LARGE };
ReadFileResult ReadRegularFile(const char *path, size_t limit, std::string *bytes, size_t *size);

#endif
