#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <deque>
#include <functional>

#include "ui/filedialogs.h"
#include "ui/messages.h"
#include "ui/modalhost.h"

namespace testing {

// Records every message instead of showing it; confirmations take the queued answers ("Sim"
// when none is queued). An optional hook runs while a message is "on screen".
class RecordingMessages : public ui::MessageService {
  public:
    struct Shown {
        ui::MessageKind kind;
        QString caption;
        QString text;
        QString details;
    };

    bool show(ui::MessageKind kind, const QString& caption, const QString& text,
              const QString& details) override;
    void showWait(const QString& caption, const QString& text) override;
    void hideWait() override { waitVisible = false; }

    void clear() { shown.clear(); }
    QStringList texts() const;
    const Shown& last() const { return shown.last(); }

    QList<Shown> shown;
    std::deque<bool> answers;
    bool waitVisible = false;
    std::function<void(const Shown&)> onShow;
};

// Drives modal screens: each exec() shows the dialog, runs the next queued script on it (which
// types and clicks like a user) and returns the dialog's result. A dialog with no script left
// is closed at once as rejected.
class ScriptedModalHost : public ui::ModalHost {
  public:
    using Script = std::function<void(QDialog&)>;
    int exec(QDialog& dialog) override;

    std::deque<Script> scripts;
    QStringList opened;  // object names of the dialogs shown, in order
};

// Answers the file dialogs from a queue; an empty answer is a cancel. Installed while it lives.
class ScriptedFiles : public ui::FileDialogService {
  public:
    ScriptedFiles() { previous_ = ui::installFileDialogService(this); }
    ~ScriptedFiles() override { ui::installFileDialogService(previous_); }
    QString arquivoParaSalvar(const ui::OpcoesArquivo&) override { return next(); }
    QString arquivoParaAbrir(const ui::OpcoesArquivo&) override { return next(); }

    std::deque<QString> answers;
    int asked = 0;

  private:
    QString next();
    ui::FileDialogService* previous_ = nullptr;
};

}  // namespace testing
