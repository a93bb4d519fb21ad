#include "ui/editk.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QValidator>

#include "ui/colors.h"
#include "ui/messages.h"
#include "ui/ptbr.h"

namespace ui {

namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
constexpr char16_t kBackspace = u'\b';
constexpr char16_t kEnter = u'\r';

}  // namespace

// The typing limit. Qt validates what the user types or pastes, never what the program sets,
// and an edit that shortens an over-long text is always allowed.
class TypingLimit : public QValidator {
  public:
    explicit TypingLimit(TEditK& field) : QValidator(&field), field_(field) {}
    State validate(QString& input, int&) const override {
        const int limit = field_.maxLength_;
        return limit > 0 && input.size() > limit && input.size() > field_.shownLength_ ? Invalid
                                                                                       : Acceptable;
    }

  private:
    TEditK& field_;
};

const QString& TEditK::invalidDateMessage() {
    static const QString text =
        QStringLiteral("Data inválida, digite uma data válida no formato: dd/mm/aaaa");
    return text;
}

TEditK::TEditK(QWidget* parent) : QLineEdit(parent), corFoco_(clCream()) {
    setFixedHeight(25);
    QFont f(QStringLiteral("Courier New"));
    f.setPixelSize(13);
    setFont(f);
    setBackground(this, clWindow());
    setValidator(new TypingLimit(*this));
    connect(this, &QLineEdit::textChanged, this,
            [this](const QString& t) { shownLength_ = t.size(); });
}

void TEditK::focusInEvent(QFocusEvent* e) {
    if (!focus_.realIn(e)) {
        QLineEdit::focusInEvent(e);
        return;
    }
    setBackground(this, corFoco_);
    if (numero_) {
        QString kept;
        for (QChar c : text())
            if (isDigit(c) || c == u',' || c == u'-')
                kept += c;
        if (kept != text())
            setText(kept);
    }
    QLineEdit::focusInEvent(e);
    selectAll();
    Q_EMIT entered();
}

void TEditK::focusOutEvent(QFocusEvent* e) {
    if (!focus_.realOut(e)) {
        QLineEdit::focusOutEvent(e);
        return;
    }
    setBackground(this, clWindow());
    bool refocus = false;
    if (numero_)
        formatNumber(&refocus);
    if (data_ && (dataRequerida_ || !text().isEmpty()))
        checkDate(&refocus);
    QLineEdit::focusOutEvent(e);
    if (refocus)
        setFocus(Qt::OtherFocusReason);
    Q_EMIT exited();
}

void TEditK::formatNumber(bool* refocus) {
    if (const auto value = ptbr::parseDecimal(text())) {
        if (moeda_)
            setText(ptbr::formatCurrency(*value, casaDecimal_));
        else if (porcentagem_)
            setText(ptbr::formatPercent(*value, casaDecimal_));
        else
            setText(ptbr::formatNumber(*value, casaDecimal_));
        return;
    }
    if (const auto zero = ptbr::zeroText(moeda_, porcentagem_, casaDecimal_))
        setText(*zero);
    *refocus = true;
}

std::optional<db::Numeric> TEditK::valor() const {
    const auto typed = ptbr::parseDecimal(SomenteNumeros(text()));
    if (!typed)
        return std::nullopt;
    return ptbr::toNumeric(*typed, casaDecimal_);
}

void TEditK::setValor(const db::Numeric& value) {
    const ptbr::Decimal d = ptbr::fromNumeric(value);
    if (moeda_)
        setText(ptbr::formatCurrency(value, casaDecimal_));
    else if (porcentagem_)
        setText(ptbr::formatPercent(d, casaDecimal_));
    else
        setText(ptbr::formatNumber(value, casaDecimal_));
}

void TEditK::checkDate(bool* refocus) {
    if (ptbr::parseDate(text()))
        return;
    informacao(invalidDateMessage());
    setText(ptbr::formatDate(QDate::currentDate()));
    *refocus = true;
    Q_EMIT dataRecusada();
}

QChar TEditK::filterCharacter(QChar c) {
    const bool control = c == kBackspace || c == kEnter;
    if (numero_ && casaDecimal_ != 0) {
        if (!(isDigit(c) || c == u',' || c == u'.' || control))
            c = QChar();
        else if (c == u'.' || c == u',')
            c = u',';
    } else if (numero_) {
        if (!(isDigit(c) || control))
            c = QChar();
    }
    if (data_) {
        if (!c.isNull() && !(isDigit(c) || c == u',' || c == u'.' || control))
            c = QChar();
        if (text().size() == 10 && !ptbr::parseDate(text())) {
            informacao(invalidDateMessage());
            clear();
            setFocus(Qt::OtherFocusReason);
            Q_EMIT dataRecusada();
        }
    }
    if (numbersOnly_ && !c.isNull() && !control && !isDigit(c))
        c = QChar();
    if (charCase_ == CharCase::Upper && !c.isNull())
        c = c.toUpper();
    return c;
}

void TEditK::keyPressEvent(QKeyEvent* e) {
    // Key down: the slashes of a date go in before the third and the fifth digit.
    const int key = e->key();
    if (data_ && key != Qt::Key_Delete && key != Qt::Key_Backspace) {
        if (text().size() == 2) {
            setText(text() + u'/');
            setCursorPosition(3);
        }
        if (text().size() == 5) {
            setText(text() + u'/');
            setCursorPosition(6);
        }
    }
    if (onKeyDown)
        onKeyDown(key);

    // The character typed, if the key gives one. Shortcuts and other control keys go through.
    const QString typed = e->text();
    // Alt (AltGr) combinations still type characters, so only Ctrl and Meta make a shortcut.
    const bool shortcut = e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    if (typed.size() != 1 || shortcut ||
        (typed[0].category() == QChar::Other_Control && typed[0] != kBackspace &&
         typed[0] != kEnter)) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    QChar c = filterCharacter(typed[0]);
    if (onKeyPress)
        onKeyPress(c);
    if (c.isNull()) {
        e->accept();
        return;
    }
    if (c == typed[0]) {
        QLineEdit::keyPressEvent(e);
    } else {
        QKeyEvent changed(e->type(), e->key(), e->modifiers(), QString(c), e->isAutoRepeat());
        QLineEdit::keyPressEvent(&changed);
    }
}

TEditK* campo(QWidget* parent, const QString& objectName, int maxLength) {
    auto* e = new TEditK(parent);
    e->setObjectName(objectName);
    e->setMaxLength(maxLength);
    return e;
}

TEditK* campoDeValor(QWidget* parent, const QString& objectName, bool moeda, int decimais) {
    auto* e = campo(parent, objectName, 20);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setNumero(true);
    e->setMoeda(moeda);
    e->setCasaDecimal(decimais);
    return e;
}

}  // namespace ui
