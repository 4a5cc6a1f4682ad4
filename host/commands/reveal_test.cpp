#include "host/commands/reveal.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <vector>

#include "host/testing/main_loop.h"

namespace qf::host {
namespace {

// The argument types must match the "(ass)" that revealItem sends, as GDBus checks incoming calls
// against this description before the handler runs.
constexpr const char* kFileManager = R"(<node>
  <interface name="org.freedesktop.FileManager1">
    <method name="ShowItems">
      <arg type="as" name="URIs" direction="in"/>
      <arg type="s" name="StartupId" direction="in"/>
    </method>
  </interface>
</node>)";

// A private session bus with a stand-in file manager that records what it
// was asked to show.
class RevealTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gchar* daemon = g_find_program_in_path("dbus-daemon");
    if (!daemon) GTEST_SKIP() << "no dbus-daemon for a private session bus";
    g_free(daemon);
    dbus_ = g_test_dbus_new(G_TEST_DBUS_NONE);
    // This points the session bus address at the new daemon, so it must come before the connection
    // is made. revealItem then gets the same shared connection.
    g_test_dbus_up(dbus_);
    bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    ASSERT_NE(bus_, nullptr);
  }
  // Also runs after a skipped SetUp, hence the null checks. The connection is released before the
  // daemon goes down, since g_test_dbus_down waits for the shared connection to disappear.
  void TearDown() override {
    stopFileManager();
    if (bus_) g_object_unref(bus_);
    if (dbus_) {
      g_test_dbus_down(dbus_);
      g_object_unref(dbus_);
    }
  }

  void startFileManager() {
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kFileManager, nullptr);
    static const GDBusInterfaceVTable vtable = {
        [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* params,
           GDBusMethodInvocation* invocation, gpointer self) {
          GVariantIter* uris = nullptr;
          const gchar* startup = nullptr;
          // The array iterator is owned here and freed below; "&s" only borrows the string from
          // params.
          g_variant_get(params, "(as&s)", &uris, &startup);
          const gchar* uri = nullptr;
          while (g_variant_iter_next(uris, "&s", &uri)) static_cast<RevealTest*>(self)->shown_.push_back(uri);
          g_variant_iter_free(uris);
          g_dbus_method_invocation_return_value(invocation, nullptr);
        },
        nullptr, nullptr, {}};
    object_ = g_dbus_connection_register_object(bus_, "/org/freedesktop/FileManager1", node->interfaces[0], &vtable,
                                                this, nullptr, nullptr);
    g_dbus_node_info_unref(node);
    bool owned = false;
    name_ = g_bus_own_name_on_connection(
        bus_, "org.freedesktop.FileManager1", G_BUS_NAME_OWNER_FLAGS_NONE,
        [](GDBusConnection*, const gchar*, gpointer owned) { *static_cast<bool*>(owned) = true; }, nullptr, &owned,
        nullptr);
    // Waits until the bus has granted the name, because a call sent earlier could find no owner
    // and take the fallback.
    ASSERT_TRUE(turnUntil([&] { return owned; }));
  }
  void stopFileManager() {
    if (name_) g_bus_unown_name(name_);
    if (object_) g_dbus_connection_unregister_object(bus_, object_);
    // Zeroed ids make a second stop harmless: the test stops the file manager itself and TearDown
    // does so again.
    name_ = object_ = 0;
  }

  GTestDBus* dbus_ = nullptr;
  GDBusConnection* bus_ = nullptr;
  guint object_ = 0, name_ = 0;
  std::vector<std::string> shown_;
};

TEST_F(RevealTest, AsksTheFileManagerElseOpensTheFolder) {
  std::vector<std::string> opened;
  auto opener = [&opened](const std::string& uri) {
    opened.push_back(uri);
    return std::string();
  };

  startFileManager();
  EXPECT_EQ(revealItem("/home/u/My zines/a#1.zine", opener), "");
  ASSERT_TRUE(turnUntil([&] { return !shown_.empty(); }));
  // The space becomes %20 and the # becomes %23; a bare # would start a URI fragment and cut the
  // name short.
  EXPECT_EQ(shown_, std::vector<std::string>{"file:///home/u/My%20zines/a%231.zine"});
  EXPECT_TRUE(opened.empty());

  // Nobody owns the name: the call fails later and the folder opens instead.
  stopFileManager();
  // The trailing slash must not count as a level: the folder opened is "My zines", not "b.zine".
  EXPECT_EQ(revealItem("/home/u/My zines/b.zine/", opener), "");
  ASSERT_TRUE(turnUntil([&] { return !opened.empty(); }));
  EXPECT_EQ(opened, std::vector<std::string>{"file:///home/u/My%20zines"});
  EXPECT_EQ(shown_.size(), 1u);
}

}  // namespace
}  // namespace qf::host
