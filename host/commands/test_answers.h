#pragma once
// Testing builds only: answers queued for the program's panels, so that
// end-to-end tests choose files without a person. Each panel name ("save",
// "open", …) has its own queue, used first in, first out; a panel with an
// answer waiting takes it and is not shown. Safe from any thread.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace qf::host {

void queueTestAnswer(std::string_view panel, nlohmann::json answer);
// The oldest answer waiting for `panel`, removed from its queue.
std::optional<nlohmann::json> takeTestAnswer(std::string_view panel);
void clearTestAnswers();

}  // namespace qf::host
