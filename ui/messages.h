#pragma once

#include <QString>
#include <memory>

namespace ui {

enum class MessageKind {
    Information,   // "Informação", information icon, OK
    Warning,       // "Informação", warning icon, OK: a database operation that failed
    Error,         // "Erro", error icon, OK
    Confirmation,  // "Confirme", question icon, "Sim"/"Não"
    Plain,         // application title, no icon, OK
    DefaultError,  // the default error box: application title, the error's text, OK
};

// Every message of the program goes through the installed service. The program installs one that
// shows real dialogs; tests install a recorder, so no modal box ever blocks them.
class MessageService {
  public:
    virtual ~MessageService() = default;
    // Returns true for OK and "Sim", false for "Não". The text uses "\r" for line breaks.
    // `details`, when not empty, is what lies behind the message (the database's own error
    // text): out of the way, but there for the user to read or copy for the support.
    virtual bool show(MessageKind kind, const QString& caption, const QString& text,
                      const QString& details) = 0;
    virtual void showWait(const QString& caption, const QString& text) = 0;
    virtual void hideWait() = 0;
};

// Replaces the service; returns the previous one (the caller keeps it alive if it wants it back).
MessageService* installMessageService(MessageService* service);
MessageService& messageService();

// Standard captions until TraduzDialogos runs; Portuguese ones afterwards.
void TraduzDialogos();
// Back to the standard captions (only tests need this).
void restoreStandardDialogs();
QString captionFor(MessageKind kind);
QString yesText();
QString noText();

// The message kinds, with their captions.
void informacao(const QString& text, const QString& details = {});
void aviso(const QString& text, const QString& details = {});
void erro(const QString& text, const QString& details = {});
bool confirma(const QString& text);
void mensagem(const QString& text);
void defaultErrorBox(const QString& text);

// The wait box: shown on construction, removed on destruction.
class WaitBox {
  public:
    explicit WaitBox(const QString& text);
    ~WaitBox();
    WaitBox(const WaitBox&) = delete;
    WaitBox& operator=(const WaitBox&) = delete;
};

}  // namespace ui
