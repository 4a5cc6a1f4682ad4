/*
 * Turns a path into file URIs and asks the session bus's file manager to show the item, without
 * waiting for the reply. revealItem hands a heap-allocated job to the bus call; onShown receives
 * it later, opens the folder if the call failed, and frees the job. With no session bus at all,
 * the folder is opened at once and the opener's result goes straight back to the caller.
 */
#include "host/commands/reveal.h"

#include <gio/gio.h>

#include <filesystem>
#include <system_error>

namespace qf::host {
namespace {

struct RevealJob {
  std::string folderUri;
  OpenUri openFolder;
};

void onShown(GObject* source, GAsyncResult* result, gpointer data) {
  auto* job = static_cast<RevealJob*>(data);
  GError* error = nullptr;
  if (GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error)) {
    g_variant_unref(reply);
  } else {
    // No file manager answers on this desktop: the folder is the next best thing.
    // The page had its answer long ago, so a failure here has nowhere to go.
    g_error_free(error);
    (void)job->openFolder(job->folderUri);
  }
  // The job belongs to this callback once the call is sent, so both outcomes must end here.
  delete job;
}

std::string uriOf(const std::filesystem::path& path, std::string& error) {
  GError* err = nullptr;
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, &err);
  if (!uri) {
    error = err->message;
    g_error_free(err);
    return {};
  }
  std::string out = uri;
  g_free(uri);
  return out;
}

}  // namespace

std::string openWithDefaultApp(const std::string& uri) {
  GError* error = nullptr;
  if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error)) return {};
  std::string reason = error->message;
  g_error_free(error);
  return reason;
}

std::string revealItem(const std::string& path, OpenUri openFolder) {
  std::error_code ec;
  std::filesystem::path item = std::filesystem::absolute(path, ec).lexically_normal();
  if (ec) return ec.message();
  // With the empty last part left in place, parent_path() below would give the item itself instead
  // of its folder. The has_relative_path() test leaves "/" alone.
  if (item.filename().empty() && item.has_relative_path()) item = item.parent_path();  // "/a/b/" is "/a/b"

  std::string error;
  const std::string itemUri = uriOf(item, error);
  if (itemUri.empty()) return error;
  const std::string folderUri = uriOf(item.parent_path(), error);
  if (folderUri.empty()) return error;

  GError* busError = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &busError);
  if (!bus) {
    g_error_free(busError);
    return openFolder(folderUri);
  }
  GVariantBuilder uris;
  g_variant_builder_init(&uris, G_VARIANT_TYPE("as"));
  g_variant_builder_add(&uris, "s", itemUri.c_str());
  // Building the "(ass)" value uses up the builder, so it needs no clearing.
  g_dbus_connection_call(bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                         "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(ass)", &uris, ""), nullptr,
                         G_DBUS_CALL_FLAGS_NONE, -1, nullptr, onShown,
                         new RevealJob{folderUri, std::move(openFolder)});
  // The pending call keeps its own reference to the connection.
  g_object_unref(bus);
  return {};
}

}  // namespace qf::host
