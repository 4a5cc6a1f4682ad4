// The qzp:// scheme inside a real web view (run under a virtual X server):
// a page of the app scheme loads a library photo's thumbnail as an image,
// fetches its full picture with its name, and is refused what is not one.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "host/app/app_scheme.h"
#include "host/app/photo_scheme.h"
#include "host/commands/photo_library.h"
#include "host/testing/page_script.h"
#include "native/photos/photo_fixture.h"

namespace qf::host {
namespace {

namespace fs = std::filesystem;

constexpr const char* pageScript = R"JS(
  const img = new Image();
  const loaded = new Promise((ok, bad) => { img.onload = ok; img.onerror = () => bad(new Error('no image')); });
  img.src = 'qzp://localhost/t/' + id + '?s=64';
  await loaded;
  const full = await fetch('qzp://localhost/f/' + id);
  const bytes = new Uint8Array(await full.arrayBuffer());
  const refused = await fetch('qzp://localhost/x/' + id);
  return JSON.stringify({w: img.naturalWidth, h: img.naturalHeight, status: full.status,
                         type: full.headers.get('content-type'), name: full.headers.get('x-name'),
                         jpeg: bytes[0] === 0xff && bytes[1] === 0xd8, refused: refused.status});
)JS";

TEST(PhotoSchemeInAWebView, ServesThumbnailsAndPhotosToThePage) {
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "needs a display (run under xvfb-run)";
  char pattern[] = "/tmp/qf-qzp-view-XXXXXX";
  const fs::path dir = mkdtemp(pattern);
  fs::create_directories(dir / "Pictures");
  native::writeFixturePhoto((dir / "Pictures/Été.jpeg").string(), {400, 300, "2026:05:01 10:00:00", {}, {}, 0});
  // The other tests of this process keep the environment they started with.
  const char* cacheWas = std::getenv("XDG_CACHE_HOME");
  const std::string cacheBefore = cacheWas ? cacheWas : "";
  setenv("XDG_PICTURES_DIR", (dir / "Pictures").c_str(), 1);
  setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
  photoLibrary().refresh();
  const std::string id = photoLibrary().listJson().at(0).at("id");
  if (cacheWas) setenv("XDG_CACHE_HOME", cacheBefore.c_str(), 1);
  else unsetenv("XDG_CACHE_HOME");

  Bridge bridge(2);
  AppScheme scheme(bridge);
  WebKitWebContext* context = webkit_web_context_new_ephemeral();
  scheme.registerOn(context);
  registerPhotoScheme(context);
  const PageRun run = runPageScript(context, "const id = '" + id + "';\n" + pageScript);
  g_object_unref(context);
  unsetenv("XDG_PICTURES_DIR");
  fs::remove_all(dir);
  ASSERT_EQ(run.error, "");

  const auto out = nlohmann::json::parse(run.result);
  EXPECT_EQ(out["w"], 64);
  EXPECT_EQ(out["h"], 48);
  EXPECT_EQ(out["status"], 200);
  EXPECT_EQ(out["type"], "image/jpeg");
  EXPECT_EQ(out["name"], "%C3%89t%C3%A9.jpg");
  EXPECT_EQ(out["jpeg"], true);
  EXPECT_EQ(out["refused"], 404);
}

}  // namespace
}  // namespace qf::host
