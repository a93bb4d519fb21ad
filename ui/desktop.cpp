/*
 * Opens URLs through one replaceable function kept in a function-local static, which by default
 * calls the system's open action. installUrlOpener swaps it and returns the one it replaces.
 */
#include "ui/desktop.h"

#include <QDesktopServices>

namespace ui {

namespace {
UrlOpener& current() {
    static UrlOpener opener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return opener;
}
}  // namespace

UrlOpener installUrlOpener(UrlOpener opener) {
    UrlOpener previous = std::move(current());
    // A null opener puts back the system default.
    current() = opener ? std::move(opener)
                       : UrlOpener([](const QUrl& url) { return QDesktopServices::openUrl(url); });
    return previous;
}

bool openUrl(const QUrl& url) {
    return current()(url);
}

}  // namespace ui
