#pragma once

#include <QUrl>
#include <functional>

namespace ui {

// The system's "open" action for web pages and downloaded files. Tests install a recorder.
using UrlOpener = std::function<bool(const QUrl&)>;
UrlOpener installUrlOpener(UrlOpener opener);
bool openUrl(const QUrl& url);

}  // namespace ui
