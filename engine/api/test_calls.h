#pragma once
// For the engine's tests: actions and views as JSON values, with the fixed
// clock and random input a test needs to be repeatable.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/api/engine.h"

namespace qf::testing {

// Dispatches `a`, adding "now" and "rnd" unless the test gave its own.
inline nlohmann::json act(Engine& e, nlohmann::json a) {
  if (!a.contains("now")) a["now"] = 1700000000000;
  if (!a.contains("rnd")) a["rnd"] = "k3j4h5g6f7d8s9a0q1w2e3r4";
  return nlohmann::json::parse(e.dispatch(a.dump()));
}

inline nlohmann::json view(Engine& e, const std::string& name, const nlohmann::json& args = nlohmann::json::object()) {
  return nlohmann::json::parse(e.view(name, args.dump()));
}

// A manifest side of `frames` empty frames and no texts.
inline nlohmann::json blankSide(int frames) {
  nlohmann::json fs = nlohmann::json::array();
  for (int i = 0; i < frames; ++i) fs.push_back({{"id", 0}});
  return {{"frames", fs}, {"texts", nlohmann::json::array()}};
}

// A manifest sheet of `fold` (variant `vi`) on landscape A4, one blank side of `frames` frames.
inline nlohmann::json blankSheet(const char* fold, int vi, int frames) {
  return {{"name", "S"}, {"f", fold}, {"vi", vi}, {"p", "A4"}, {"o", "l"}, {"pw", 297},
          {"ph", 210},   {"pad", 0},  {"rc", 0},  {"sides", nlohmann::json::array({blankSide(frames)})}};
}

}  // namespace qf::testing
