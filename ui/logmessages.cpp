/*
 * Writes each message as one line appended to a text file instead of showing it. show turns the
 * kind into a fixed name and joins text and details with a tab. showWait logs under the kind
 * "wait".
 */
#include "ui/logmessages.h"

#include <QFile>

namespace ui {

QString LogMessages::kindName(MessageKind kind) {
    switch (kind) {
        case MessageKind::Information:
            return QStringLiteral("information");
        case MessageKind::Warning:
            return QStringLiteral("warning");
        case MessageKind::Error:
            return QStringLiteral("error");
        case MessageKind::Confirmation:
            return QStringLiteral("confirmation");
        case MessageKind::Plain:
            return QStringLiteral("plain");
        case MessageKind::DefaultError:
            return QStringLiteral("default-error");
    }
    return {};
}

void LogMessages::append(const QString& kind, const QString& caption, const QString& text) {
    QFile f(path_);
    // When the file cannot be opened, the message is dropped without a word. Each call opens the
    // file again and closes it when the QFile goes out of scope.
    if (!f.open(QIODevice::Append))
        return;
    QString line = kind + u'\t' + caption + u'\t' + text;
    // Both \r and \n become the two characters \r, so a message with line breaks still takes a
    // single line.
    line.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\r"));
    f.write((line + u'\n').toUtf8());
}

bool LogMessages::show(MessageKind kind, const QString& caption, const QString& text,
                       const QString& details) {
    append(kindName(kind), caption, details.isEmpty() ? text : text + u'\t' + details);
    // Always true, so every confirmation counts as answered yes.
    return true;
}

void LogMessages::showWait(const QString& caption, const QString& text) {
    append(QStringLiteral("wait"), caption, text);
}

}  // namespace ui
