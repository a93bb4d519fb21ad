#pragma once

#include <QDialog>

namespace ui {

// A screen of the program: created once, shown modally again and again. Each showing starts
// with the screen's FormShow. It has no title-bar buttons and Escape does not close it: only its
// own buttons (or its own code) do, through fecha().
class TelaModal : public QDialog {
    Q_OBJECT
  public:
    explicit TelaModal(QWidget* parent = nullptr);

    // Closes the screen now; from inside FormShow the close waits for the screen to be up.
    void fecha(int result = QDialog::Rejected);

  protected:
    virtual void FormShow() {}
    void showEvent(QShowEvent* e) override;
    void reject() override;

  private:
    bool inFormShow_ = false;
    bool closing_ = false;
};

}  // namespace ui
