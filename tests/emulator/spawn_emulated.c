/* Preloaded into test programs that run under a user-mode emulator
 * (qemu-arm) on a machine without binfmt: the kernel cannot start a program
 * of the emulated architecture, so a program that starts helper programs of
 * its own (WebKit's web and network processes) would fail. posix_spawn,
 * posix_spawnp and execve are wrapped: a program of the emulated
 * architecture is started through the emulator instead. The emulator's guest
 * gets this library again through QEMU_SET_ENV, which it inherits; the
 * native emulator itself must not see the preload. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <elf.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <spawn.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#ifndef EMULATOR_PATH
#error "EMULATOR_PATH must name the emulator program"
#endif

/* e_machine of an ELF file, or -1. */
static int MachineOf(const char *path) {
  unsigned char h[sizeof(Elf32_Ehdr)];
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  ssize_t n = read(fd, h, sizeof h);
  close(fd);
  if (n < (ssize_t)sizeof h || memcmp(h, ELFMAG, SELFMAG) != 0) return -1;
  return h[18] | h[19] << 8; /* e_machine, little-endian */
}

/* A program like this one (same machine), named by a path. */
static int NeedsEmulator(const char *path) {
  static int self = -2;
  if (!path || !strchr(path, '/')) return 0;
  if (self == -2) self = MachineOf("/proc/self/exe");
  return self >= 0 && MachineOf(path) == self;
}

/* {emulator, -0, argv[0], path, argv[1..]}; NULL when out of memory. */
static char **EmulatedArgv(const char *path, char *const argv[]) {
  size_t n = 0;
  while (argv && argv[n]) n++;
  char **a = calloc(n + 5, sizeof *a);
  if (!a) return NULL;
  a[0] = (char *)EMULATOR_PATH;
  a[1] = (char *)"-0";
  a[2] = n ? argv[0] : (char *)path;
  a[3] = (char *)path;
  for (size_t i = 1; i < n; i++) a[i + 3] = argv[i];
  return a;
}

/* envp without LD_PRELOAD (the native emulator cannot load this library). */
static char **EnvironmentWithoutPreload(char *const envp[]) {
  size_t n = 0, k = 0;
  while (envp && envp[n]) n++;
  char **e = calloc(n + 1, sizeof *e);
  if (!e) return NULL;
  for (size_t i = 0; i < n; i++)
    if (strncmp(envp[i], "LD_PRELOAD=", 11) != 0) e[k++] = envp[i];
  return e;
}

typedef int SpawnFn(pid_t *, const char *, const posix_spawn_file_actions_t *,
                    const posix_spawnattr_t *, char *const[], char *const[]);

static int Spawn(const char *name, pid_t *pid, const char *path,
                 const posix_spawn_file_actions_t *actions, const posix_spawnattr_t *attr,
                 char *const argv[], char *const envp[]) {
  SpawnFn *next = (SpawnFn *)dlsym(RTLD_NEXT, name);
  if (!next) return ENOSYS;
  if (!NeedsEmulator(path)) return next(pid, path, actions, attr, argv, envp);
  char **a = EmulatedArgv(path, argv), **e = EnvironmentWithoutPreload(envp);
  int rc = a && e ? next(pid, EMULATOR_PATH, actions, attr, a, e) : ENOMEM;
  free(a);
  free(e);
  return rc;
}

int posix_spawn(pid_t *pid, const char *path, const posix_spawn_file_actions_t *actions,
                const posix_spawnattr_t *attr, char *const argv[], char *const envp[]) {
  return Spawn("posix_spawn", pid, path, actions, attr, argv, envp);
}

int posix_spawnp(pid_t *pid, const char *file, const posix_spawn_file_actions_t *actions,
                 const posix_spawnattr_t *attr, char *const argv[], char *const envp[]) {
  return Spawn("posix_spawnp", pid, file, actions, attr, argv, envp);
}

int execve(const char *path, char *const argv[], char *const envp[]) {
  int (*next)(const char *, char *const[], char *const[]) =
      (int (*)(const char *, char *const[], char *const[]))dlsym(RTLD_NEXT, "execve");
  if (!next) return -1;
  if (!NeedsEmulator(path)) return next(path, argv, envp);
  /* "/proc/self/exe" names the emulated program only inside the emulator:
     the native emulator is handed the program's own path. */
  char self[PATH_MAX];
  if (strcmp(path, "/proc/self/exe") == 0) {
    ssize_t n = readlink(path, self, sizeof self - 1);
    if (n > 0) {
      self[n] = 0;
      path = self;
    }
  }
  char **a = EmulatedArgv(path, argv), **e = EnvironmentWithoutPreload(envp);
  if (a && e) next(EMULATOR_PATH, a, e);
  int error = a && e ? errno : ENOMEM; /* only reached when the exec failed */
  free(a);
  free(e);
  errno = error;
  return -1;
}

/* The C library's execv and execl reach the kernel without going through
   execve's public name (GoogleTest's death tests start their child by
   execv): they are routed through the wrapper above. */
int execv(const char *path, char *const argv[]) { return execve(path, argv, environ); }

int execl(const char *path, const char *arg, ...) {
  size_t n = 1;
  va_list ap;
  va_start(ap, arg);
  while (va_arg(ap, const char *)) n++;
  va_end(ap);
  char **argv = calloc(n + 1, sizeof *argv);
  if (!argv) {
    errno = ENOMEM;
    return -1;
  }
  argv[0] = (char *)arg;
  va_start(ap, arg);
  for (size_t i = 1; i < n; i++) argv[i] = va_arg(ap, char *);
  va_end(ap);
  int rc = execve(path, argv, environ);
  free(argv);
  return rc;
}
