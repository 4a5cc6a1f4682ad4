#include "host/bridge/wire.h"

namespace qf::host {

WireAnswer wire(const Response& response) {
  switch (response.kind) {
    case Response::Kind::Json:
      // A file name read from disk may not be UTF-8; it must not make the
      // whole answer fail.
      return {200, "application/json",
              response.json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
    case Response::Kind::Bytes:
      return {200, "application/octet-stream", response.bytes};
    case Response::Kind::File:
      return {200, "application/octet-stream", {}};  // the transport sends the range itself
    case Response::Kind::Error:
      break;
  }
  return {422, "text/plain; charset=utf-8", response.bytes};
}

}  // namespace qf::host
