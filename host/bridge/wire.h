#pragma once
// How a Response travels over HTTP-like transports (the web view's scheme and
// the loopback server): the same status, type and body for both.
#include <string>

#include "host/bridge/command.h"

namespace qf::host {

struct WireAnswer {
  int status;
  std::string contentType;
  std::string body;
};

// 200 application/json, 200 application/octet-stream, or 422 text/plain with
// the error text (which the page's command call rejects with).
WireAnswer wire(const Response& response);

}  // namespace qf::host
