/*
 * Keeps, as globals, the installed message service and the choice between Portuguese and standard
 * captions. Each message function takes its caption from the kind and hands text and details to
 * the service. Only confirma returns the service's answer; the others discard it. WaitBox calls
 * showWait when built and hideWait when destroyed.
 */
#include "ui/messages.h"

#include <QApplication>

namespace ui {

namespace {
MessageService* g_service = nullptr;
bool g_translated = false;
}  // namespace

MessageService* installMessageService(MessageService* service) {
    MessageService* previous = g_service;
    // Null is stored as given. Unlike the file-dialog and modal hosts, there is no default service
    // to fall back to.
    g_service = service;
    return previous;
}

MessageService& messageService() {
    // The check exists only in debug builds.
    Q_ASSERT_X(g_service, "messageService", "no message service installed");
    return *g_service;
}

void TraduzDialogos() {
    g_translated = true;
}
void restoreStandardDialogs() {
    g_translated = false;
}

QString captionFor(MessageKind kind) {
    switch (kind) {
        case MessageKind::Information:
            return g_translated ? QStringLiteral("Informação") : QStringLiteral("Information");
        case MessageKind::Warning:
            // Once translated, a warning shares the "Informação" caption with information. Only
            // the standard captions tell the two apart.
            return g_translated ? QStringLiteral("Informação") : QStringLiteral("Warning");
        case MessageKind::Error:
            return g_translated ? QStringLiteral("Erro") : QStringLiteral("Error");
        case MessageKind::Confirmation:
            return g_translated ? QStringLiteral("Confirme") : QStringLiteral("Confirm");
        case MessageKind::Plain:
        case MessageKind::DefaultError:
            // These two kinds ignore the translation switch and always use the application's name.
            return QApplication::applicationName();
    }
    return {};
}

QString yesText() {
    return g_translated ? QStringLiteral("Sim") : QStringLiteral("&Yes");
}
QString noText() {
    return g_translated ? QStringLiteral("Não") : QStringLiteral("&No");
}

static bool showKind(MessageKind kind, const QString& text, const QString& details = {}) {
    return messageService().show(kind, captionFor(kind), text, details);
}

void informacao(const QString& text, const QString& details) {
    showKind(MessageKind::Information, text, details);
}
void aviso(const QString& text, const QString& details) {
    showKind(MessageKind::Warning, text, details);
}
void erro(const QString& text, const QString& details) {
    showKind(MessageKind::Error, text, details);
}
bool confirma(const QString& text) {
    return showKind(MessageKind::Confirmation, text);
}
void mensagem(const QString& text) {
    showKind(MessageKind::Plain, text);
}
void defaultErrorBox(const QString& text) {
    showKind(MessageKind::DefaultError, text);
}

WaitBox::WaitBox(const QString& text) {
    // The wait box uses the Information caption, so it follows the translation switch too.
    messageService().showWait(captionFor(MessageKind::Information), text);
}
WaitBox::~WaitBox() {
    messageService().hideWait();
}

}  // namespace ui
