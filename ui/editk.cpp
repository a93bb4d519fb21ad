#include "ui/editk.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QValidator>
#include <algorithm>

#include "ui/colors.h"
#include "ui/messages.h"
#include "ui/ptbr.h"
#include "ui/textorecebido.h"

namespace ui {

namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
constexpr char16_t kBackspace = u'\b';
constexpr char16_t kEnter = u'\r';

}  // namespace

// What the user types, pastes or drops, checked as it comes in. Qt runs the validator on the
// program's texts too; those are taken as they are. A typed character was filtered already; over
// the limit it is refused, as is any edit that lengthens a text already over it. A text that comes
// in whole follows the typing rules too: one line, capitals, and as much of it as fits, said when
// cut.
class TypingLimit : public QValidator {
  public:
    explicit TypingLimit(TEditK& field) : QValidator(&field), field_(field) {}
    State validate(QString& input, int& pos) const override {
        if (field_.userEdits_ == 0)
            return Acceptable;
        const QString& before = field_.shown_;
        const int limit = field_.maxLength_;
        // The edit is what lies between the ends the texts share.
        qsizetype head = 0;
        while (head < before.size() && head < input.size() && before[head] == input[head])
            ++head;
        qsizetype tail = 0;
        while (tail < before.size() - head && tail < input.size() - head &&
               before[before.size() - 1 - tail] == input[input.size() - 1 - tail])
            ++tail;
        const qsizetype added = input.size() - head - tail;
        if (added <= 1)
            return limit > 0 && input.size() > limit && input.size() > before.size() ? Invalid
                                                                                     : Acceptable;
        const qsizetype kept = input.size() - added;
        const qsizetype room = limit <= 0 ? -1 : std::max<qsizetype>(0, limit - kept);
        const TextoRecebido r = recebeTexto(
            input.mid(head, added), field_.charCase_ == TEditK::CharCase::Upper, true, room);
        input = input.left(head) + r.texto + input.right(tail);
        pos = int(head + r.texto.size());
        avisaTextoCortado(&field_, r);
        return Acceptable;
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
    connect(this, &QLineEdit::textChanged, this, [this](const QString& t) { shown_ = t; });
}

namespace {

// Marks the edits made while it lives as the user's.
class UserEdit {
  public:
    explicit UserEdit(int& depth) : depth_(depth) { ++depth_; }
    ~UserEdit() { --depth_; }
    UserEdit(const UserEdit&) = delete;
    UserEdit& operator=(const UserEdit&) = delete;

  private:
    int& depth_;
};

}  // namespace

void TEditK::inputMethodEvent(QInputMethodEvent* e) {
    UserEdit user(userEdits_);
    QLineEdit::inputMethodEvent(e);
}

void TEditK::dropEvent(QDropEvent* e) {
    UserEdit user(userEdits_);
    QLineEdit::dropEvent(e);
}

void TEditK::mouseReleaseEvent(QMouseEvent* e) {
    UserEdit user(userEdits_);  // the middle button pastes the selection
    QLineEdit::mouseReleaseEvent(e);
}

void TEditK::contextMenuEvent(QContextMenuEvent* e) {
    UserEdit user(userEdits_);  // its "Colar" runs while the menu is open
    QLineEdit::contextMenuEvent(e);
}

// Only Qt's own handling of the key is the user's edit: what the screen's key handlers set is
// the program's.
void TEditK::userKeyPress(QKeyEvent* e) {
    UserEdit user(userEdits_);
    QLineEdit::keyPressEvent(e);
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
    if (opcional_ && text().trimmed().isEmpty()) {
        clear();
        return;
    }
    QString why;
    if (const auto value = read(&why)) {
        setText(formatted(*value));
        return;
    }
    if (!text().trimmed().isEmpty())
        informacao(why);
    if (opcional_)
        clear();
    else if (const auto zero = ptbr::zeroText(moeda_, porcentagem_, casaDecimal_))
        setText(*zero);
    *refocus = true;
}

std::optional<db::Numeric> TEditK::read(QString* why) const {
    const auto typed = ptbr::parseAmount(text());
    const auto value = typed ? ptbr::toNumeric(*typed, casaDecimal_) : std::nullopt;
    if (!typed) {
        *why = QStringLiteral(
                   "'%1' não é um valor válido, digite um valor como 1.234,56 e tente "
                   "novamente.")
                   .arg(text().trimmed());
        return std::nullopt;
    }
    if (typed->negative && !negativos_ && (!value || value->value != 0)) {
        *why = QStringLiteral(
            "Este campo não aceita valores negativos, digite um valor positivo e "
            "tente novamente.");
        return std::nullopt;
    }
    const int digitos = digitos_ > 0 ? digitos_ : 18;
    qint64 bound = 1;
    for (int i = 0; i < digitos; ++i)
        bound *= 10;
    if (!value || value->value >= bound || value->value <= -bound) {
        *why = QStringLiteral("O valor máximo deste campo é %1, altere o valor e tente novamente.")
                   .arg(formatted(db::Numeric{bound - 1, -casaDecimal_}));
        return std::nullopt;
    }
    return value;
}

QString TEditK::recusa() const {
    QString why;
    if (text().trimmed().isEmpty() || read(&why))
        return {};
    return why;
}

std::optional<db::Numeric> TEditK::valor() const {
    QString why;
    return text().trimmed().isEmpty() ? std::nullopt : read(&why);
}

QString TEditK::formatted(const db::Numeric& value) const {
    if (moeda_)
        return ptbr::formatCurrency(value, casaDecimal_);
    if (porcentagem_)
        return ptbr::formatPercent(ptbr::fromNumeric(value), casaDecimal_);
    return ptbr::formatNumber(value, casaDecimal_);
}

void TEditK::setValor(const db::Numeric& value) {
    setText(formatted(value));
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
    // A minus goes in, so that leaving the field can say when a negative is not taken.
    if (numero_ && casaDecimal_ != 0) {
        if (!(isDigit(c) || c == u',' || c == u'.' || c == u'-' || control))
            c = QChar();
        else if (c == u'.' || c == u',')
            c = u',';
    } else if (numero_) {
        if (!(isDigit(c) || c == u'-' || control))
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
        userKeyPress(e);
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
        userKeyPress(e);
    } else {
        QKeyEvent changed(e->type(), e->key(), e->modifiers(), QString(c), e->isAutoRepeat());
        userKeyPress(&changed);
    }
}

TEditK* campo(QWidget* parent, const QString& objectName, int maxLength) {
    auto* e = new TEditK(parent);
    e->setObjectName(objectName);
    e->setMaxLength(maxLength);
    return e;
}

TEditK* campoDeValor(QWidget* parent, const QString& objectName, bool moeda, int decimais) {
    auto* e = campo(parent, objectName, 23);  // "R$ 9.999.999.999.999,99"
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setNumero(true);
    e->setMoeda(moeda);
    e->setCasaDecimal(decimais);
    e->setDigitos(15);
    return e;
}

}  // namespace ui
