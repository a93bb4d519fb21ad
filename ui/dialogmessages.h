#pragma once

#include <QPointer>

#include "ui/messages.h"

class QMessageBox;

namespace ui {

// The program's message service: real, modal, centred message boxes.
class DialogMessages : public MessageService {
  public:
    ~DialogMessages() override;
    bool show(MessageKind kind, const QString& caption, const QString& text,
              const QString& details) override;
    void showWait(const QString& caption, const QString& text) override;
    void hideWait() override;

  private:
    QPointer<QMessageBox> wait_;
};

}  // namespace ui
