#include "host/app/page_events.h"

#include <gtest/gtest.h>

namespace qf::host {
namespace {

TEST(PageEvents, TheScriptDispatchesTheNamedEventWithItsDetail) {
  struct Case {
    std::string name;
    nlohmann::json detail;
    std::string script;
  };
  const Case cases[] = {
      {"qz-open", nullptr, R"(window.dispatchEvent(new CustomEvent("qz-open",{detail:null}));)"},
      {"qz-menu", "quit", R"(window.dispatchEvent(new CustomEvent("qz-menu",{detail:"quit"}));)"},
      // quotes and a closing script tag stay inside the string literal
      {"qz-menu", "a\"b</script>",
       R"(window.dispatchEvent(new CustomEvent("qz-menu",{detail:"a\"b</script>"}));)"},
      // broken UTF-8 in a path still makes a valid script
      {"qz-menu", std::string("x\xff"),
       "window.dispatchEvent(new CustomEvent(\"qz-menu\",{detail:\"x\xEF\xBF\xBD\"}));"},
  };
  for (const Case& c : cases) EXPECT_EQ(eventScript(c.name, c.detail), c.script);
}

}  // namespace
}  // namespace qf::host
