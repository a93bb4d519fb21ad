#pragma once

#include <QString>

#include "ui/messages.h"

namespace ui {

// For unattended runs (scripts, tests of the whole program): every message is appended to a file
// as one line "kind<TAB>caption<TAB>text", and "<TAB>details" when it has any (line breaks
// written as \r), instead of being shown; confirmations are answered "Sim". Chosen by
// TARVENIL_MESSAGES_FILE.
class LogMessages : public MessageService {
  public:
    explicit LogMessages(QString path) : path_(std::move(path)) {}
    bool show(MessageKind kind, const QString& caption, const QString& text,
              const QString& details) override;
    void showWait(const QString& caption, const QString& text) override;
    void hideWait() override {}

    static QString kindName(MessageKind kind);

  private:
    void append(const QString& kind, const QString& caption, const QString& text);
    QString path_;
};

}  // namespace ui
