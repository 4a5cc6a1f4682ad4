#include "host/commands/pick_media.h"

#include <future>
#include <memory>
#include <stdexcept>

#include <glib.h>

#include "host/commands/media_walk.h"
#include "host/commands/test_answers.h"
#include "engine/i18n/tx.h"

namespace qf::host {
namespace {

struct Ask {
  AppState* state;
  std::promise<std::vector<std::string>> answer;
  bool answered = false;
};

gboolean showPicker(gpointer data) {
  // The source holds one owner; the picker's callback takes another, so the
  // promise lives until either answers or both are gone (a broken promise
  // reads as "nothing chosen").
  auto ask = *static_cast<std::shared_ptr<Ask>*>(data);
  if (!ask->state->pickMedia) {
    ask->answered = true;
    ask->answer.set_value({});
    return G_SOURCE_REMOVE;
  }
  ask->state->pickMedia([ask](std::vector<std::string> paths) {
    if (ask->answered) return;
    ask->answered = true;
    ask->answer.set_value(std::move(paths));
  });
  return G_SOURCE_REMOVE;
}

void dropAsk(gpointer data) { delete static_cast<std::shared_ptr<Ask>*>(data); }

}  // namespace

std::optional<std::vector<std::string>> askForMedia(AppState& state) {
#if QF_TESTING
  if (std::optional<nlohmann::json> queued = takeTestAnswer("media")) {
    if (queued->is_null()) return std::nullopt;
    return queued->get<std::vector<std::string>>();
  }
#endif
  // Serve mode has no window to show a panel over: failing (rather than
  // answering "nothing chosen") lets the page open its own chooser instead.
  if (!state.pickMedia) throw std::runtime_error(tx("There is no file panel here."));
  auto ask = std::make_shared<Ask>();
  ask->state = &state;
  std::future<std::vector<std::string>> answer = ask->answer.get_future();
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(source, showPicker, new std::shared_ptr<Ask>(std::move(ask)), dropAsk);
  g_source_attach(source, g_main_context_default());
  g_source_unref(source);

  std::vector<std::string> paths;
  try {
    paths = answer.get();
  } catch (const std::future_error&) {
    // The picker went away without answering: nothing was chosen.
  }
  if (paths.empty()) return std::nullopt;
  return paths;
}

nlohmann::json pickedMediaAnswer(const std::optional<std::vector<std::string>>& picked) {
  if (!picked || picked->empty()) return nullptr;
  nlohmann::json list = nlohmann::json::array();
  for (const Media& media : walkMedia(*picked)) list.push_back(mediaJson(media));
  return list;
}


}  // namespace qf::host
