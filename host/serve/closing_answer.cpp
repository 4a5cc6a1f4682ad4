/*
 * Writes a complete HTTP answer on a bare connection and closes it in asynchronous steps. One
 * heap-allocated Closing passes from callback to callback: written ends the sending side and
 * starts a timer, then drain and drained read and discard input until the client stops, a read
 * fails or the timer cancels it. The callback that ends the chain deletes the object, and its
 * destructor closes the stream.
 */
#include "host/serve/closing_answer.h"

#include <libsoup/soup.h>

#include <memory>

namespace qf::host {
namespace {

constexpr guint kLingerSeconds = 2;

struct Closing {
  GIOStream* io = nullptr;
  GCancellable* cancel = g_cancellable_new();
  // The asynchronous write reads from this string until it finishes, so the text has to live as
  // long as the operation.
  std::string answer;
  char sink[1 << 16];
  guint timer = 0;

  ~Closing() {
    if (timer) g_source_remove(timer);
    g_io_stream_close(io, nullptr, nullptr);
    g_object_unref(io);
    g_object_unref(cancel);
  }
};

// The socket under a connection, also when the server wrapped it.
GSocket* socketOf(GIOStream* io) {
  if (G_IS_SOCKET_CONNECTION(io)) return g_socket_connection_get_socket(G_SOCKET_CONNECTION(io));
  // A wrapping stream, such as GIO's TLS connection, names the inner one in this property; asking
  // first avoids GLib's warning about an unknown property.
  if (!g_object_class_find_property(G_OBJECT_GET_CLASS(io), "base-iostream")) return nullptr;
  GIOStream* base = nullptr;
  g_object_get(io, "base-iostream", &base, nullptr);
  GSocket* sock = base && G_IS_SOCKET_CONNECTION(base) ? g_socket_connection_get_socket(G_SOCKET_CONNECTION(base)) : nullptr;
  if (base) g_object_unref(base);  // the wrapper keeps it alive
  return sock;
}

void drain(Closing* c);

void drained(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Closing> c(static_cast<Closing*>(data));
  gssize n = g_input_stream_read_finish(G_INPUT_STREAM(source), result, nullptr);
  // Ownership goes on to the next read. At the end of input (0) or on an error or cancellation
  // (-1), the unique_ptr deletes the object instead.
  if (n > 0) drain(c.release());
}

void drain(Closing* c) {
  g_input_stream_read_async(g_io_stream_get_input_stream(c->io), c->sink, sizeof c->sink, G_PRIORITY_DEFAULT,
                            c->cancel, drained, c);
}

void written(GObject* source, GAsyncResult* result, gpointer data) {
  auto* c = static_cast<Closing*>(data);
  if (!g_output_stream_write_all_finish(G_OUTPUT_STREAM(source), result, nullptr, nullptr)) {
    delete c;
    return;
  }
  // The end of the answer, then whatever the client still sends until it
  // stops or the time is up.
  if (GSocket* sock = socketOf(c->io)) g_socket_shutdown(sock, FALSE, TRUE, nullptr);
  c->timer = g_timeout_add_seconds(
      kLingerSeconds,
      [](gpointer data) {
        auto* c = static_cast<Closing*>(data);
        // The source is removed by the return value, so the destructor must not remove it again.
        c->timer = 0;
        // The pending read still uses the object's buffer, so nothing is deleted here: cancelling
        // makes that read fail, and drained then cleans up.
        g_cancellable_cancel(c->cancel);
        return G_SOURCE_REMOVE;
      },
      c);
  drain(c);
}

}  // namespace

void answerAndClose(GIOStream* io, int status, const std::string& text) {
  auto* c = new Closing();
  c->io = io;
  const char* reason =
      status == 431 ? "Request Header Fields Too Large" : soup_status_get_phrase(static_cast<guint>(status));
  c->answer = "HTTP/1.1 " + std::to_string(status) + " " + (reason ? reason : "") +
              "\r\nServer: Quirefold\r\nContent-Type: text/plain; charset=utf-8\r\nCache-Control: no-store\r\n"
              "X-Content-Type-Options: nosniff\r\nConnection: close\r\nContent-Length: " +
              std::to_string(text.size()) + "\r\n\r\n" + text;
  g_output_stream_write_all_async(g_io_stream_get_output_stream(io), c->answer.data(), c->answer.size(),
                                  G_PRIORITY_DEFAULT, c->cancel, written, c);
}

}  // namespace qf::host
