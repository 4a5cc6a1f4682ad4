/*
 * Keeps one queue of JSON answers per panel name in a single map, guarded by one mutex that each
 * public function holds for its whole body.
 */
#include "host/commands/test_answers.h"

#include <deque>
#include <map>
#include <mutex>

namespace qf::host {
namespace {

std::mutex answersMutex;
// Callers must hold answersMutex, since the returned map is shared. The transparent std::less<>
// lets find take a string_view without building a string.
std::map<std::string, std::deque<nlohmann::json>, std::less<>>& answers() {
  static std::map<std::string, std::deque<nlohmann::json>, std::less<>> queues;
  return queues;
}

}  // namespace

void queueTestAnswer(std::string_view panel, nlohmann::json answer) {
  std::lock_guard<std::mutex> lock(answersMutex);
  answers()[std::string(panel)].push_back(std::move(answer));
}

std::optional<nlohmann::json> takeTestAnswer(std::string_view panel) {
  std::lock_guard<std::mutex> lock(answersMutex);
  auto it = answers().find(panel);
  if (it == answers().end() || it->second.empty()) return std::nullopt;
  nlohmann::json answer = std::move(it->second.front());
  it->second.pop_front();
  return answer;
}

void clearTestAnswers() {
  std::lock_guard<std::mutex> lock(answersMutex);
  answers().clear();
}

}  // namespace qf::host
