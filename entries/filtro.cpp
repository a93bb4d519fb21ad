/*
 * Turns a Filtro's text fields into a row predicate for db::DataSet and into the button's and
 * report's texts. condicao parses the criteria once into a shared Criterios captured by the
 * returned lambda. The lambda finds the column positions on the first row of each RowSet it sees
 * and reuses them for later rows.
 */
#include "entries/filtro.h"

#include <memory>
#include <optional>

#include "ui/ptbr.h"

namespace lancamentos {

namespace {
// Blank and whitespace-only fields count as no criterion.
bool preenchido(const QString& s) {
    return !s.trimmed().isEmpty();
}
}  // namespace

bool Filtro::vazio() const {
    return !preenchido(codigo) && !preenchido(dataInicial) && !preenchido(dataFinal) &&
           !preenchido(prestador) && !etapa;
}

db::DataSet::Filter Filtro::condicao() const {
    struct Criterios {
        std::optional<QString> codigo, prestador;
        std::optional<QDate> inicial, final;
        std::optional<qint64> etapa;
        bool impossivel = false;
        // Column positions, found in the first row walked.
        const db::RowSet* colunasDe = nullptr;
        int cCodigo = -1, cPrestador = -1, cData = -1, cEtapa = -1;
    };
    auto c = std::make_shared<Criterios>();
    // The stage is copied as it is, since an empty optional already means any stage.
    c->etapa = etapa;
    if (preenchido(codigo))
        c->codigo = codigo;
    if (preenchido(prestador))
        c->prestador = prestador;
    const auto data = [&](const QString& texto, std::optional<QDate>& destino) {
        if (!preenchido(texto))
            return;
        destino = ptbr::parseDate(texto);
        // An unparseable date makes the filter reject every row instead of ignoring that
        // criterion.
        if (!destino)
            c->impossivel = true;
    };
    data(dataInicial, c->inicial);
    data(dataFinal, c->final);
    return [c](const db::RowSet& rows, int row) {
        if (c->impossivel)
            return false;
        if (c->colunasDe != &rows) {
            c->colunasDe = &rows;
            c->cCodigo = rows.requireColumn(QStringLiteral("CODIGO"));
            c->cData = rows.requireColumn(QStringLiteral("DATA"));
            // Only the columns of the criteria in use are required, so a list without
            // CODIGOPRESTADOR works while prestador is empty.
            c->cPrestador =
                c->prestador ? rows.requireColumn(QStringLiteral("CODIGOPRESTADOR")) : -1;
            c->cEtapa = c->etapa ? rows.requireColumn(QStringLiteral("IDETAPA")) : -1;
        }
        if (c->codigo && rows.text(row, c->cCodigo) != *c->codigo)
            return false;
        if (c->inicial || c->final) {
            const QDate d = rows.date(row, c->cData);
            // With either bound set, a row without a valid date fails; the bounds are inclusive,
            // so a row dated exactly dataFinal passes.
            if (!d.isValid() || (c->inicial && d < *c->inicial) || (c->final && d > *c->final))
                return false;
        }
        if (c->prestador && rows.text(row, c->cPrestador) != *c->prestador)
            return false;
        if (c->etapa) {
            // A null stage reads as 0, which matches the "Sem etapa" criterion.
            const qint64 e = rows.isNull(row, c->cEtapa) ? 0 : rows.integer(row, c->cEtapa);
            if (e != *c->etapa)
                return false;
        }
        return true;
    };
}

QString Filtro::legenda() const {
    return ativo ? QStringLiteral("Desativar Filtro") : QStringLiteral("Filtrar");
}

QColor Filtro::cor(const QColor& textoDaJanela) const {
    return ativo ? QColor(Qt::red) : textoDaJanela;
}

QString Filtro::descricao(Tipo tipo) const {
    if (!ativo)
        return {};
    QString s = QStringLiteral("Dados do Filtro:");
    // Each filled part ends in a semicolon and shows the field's own text, not the parsed date.
    const auto parte = [&](const QString& rotulo, const QString& texto) {
        if (preenchido(texto))
            s += rotulo + texto + u';';
    };
    parte(QStringLiteral(" Data maior que "), dataInicial);
    parte(QStringLiteral(" Data menor que:"), dataFinal);
    if (tipo == Tipo::Materiais) {
        parte(QStringLiteral(" Código Material igual a:"), codigo);
    } else {
        parte(QStringLiteral(" Cód.Serv.igual a:"), codigo);
        parte(QStringLiteral(" Cód.Prest.Serv.igual a:"), prestador);
    }
    if (etapa)
        parte(QStringLiteral(" Etapa igual a: "), nomeDaEtapa);
    return s;
}

}  // namespace lancamentos
