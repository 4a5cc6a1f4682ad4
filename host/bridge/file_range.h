#pragma once
// A byte range of an open file, answered by a command instead of the bytes
// themselves, so that a transport can send a large file piece by piece
// without ever holding it whole.
#include <cstdint>
#include <memory>

#include <gio/gio.h>

namespace qf::host {

struct FileRange {
  FileRange(int fd, std::uint64_t offset, std::uint64_t length) : fd(fd), offset(offset), length(length) {}
  ~FileRange();
  FileRange(const FileRange&) = delete;
  FileRange& operator=(const FileRange&) = delete;

  int fd;  // owned
  std::uint64_t offset, length;
};

// A new input stream over the range (a reference for the caller). It is not
// pollable, so its asynchronous reads run on GLib's worker threads and a
// slow disk never holds up the main loop. A file that shrinks while it is
// read fails the read.
GInputStream* fileRangeStream(std::shared_ptr<FileRange> range);

}  // namespace qf::host
