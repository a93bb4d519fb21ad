#pragma once

#include <functional>

namespace app {

// Ends the program cleanly on SIGTERM, SIGINT and SIGHUP (a session logout, `kill`, Ctrl+C):
// `end` runs on the user-interface thread at its next event. The Firebird client takes these
// signals for itself when it first attaches, so the handlers are installed again after that.
// Should the program not be back in its event loop within a few seconds (a statement waiting
// on a locked row, say), the system ends it anyway.
void endOnSignals(std::function<void()> end);

}  // namespace app
