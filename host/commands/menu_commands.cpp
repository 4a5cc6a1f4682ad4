/*
 * Registers two bridge commands that change what the menu bar shows and then have it rebuilt. Each
 * handler reads its arguments, puts them into state that outlives the request, and ends in one
 * helper whose result is the command's answer. Storing comes before rebuilding, so that the new
 * bar can be made from the new values.
 */
#include "host/commands/menu_commands.h"

#include "host/commands/interface_language.h"
#include "host/commands/revert_state.h"

namespace qf::host {

namespace {

// The bar is built again where there is one; a failure answers its reason
// and leaves the bar that was installed.
Response rebuilt(AppState& state) {
  // An unset hook still counts as success, since the new values are stored by then.
  if (!state.installMenu) return Response::value(nullptr);
  std::string error = state.installMenu();
  if (!error.empty()) return Response::error(error);
  return Response::value(nullptr);
}

}  // namespace

void addMenuCommands(Bridge& bridge, AppState& state) {
  bridge.add({"qz_menu_lang", Runs::Main, {{"lang", ArgType::String}}, false, [&state](const Request& r) {
                std::string lang = r.args.at("lang").get<std::string>();
                useInterfaceLanguage(lang);
                revertState().setLang(lang);
                return rebuilt(state);
              }});
  bridge.add({"qz_revert_menu", Runs::Main, {{"items", ArgType::Array}, {"on", ArgType::Boolean}}, false,
              [&state](const Request& r) {
                // The pairs are gathered in a local list first, so one malformed item refuses the
                // whole call and the stored items stay as they were.
                std::vector<std::pair<std::string, std::string>> items;
                for (const nlohmann::json& pair : r.args.at("items")) {
                  if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
                    return Response::error("qz_revert_menu: each item must be [id, label]");
                  items.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
                }
                revertState().setItems(std::move(items), r.args.at("on").get<bool>());
                return rebuilt(state);
              }});
}

}  // namespace qf::host
