/*
 * Reads and writes the one-row tables `config` and `versao` through the connection. umValor gives
 * the first column of the first row, or none when the table is empty.
 */
#include "utilities/tdmconfig.h"

#include "db/connection.h"

namespace utilitarios {

namespace {

std::optional<QString> umValor(db::Connection& c, const QString& sql) {
    const db::RowSet r = c.query(sql);
    if (r.isEmpty())
        return std::nullopt;
    return r.text(0, 0);
}

}  // namespace

std::optional<QString> TdmConfig::mostrarNovasVersoes() {
    return umValor(c_, QStringLiteral("SELECT mostrarnovasversoes FROM config"));
}

void TdmConfig::defineMostrarNovasVersoes(const QString& valor) {
    db::gravaLinhaUnica(
        c_, QStringLiteral("UPDATE config SET mostrarnovasversoes =:mostrarnovasversoes"),
        QStringLiteral("INSERT INTO config (mostrarnovasversoes) VALUES (:mostrarnovasversoes)"),
        {{QStringLiteral("mostrarnovasversoes"), valor}});
}

std::optional<QString> TdmConfig::versao() {
    const auto v = umValor(c_, QStringLiteral("SELECT versao FROM versao"));
    // Trimmed so that padding stored with the version does not take part in comparisons.
    return v ? std::optional<QString>(v->trimmed()) : std::nullopt;
}

void TdmConfig::defineVersao(const QString& versao) {
    db::gravaLinhaUnica(c_, QStringLiteral("UPDATE versao SET versao= :versao"),
                        QStringLiteral("INSERT INTO versao (versao) VALUES (:versao)"),
                        {{QStringLiteral("versao"), versao}});
}

}  // namespace utilitarios
