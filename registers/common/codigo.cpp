/*
 * Turns typed codes into the fixed-width form that the tables store and search, and works out the
 * next free six-digit code.
 */
#include "registers/common/codigo.h"

#include <stdexcept>

namespace registros {

int larguraDoCodigo(RegraCodigo regra) {
    return regra == RegraCodigo::Material ? 15 : 6;
}

QString formaDoCodigo(RegraCodigo regra, const QString& digitado) {
    if (regra == RegraCodigo::Material)
        return digitado.trimmed().rightJustified(larguraDoCodigo(regra), u' ');
    bool ok = false;
    const qlonglong n = digitado.trimmed().toLongLong(&ok);
    if (!ok)
        throw std::runtime_error(
            QStringLiteral("'%1' não é um código válido.").arg(digitado).toStdString());
    return QString::number(n).rightJustified(larguraDoCodigo(regra), u'0');
}

QString filtroDeCodigo(RegraCodigo regra, const QString& digitado) {
    if (regra == RegraCodigo::Material)
        return formaDoCodigo(regra, digitado);
    // This text is neither trimmed nor read as a number: "12" gives "000012", while a seven-digit
    // text stays as it was typed.
    return digitado.rightJustified(6, u'0');
}

QString proximoCodigo(const QString& maior) {
    if (maior.trimmed().isEmpty())
        return QStringLiteral("000001");
    // "000099" is read as 99 and gives "000100".
    return formaDoCodigo(RegraCodigo::SeisDigitos,
                         QString::number(maior.trimmed().toLongLong() + 1));
}

}  // namespace registros
