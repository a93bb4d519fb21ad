#pragma once

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ui/focus.h"

// The standard controls with the look the screens share. Buttons and lists take the tooltip
// background while focused, memos their focus colour; every one goes back to the window
// background when the focus moves on.
namespace ui {

class TLabelK : public QLabel {
    Q_OBJECT
  public:
    explicit TLabelK(const QString& text = {}, QWidget* parent = nullptr);
};

class TBitBtnK : public QPushButton {
    Q_OBJECT
  public:
    explicit TBitBtnK(const QString& text = {}, QWidget* parent = nullptr);

  protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

// A button of the screens: its object name, caption (an "&" marks the accelerator) and a picture of
// the icon theme, drawn in `colour` when the theme lacks it.
TBitBtnK* botao(QWidget* parent, const QString& objectName, const QString& caption,
                const QString& icon, const QColor& colour = QColor(0x2a, 0x6f, 0xb0));

// A button with only a picture (a badge with `letter` when the theme lacks the icon) and a
// tooltip, sized for a row of fields.
TBitBtnK* botaoDeFigura(QWidget* parent, const QString& objectName, const QString& hint,
                        const QString& icon, const QString& letter, const QColor& colour);

// Puts `control` at (row + 1, column) of `grid` with its label above it, spanning `span`
// columns; the label is the control's buddy. Returns the label.
TLabelK* rotulado(QGridLayout* grid, int row, int column, int span, const QString& label,
                  QWidget* control);

// A row of buttons on the right, each at least `largura` pixels wide.
QHBoxLayout* linhaDeBotoes(std::initializer_list<QPushButton*> botoes, int largura = 120);

// The body of a small dialog: a grid of fields at the top, the buttons at the bottom right.
// Returns the grid.
QGridLayout* corpoDeDialogo(QWidget* dialogo, std::initializer_list<QPushButton*> botoes);

// Tab goes through `controls` in this order (null entries are skipped).
void ordemDeTab(std::initializer_list<QWidget*> controls);

class TMemoK : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit TMemoK(QWidget* parent = nullptr);

    QColor CorFoco() const { return corFoco_; }
    void setCorFoco(const QColor& c) { corFoco_ = c; }
    // Screens keep notes on one line, in capitals, up to a length.
    void setMaxLength(int n) { maxLength_ = n; }
    int maxLength() const { return maxLength_; }
    void setUpperCase(bool on) { upperCase_ = on; }
    void setWantReturns(bool on) { wantReturns_ = on; }
    void setReadOnlyK(bool on) { setReadOnly(on); }

  Q_SIGNALS:
    void entered();
    void exited();

  protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;

  private:
    // What of a typed character or a whole pasted text goes in; a cut paste is told.
    QString accepted(QString text, bool whole);

    QColor corFoco_;
    int maxLength_ = 0;
    bool upperCase_ = false;
    bool wantReturns_ = true;
    FocusChanges focus_;
};

class TCheckBoxK : public QCheckBox {
    Q_OBJECT
  public:
    explicit TCheckBoxK(const QString& text = {}, QWidget* parent = nullptr);
};

class TRadioButtonK : public QRadioButton {
    Q_OBJECT
  public:
    explicit TRadioButtonK(const QString& text = {}, QWidget* parent = nullptr);
};

class TComboBoxK : public QComboBox {
    Q_OBJECT
  public:
    explicit TComboBoxK(QWidget* parent = nullptr);

  protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};

}  // namespace ui
