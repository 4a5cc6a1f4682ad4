#pragma once
// Answering a request whose body is not wanted (no token, too large) without
// reading that body: the connection is taken from the server, the answer
// written, and the connection closed once the client has seen it.
#include <string>

#include <gio/gio.h>

namespace qf::host {

// Takes `io` (a reference is kept until it is closed). The client gets a
// little time to stop sending; what it still sends meanwhile is dropped, so
// that closing does not reset the connection under the answer.
void answerAndClose(GIOStream* io, int status, const std::string& text);

}  // namespace qf::host
