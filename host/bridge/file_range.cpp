/*
 * Wraps a FileRange in a GInputStream, so a consumer pulls the bytes off the disk as it needs
 * them. The stream shares ownership of the range until it is closed or finalized, and the
 * descriptor closes when the last owner lets go. Reads take their position from `done`, so the
 * descriptor's own file position plays no part.
 */
#include "host/bridge/file_range.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace qf::host {

FileRange::~FileRange() {
  if (fd >= 0) close(fd);
}

}  // namespace qf::host

namespace {

struct QfRangeStream {
  GInputStream parent;
  // A pointer because GObject allocates the instance without running C++ constructors or
  // destructors: init creates it, finalize deletes it.
  std::shared_ptr<qf::host::FileRange>* range;
  std::uint64_t done;
};

struct QfRangeStreamClass {
  GInputStreamClass parent_class;
};

G_DEFINE_TYPE(QfRangeStream, qf_range_stream, G_TYPE_INPUT_STREAM)

gssize rangeRead(GInputStream* stream, void* buffer, gsize count, GCancellable*, GError** error) {
  auto* self = reinterpret_cast<QfRangeStream*>(stream);
  const qf::host::FileRange& r = **self->range;
  // Cannot wrap below zero, as no read asks for more than is left: with length 10 and done 8, a
  // 4096-byte request shrinks to 2.
  const std::uint64_t left = r.length - self->done;
  if (left == 0 || count == 0) return 0;
  const size_t want = static_cast<size_t>(std::min<std::uint64_t>(count, left));
  for (;;) {
    ssize_t n = pread(r.fd, buffer, want, static_cast<off_t>(r.offset + self->done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      g_set_error_literal(error, G_IO_ERROR, g_io_error_from_errno(err), g_strerror(err));
      return -1;
    }
    // Returning 0 here would look like a normal end and pass off a cut body as complete.
    if (n == 0) {
      g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_FAILED, "the file became shorter while it was read");
      return -1;
    }
    self->done += static_cast<std::uint64_t>(n);
    return n;
  }
}

gboolean rangeClose(GInputStream* stream, GCancellable*, GError**) {
  // Lets go of the file at close instead of at finalize. GInputStream refuses reads once closed,
  // so rangeRead never meets the null.
  reinterpret_cast<QfRangeStream*>(stream)->range->reset();
  return TRUE;
}

void rangeFinalize(GObject* object) {
  delete reinterpret_cast<QfRangeStream*>(object)->range;
  G_OBJECT_CLASS(qf_range_stream_parent_class)->finalize(object);
}

void qf_range_stream_class_init(QfRangeStreamClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = rangeFinalize;
  G_INPUT_STREAM_CLASS(klass)->read_fn = rangeRead;
  G_INPUT_STREAM_CLASS(klass)->close_fn = rangeClose;
}

void qf_range_stream_init(QfRangeStream* self) {
  self->range = new std::shared_ptr<qf::host::FileRange>();
  self->done = 0;
}

}  // namespace

namespace qf::host {

GInputStream* fileRangeStream(std::shared_ptr<FileRange> range) {
  auto* stream = static_cast<QfRangeStream*>(g_object_new(qf_range_stream_get_type(), nullptr));
  *stream->range = std::move(range);
  return G_INPUT_STREAM(stream);
}

}  // namespace qf::host
