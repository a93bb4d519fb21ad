/*
 * Builds the standard controls that share one look and the helpers that place them on screens.
 * Labels, buttons, check boxes, radio buttons and combo boxes get a fixed 25-pixel height, bold
 * Arial and the window background. Buttons and combo boxes switch to the tooltip background on
 * every focus change. TMemoK switches to its focus colour and emits entered/exited only on the
 * changes focus_ reports as real. TMemoK sends typed characters and pasted text through accepted,
 * which applies the length limit, capitals and the one-line rule.
 */
#include "ui/controls.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/colors.h"
#include "ui/icons.h"
#include "ui/textorecebido.h"

namespace ui {

namespace {

QFont arial(int points, bool bold) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

template <class W>
void standardLook(W* w, const QFont& font) {
    w->setFixedHeight(25);
    w->setFont(font);
    setBackground(w, clWindow());
}

}  // namespace

TLabelK::TLabelK(const QString& text, QWidget* parent) : QLabel(text, parent) {
    standardLook(this, arial(9, true));
}

TBitBtnK::TBitBtnK(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    standardLook(this, arial(8, true));
}

// Buttons and combo boxes run no handlers of their own, so their colour simply follows the
// focus, also when a message box takes it: a focus moved elsewhere while the box was up must
// not leave the button coloured.
void TBitBtnK::focusInEvent(QFocusEvent* e) {
    setBackground(this, clInfoBk());
    QPushButton::focusInEvent(e);
}

void TBitBtnK::focusOutEvent(QFocusEvent* e) {
    setBackground(this, clWindow());
    QPushButton::focusOutEvent(e);
}

// Enter presses the button that has the focus, as on the desktop the program comes from.
void TBitBtnK::keyPressEvent(QKeyEvent* e) {
    // Only a bare Return or Enter clicks; with Shift, Ctrl or any other modifier the key goes to
    // QPushButton as usual.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        e->modifiers() == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(e);
}

TBitBtnK* botao(QWidget* parent, const QString& objectName, const QString& caption,
                const QString& icon, const QColor& colour) {
    auto* b = new TBitBtnK(caption, parent);
    b->setObjectName(objectName);
    // The caption without its accelerator mark is the text for the badge, so "&Salvar" gives
    // "Salvar".
    b->setIcon(themeIcon(icon, QString(caption).remove(u'&'), colour));
    // An auto-default button would become a dialog's default button whenever it took the focus,
    // which would change what Enter does in the fields.
    b->setAutoDefault(false);
    return b;
}

TBitBtnK* botaoDeFigura(QWidget* parent, const QString& objectName, const QString& hint,
                        const QString& icon, const QString& letter, const QColor& colour) {
    auto* b = new TBitBtnK(QString(), parent);
    b->setObjectName(objectName);
    b->setIcon(themeIcon(icon, letter, colour));
    b->setToolTip(hint);
    b->setAutoDefault(false);
    b->setFixedWidth(40);
    return b;
}

QHBoxLayout* linhaDeBotoes(std::initializer_list<QPushButton*> botoes, int largura) {
    auto* linha = new QHBoxLayout;
    // The stretch comes before the buttons, so they gather at the right end of the row.
    linha->addStretch();
    for (QPushButton* b : botoes) {
        b->setMinimumWidth(largura);
        linha->addWidget(b);
    }
    return linha;
}

QGridLayout* corpoDeDialogo(QWidget* dialogo, std::initializer_list<QPushButton*> botoes) {
    auto* grade = new QGridLayout;
    // Passing the dialog installs this layout as the dialog's own. The stretch between the grid
    // and the buttons keeps the fields at the top and the buttons at the bottom.
    auto* corpo = new QVBoxLayout(dialogo);
    corpo->addLayout(grade);
    corpo->addStretch();
    corpo->addLayout(linhaDeBotoes(botoes));
    return grade;
}

TLabelK* rotulado(QGridLayout* grid, int row, int column, int span, const QString& label,
                  QWidget* control) {
    auto* l = new TLabelK(label, control->parentWidget());
    // The label paints no background of its own, so the grid's surface shows behind it.
    l->setAutoFillBackground(false);
    l->setBuddy(control);
    grid->addWidget(l, row, column, 1, span);
    grid->addWidget(control, row + 1, column, 1, span);
    return l;
}

void ordemDeTab(std::initializer_list<QWidget*> controls) {
    QWidget* previous = nullptr;
    for (QWidget* w : controls) {
        // A skipped entry does not break the chain: {a, nullptr, c} links a directly to c.
        if (!w)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

TMemoK::TMemoK(QWidget* parent) : QPlainTextEdit(parent), corFoco_(clCream()) {
    setMinimumHeight(25);
    QFont f(QStringLiteral("Courier New"));
    f.setPointSize(10);
    setFont(f);
    setBackground(this, clWindow());
    setTabChangesFocus(true);
}

void TMemoK::focusInEvent(QFocusEvent* e) {
    // realIn is asked only once, so the background and the entered signal always agree. The signal
    // goes out after Qt has handled the focus.
    const bool real = focus_.realIn(e);
    if (real)
        setBackground(this, corFoco_);
    QPlainTextEdit::focusInEvent(e);
    if (real)
        Q_EMIT entered();
}

void TMemoK::focusOutEvent(QFocusEvent* e) {
    const bool real = focus_.realOut(e);
    if (real)
        setBackground(this, clWindow());
    QPlainTextEdit::focusOutEvent(e);
    if (real)
        Q_EMIT exited();
}

QString TMemoK::accepted(QString text, bool whole) {
    // A room of -1 means no limit. The selected text will be replaced, so it counts as free room:
    // with a limit of 10, a text of 8 and 3 characters selected, the room is 5. The room is
    // clamped at 0 when the text is already over the limit.
    qsizetype room = -1;
    if (maxLength_ > 0)
        room = std::max<qsizetype>(
            0, maxLength_ - toPlainText().size() + textCursor().selectedText().size());
    const TextoRecebido r = recebeTexto(std::move(text), upperCase_, !wantReturns_, room);
    // Only a whole pasted text reports that it was cut; a typed character that does not fit is
    // dropped silently.
    if (whole)
        avisaTextoCortado(this, r);
    return r.texto;
}

void TMemoK::keyPressEvent(QKeyEvent* e) {
    const bool isReturn = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (isReturn && !wantReturns_) {
        // Ignoring the key lets it travel to the parent instead of entering a line break.
        e->ignore();  // goes to the window (its default button), not into the note
        return;
    }
    const QString typed = e->text();
    if (typed.size() == 1 && typed[0].isPrint() &&
        !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const QString text = accepted(typed, false);
        // An empty result means the character was refused, so the key is swallowed.
        if (text.isEmpty())
            return;
        insertPlainText(text);
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void TMemoK::insertFromMimeData(const QMimeData* source) {
    // Data without text is neither pasted nor dropped.
    if (source->hasText())
        insertPlainText(accepted(source->text(), true));
}

TCheckBoxK::TCheckBoxK(const QString& text, QWidget* parent) : QCheckBox(text, parent) {
    standardLook(this, arial(9, true));
}

TRadioButtonK::TRadioButtonK(const QString& text, QWidget* parent) : QRadioButton(text, parent) {
    standardLook(this, arial(9, true));
}

TComboBoxK::TComboBoxK(QWidget* parent) : QComboBox(parent) {
    standardLook(this, arial(9, true));
}

void TComboBoxK::focusInEvent(QFocusEvent* e) {
    // As with TBitBtnK, the colour follows every focus change without a real-change check.
    setBackground(this, clInfoBk());
    QComboBox::focusInEvent(e);
}

void TComboBoxK::focusOutEvent(QFocusEvent* e) {
    setBackground(this, clWindow());
    QComboBox::focusOutEvent(e);
}

}  // namespace ui
