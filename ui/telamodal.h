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
    void changeEvent(QEvent* e) override;
    void reject() override;

  private:
    // Fixed size (so no window manager offers to maximise or resize it), wide enough for its
    // contents and its caption, centred on the desktop at every showing.
    void encaixa();

    QSize tamanhoBase_;
    bool inFormShow_ = false;
    bool closing_ = false;
};

}  // namespace ui
