// The engine's front door over any sequence of calls. Each line of the input
// is one call: its first byte picks view (v), pointer (p), drawList (l) or
// dispatch (anything else), and the rest is the request (a view's name, a
// blank, then its arguments). A request that is a JSON object without "now"
// or "rnd" gets the fixed ones, so that actions needing them get past that
// check.
//
// Whatever comes in, every answer is JSON, and afterwards every open zine's
// manifest opens again in a fresh engine.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/api/engine.h"

using nlohmann::json;

namespace {

const json fixedNow = 1700000000000;
const json fixedRnd = "k3j4h5g6f7d8s9a0q1w2e3r4";

// The answer must be JSON; the parse throws (and the run stops) otherwise.
json answer(const std::string& text) { return json::parse(text); }

std::string withClock(std::string_view request) {
  json j = json::parse(request, nullptr, false);
  if (!j.is_object()) return std::string(request);
  if (!j.contains("now")) j["now"] = fixedNow;
  if (!j.contains("rnd")) j["rnd"] = fixedRnd;
  return j.dump();
}

void reopenEveryZine(qf::Engine& engine) {
  const json tabs = answer(engine.view("tabs", "{}"));
  if (!tabs.contains("zines")) std::abort();
  for (std::size_t i = 0; i < tabs["zines"].size(); ++i) {
    const json manifest = answer(engine.view("manifest", json{{"zine", i}, {"now", fixedNow}}.dump()));
    if (manifest.contains("error")) std::abort();
    qf::Engine fresh;
    const json opened = answer(fresh.dispatch(json{{"a", "zine.open"}, {"manifest", manifest}, {"now", fixedNow}, {"rnd", fixedRnd}}.dump()));
    if (opened.contains("error")) std::abort();
  }
}

void call(qf::Engine& engine, std::string_view line) {
  if (line.empty()) return;
  const std::string_view request = line.substr(1);
  switch (line[0]) {
    case 'v': {
      const std::size_t blank = request.find(' ');
      const std::string_view name = request.substr(0, blank);
      const std::string_view args = blank == std::string_view::npos ? std::string_view() : request.substr(blank + 1);
      answer(engine.view(std::string(name), withClock(args)));
      break;
    }
    case 'p':
      answer(engine.pointer(std::string(request)));
      break;
    case 'l':
      answer(engine.drawList(std::string(request)));
      break;
    default:
      answer(engine.dispatch(withClock(request)));
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qf::Engine engine;
  // A zine open with one photo in Pictures, so that editing calls have something to edit.
  const json start[] = {
      {{"a", "settings.load"}, {"s", nullptr}, {"lang", "en-US"}},
      {{"a", "zine.start"}, {"fold", "spine"}, {"vi", 0}, {"paper", "A5"}, {"o", "p"}, {"name", "Fuzz"}},
      {{"a", "pictures.add"}, {"records", {{{"name", "a.jpg"}, {"type", "image/jpeg"}, {"size", 10}, {"w", 40}, {"h", 30}}}}},
  };
  for (json a : start) {
    a["now"] = fixedNow;
    a["rnd"] = fixedRnd;
    if (answer(engine.dispatch(a.dump())).contains("error")) std::abort();
  }
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t begin = 0;
  while (begin < input.size()) {
    std::size_t end = input.find('\n', begin);
    if (end == std::string_view::npos) end = input.size();
    call(engine, input.substr(begin, end - begin));
    begin = end + 1;
  }
  reopenEveryZine(engine);
  return 0;
}
