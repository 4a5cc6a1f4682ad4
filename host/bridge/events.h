#pragma once
// Where the host's events (qz-menu, qz-open) go: the window dispatches a DOM
// event in its web view, the loopback server writes to its event streams.
#include <string>

#include <nlohmann/json.hpp>

namespace qf::host {

struct EventSink {
  virtual ~EventSink() = default;
  // Always called on the main thread.
  virtual void emit(const std::string& name, const nlohmann::json& detail) = 0;
};

}  // namespace qf::host
