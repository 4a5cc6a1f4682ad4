/*
 * Answers the web view's photo requests without blocking it. A request is split into path and
 * query and handed to the photo library; the callback later wraps the picture in a stream, adds
 * the headers and finishes the request. Registration ties this handler to the scheme and sets the
 * permissions pages need to load from it.
 */
#include "host/app/photo_scheme.h"

#include <libsoup/soup.h>

#include <string>

#include "host/commands/photo_library.h"

namespace qf::host {
namespace {

void onRequest(WebKitURISchemeRequest* request, gpointer) {
  std::string path, query;
  if (GUri* uri = g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_ENCODED, nullptr)) {
    path = g_uri_get_path(uri);
    if (const char* q = g_uri_get_query(uri)) query = q;
    g_uri_unref(uri);
  }
  // The answer may come after this function has returned, so the request is kept alive until the
  // callback releases it.
  auto* held = WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request));
  photoLibrary().serve(std::move(path), std::move(query), [held](PhotoAnswer answer) {
    // The bytes point into this string without copying, so it lives on the heap until the last
    // reference to them is dropped.
    auto* body = new std::string(std::move(answer.jpeg));
    GBytes* bytes =
        g_bytes_new_with_free_func(body->data(), body->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, body);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
    webkit_uri_scheme_response_set_status(response, static_cast<guint>(answer.status), nullptr);
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_replace(headers, "Access-Control-Allow-Origin", "*");
    if (answer.status == 200) {
      webkit_uri_scheme_response_set_content_type(response, "image/jpeg");
      soup_message_headers_replace(headers, "Content-Type", "image/jpeg");
      soup_message_headers_replace(headers, "Cache-Control", "max-age=86400");
      // Without this header, a fetch from another origin could not read x-name.
      soup_message_headers_replace(headers, "Access-Control-Expose-Headers", "x-name");
      soup_message_headers_replace(headers, "x-name", answer.name.c_str());
    }
    // The response takes ownership of the headers, so they are not freed below.
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(held, response);
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
    g_object_unref(held);
  });
}

}  // namespace

void registerPhotoScheme(WebKitWebContext* context) {
  webkit_web_context_register_uri_scheme(context, photoScheme, onRequest, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, photoScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, photoScheme);
}

}  // namespace qf::host
