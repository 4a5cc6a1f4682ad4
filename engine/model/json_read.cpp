#include "engine/model/json_read.h"

#include <string>

#include "engine/error.h"
#include "engine/i18n/tx.h"

namespace qf::model {

using nlohmann::json;

json readJson(std::string_view text) {
  // The callback sees each container open before it is filled in, with the
  // number of containers around it; the parser itself keeps its own stack.
  const json::parser_callback_t depthCheck = [](int depth, json::parse_event_t event, json&) {
    if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
        depth >= kMaxJsonDepth)
      throw Error(tx("the file is too deeply nested"));
    return true;
  };
  try {
    return json::parse(text.begin(), text.end(), depthCheck);
  } catch (const json::parse_error& e) {
    throw Error(tx("the file is not valid JSON (at byte {0})", {std::to_string(e.byte)}));
  } catch (const json::out_of_range&) {
    throw Error(tx("the file holds a number too large to read"));
  }
}

}  // namespace qf::model
