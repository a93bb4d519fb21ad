#pragma once

#include <QColor>
#include <QLineEdit>
#include <functional>
#include <optional>

#include "db/numeric.h"

#include "ui/focus.h"

namespace ui {

// The single-line field of every screen: a focus colour, a numeric mode (key filter, and the
// value formatted as number, money or percentage on leaving), a date mode (slashes inserted
// while typing, the date checked) and upper case.
//
// The field does its own work first and then the screen's: `entered()` and `exited()` are the
// screen's enter and exit handlers, `onKeyPress` may change or drop (set to 0) the character
// typed, `onKeyDown` sees every key. So an exit handler always sees the text already formatted,
// and it runs even when the field has just taken the focus back after a failed check.
class TEditK : public QLineEdit {
    Q_OBJECT
  public:
    enum class CharCase { Normal, Upper };

    explicit TEditK(QWidget* parent = nullptr);

    bool Numero() const { return numero_; }
    void setNumero(bool v) { numero_ = v; }
    bool Moeda() const { return moeda_; }
    void setMoeda(bool v) { moeda_ = v; }
    bool Porcentagem() const { return porcentagem_; }
    void setPorcentagem(bool v) { porcentagem_ = v; }
    int CasaDecimal() const { return casaDecimal_; }
    void setCasaDecimal(int v) { casaDecimal_ = v; }
    QColor CorFoco() const { return corFoco_; }
    void setCorFoco(const QColor& c) { corFoco_ = c; }
    bool Data() const { return data_; }
    void setData(bool v) { data_ = v; }
    bool DataRequerida() const { return dataRequerida_; }
    void setDataRequerida(bool v) { dataRequerida_ = v; }
    CharCase charCase() const { return charCase_; }
    void setCharCase(CharCase c) { charCase_ = c; }
    // The most characters the user can type or paste (0: no limit). Unlike QLineEdit's own
    // limit it never cuts a text the program sets, such as a formatted amount.
    void setMaxLength(int n) { maxLength_ = n; }
    int maxLength() const { return maxLength_; }
    // The bounds of a number, those of the column it goes to: `digitos` digits in all (a
    // NUMERIC(15,2) holds 15, 13 of them before the comma; 0: no bound) and whether it may be
    // negative. A number beyond them is refused with its message when the field is left.
    void setDigitos(int n) { digitos_ = n; }
    void setNegativos(bool v) { negativos_ = v; }
    // An empty number field stays empty (a value never given) instead of taking zero.
    bool Opcional() const { return opcional_; }
    void setOpcional(bool v) { opcional_ = v; }
    // Why the text cannot be the field's number (not a number, negative, beyond the bounds);
    // empty when it can, or when it is empty.
    QString recusa() const;
    // Only the digits 0 to 9 can be typed (control keys still work).
    bool NumbersOnly() const { return numbersOnly_; }
    void setNumbersOnly(bool v) { numbersOnly_ = v; }

    // The exact number the field shows, with CasaDecimal places ("R$ 1.234,50" in a money field
    // with 2 decimals is {123450, -2}); none when the text is empty or refused.
    std::optional<db::Numeric> valor() const;
    // Shows a value as the field formats it when left: money, number or percentage.
    void setValor(const db::Numeric& value);

    std::function<void(QChar& key)> onKeyPress;
    std::function<void(int key)> onKeyDown;

    static const QString& invalidDateMessage();

  Q_SIGNALS:
    void entered();
    void exited();
    // An impossible date was refused (and replaced by today's, or cleared), with its message.
    void dataRecusada();

  protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

  private:
    friend class TypingLimit;
    // Rules of the character typed; returns the character to insert, or a null QChar.
    QChar filterCharacter(QChar c);
    void userKeyPress(QKeyEvent* e);
    void formatNumber(bool* refocus);
    QString formatted(const db::Numeric& value) const;
    // The text as a number of the field, and why not when it cannot be one.
    std::optional<db::Numeric> read(QString* why) const;
    void checkDate(bool* refocus);

    bool numero_ = false;
    bool moeda_ = false;
    bool porcentagem_ = false;
    int casaDecimal_ = 0;
    QColor corFoco_;
    bool data_ = false;
    bool dataRequerida_ = true;
    bool numbersOnly_ = false;
    int maxLength_ = 0;
    int digitos_ = 0;
    bool negativos_ = false;
    bool opcional_ = false;
    QString shown_;      // the text before the edit being checked
    int userEdits_ = 0;  // inside a handler of the user's typing, pasting or dropping
    CharCase charCase_ = CharCase::Normal;
    FocusChanges focus_;
};

// A field of a screen: its object name and the most characters that can be typed (0: no limit).
TEditK* campo(QWidget* parent, const QString& objectName, int maxLength = 0);
// A right-aligned number field: money ("R$ 1.234,56") or a plain number, with `decimais` places,
// for a NUMERIC(15, decimais) column.
TEditK* campoDeValor(QWidget* parent, const QString& objectName, bool moeda, int decimais);

}  // namespace ui
