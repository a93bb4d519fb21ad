/*
 * Turns SIGTERM, SIGINT and SIGHUP into a call of a given function from the Qt event loop. The
 * handler only writes a byte to a pipe and arms an alarm; a notifier on the pipe drains it and
 * calls the stored function outside the signal context.
 */
#include "app/endonsignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QSocketNotifier>

namespace app {

namespace {

int pipeFds[2] = {-1, -1};
constexpr unsigned kGraceSeconds = 10;

void onSignal(int sig) {
    const int saved = errno;
    const char byte = char(sig);
    [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], &byte, 1);
    // SIGALRM's default action ends the process: the last word if the clean end never comes.
    ::alarm(kGraceSeconds);
    errno = saved;
}

}  // namespace

void endOnSignals(std::function<void()> end) {
    // A later call replaces the function, but the pipe and the notifier are created only once.
    static std::function<void()> ending;
    ending = std::move(end);
    if (pipeFds[0] < 0) {
        // If the pipe cannot be made, no handlers are installed and these signals keep their
        // default action.
        if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        auto* notifier =
            new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
            char buffer[16];
            // Reading until the pipe is empty means several signals that arrive together lead to a
            // single call.
            while (::read(pipeFds[0], buffer, sizeof buffer) > 0) {
            }
            if (ending)
                ending();
        });
    }
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &action, nullptr);
}

}  // namespace app
