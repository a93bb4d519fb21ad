#pragma once

#include <exception>

namespace ui {

// Ends the current event handler and every caller up to the event loop without a message.
// Application::notify swallows it. It is an ordinary exception otherwise, so a handler that
// catches every error to show a warning catches this one too.
class SilentAbort : public std::exception {
  public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

[[noreturn]] inline void Abort() {
    throw SilentAbort();
}

}  // namespace ui
