// Loaded with LD_PRELOAD into a program under test, this counts the program's
// file work, one step per call that opens, reads, writes, flushes, renames,
// removes or closes, and kills the program with SIGKILL just before step
// QF_KILL_AT. With QF_STEPS_FILE set, it writes the number of steps taken to
// that file when the program exits, so that a test can draw kill points over
// the whole of a run's work rather than over wall-clock time.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

static long steps;

static void step(void) {
  static long killAt = -2;
  if (killAt == -2) {
    const char* at = getenv("QF_KILL_AT");
    killAt = at ? atol(at) : -1;
  }
  if (++steps == killAt) kill(getpid(), SIGKILL);
}

__attribute__((destructor)) static void reportSteps(void) {
  const char* path = getenv("QF_STEPS_FILE");
  if (!path) return;
  FILE* f = fopen(path, "w");
  if (!f) return;
  fprintf(f, "%ld\n", steps);
  fclose(f);
}

#define REAL(name) \
  static __typeof__(name)* real_##name; \
  if (!real_##name) *(void**)&real_##name = dlsym(RTLD_NEXT, #name)

// open and openat take their mode only with O_CREAT or O_TMPFILE.
#define MODE_ARG(flags) \
  mode_t mode = 0; \
  if ((flags) & (O_CREAT | O_TMPFILE)) { \
    va_list ap; \
    va_start(ap, flags); \
    mode = va_arg(ap, mode_t); \
    va_end(ap); \
  }

int open(const char* path, int flags, ...) {
  MODE_ARG(flags)
  REAL(open);
  step();
  return real_open(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  MODE_ARG(flags)
  REAL(open64);
  step();
  return real_open64(path, flags, mode);
}

int openat(int dir, const char* path, int flags, ...) {
  MODE_ARG(flags)
  REAL(openat);
  step();
  return real_openat(dir, path, flags, mode);
}

ssize_t read(int fd, void* buf, size_t n) {
  REAL(read);
  step();
  return real_read(fd, buf, n);
}

ssize_t write(int fd, const void* buf, size_t n) {
  REAL(write);
  step();
  return real_write(fd, buf, n);
}

ssize_t writev(int fd, const struct iovec* iov, int count) {
  REAL(writev);
  step();
  return real_writev(fd, iov, count);
}

ssize_t pwrite64(int fd, const void* buf, size_t n, off_t at) {
  REAL(pwrite64);
  step();
  return real_pwrite64(fd, buf, n, at);
}

int fsync(int fd) {
  REAL(fsync);
  step();
  return real_fsync(fd);
}

int fdatasync(int fd) {
  REAL(fdatasync);
  step();
  return real_fdatasync(fd);
}

int close(int fd) {
  REAL(close);
  step();
  return real_close(fd);
}

int rename(const char* from, const char* to) {
  REAL(rename);
  step();
  return real_rename(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
  REAL(renameat);
  step();
  return real_renameat(fromDir, from, toDir, to);
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
  REAL(linkat);
  step();
  return real_linkat(fromDir, from, toDir, to, flags);
}

int unlink(const char* path) {
  REAL(unlink);
  step();
  return real_unlink(path);
}

int unlinkat(int dir, const char* path, int flags) {
  REAL(unlinkat);
  step();
  return real_unlinkat(dir, path, flags);
}

int mkdir(const char* path, mode_t mode) {
  REAL(mkdir);
  step();
  return real_mkdir(path, mode);
}
