/*
 * Registers the media commands with the bridge. Picking runs on a pool thread, because it holds
 * its thread until a choice is made; the others run on the main thread. Restarting and showing the
 * pointer are only queued as idle jobs, so the handler returns its answer before they run.
 */
#include "host/commands/media_commands.h"

#include <glib.h>

#include "host/commands/build_info.h"
#include "host/commands/os_lang.h"
#include "host/commands/pick_media.h"

namespace qf::host {
namespace {

// Posted rather than run in place: the answer must reach the page first.
void later(std::function<void()>* job) {
  // Takes ownership of the job: the destroy function deletes it when the idle source goes away,
  // whether it ran or not.
  g_idle_add_full(
      G_PRIORITY_DEFAULT_IDLE,
      [](gpointer data) -> gboolean {
        auto* f = static_cast<std::function<void()>*>(data);
        if (*f) (*f)();
        // Removes the source after one run; otherwise the job would repeat whenever the loop is
        // idle.
        return G_SOURCE_REMOVE;
      },
      job, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace

// The handlers keep a reference to the state, so it must live as long as they can be called.
void addMediaCommands(Bridge& bridge, AppState& state) {
  bridge.add({"qz_pick_media", Runs::Pool, {}, false,
              [&state](const Request&) { return Response::value(pickedMediaAnswer(askForMedia(state))); }});

  bridge.add({"qz_build", Runs::Main, {}, false, [](const Request&) {
                const std::uint64_t launch = launchTime();
                return Response::value(buildRecord(launch, buildStamp(), systemVersion(), machineModel()));
              }});

  // Never fails: a tag that cannot be stored simply changes nothing.
  bridge.add({"qz_os_lang", Runs::Main, {{"lang", ArgType::StringOrNull}}, false, [](const Request& r) {
                const nlohmann::json& lang = r.args.at("lang");
                // Null becomes nullopt, which removes the stored language instead of storing an
                // empty one.
                storeOsLang(osLangFile(), lang.is_null() ? std::nullopt
                                                         : std::optional<std::string>(lang.get<std::string>()));
                return Response::value(nullptr);
              }});

  // Where nothing can restart the program (serve mode), nothing happens.
  bridge.add({"qz_relaunch", Runs::Main, {}, false, [&state](const Request&) {
                // The job holds its own copy of the function, so changing the state afterwards
                // does not affect a restart already queued.
                if (state.relaunch) later(new std::function<void()>(state.relaunch));
                return Response::value(nullptr);
              }});

  bridge.add({"qz_space_pan", Runs::Main, {{"on", ArgType::Boolean}}, false, [&state](const Request& r) {
                state.spacePan = r.args.at("on").get<bool>();
                // Only switching on shows the pointer; switching off just clears the flag.
                if (state.spacePan && state.showPointer) later(new std::function<void()>(state.showPointer));
                return Response::value(nullptr);
              }});

}

}  // namespace qf::host
