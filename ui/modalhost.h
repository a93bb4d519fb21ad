#pragma once

class QDialog;

namespace ui {

// Every screen is shown modally through the installed host. The program's host runs the
// dialog's own event loop; tests install one that drives the dialog and returns, so a test can
// work a screen that another screen opens.
class ModalHost {
  public:
    virtual ~ModalHost() = default;
    virtual int exec(QDialog& dialog) = 0;
};

ModalHost* installModalHost(ModalHost* host);
// Shows `dialog` modally and returns its result when it closes.
int showModal(QDialog& dialog);

}  // namespace ui
