#pragma once

#include <QColor>
#include <QString>
#include <optional>

#include "db/dataset.h"

namespace lancamentos {

// The two ledgers of a work.
enum class Tipo { Materiais, Servicos };

// A filter of an entries list: the criteria as its dialog's fields hold them (codes in their
// stored form, dates as dd/mm/yyyy; an empty text is no criterion) and whether it is on.
// Everything the screens show of a filter comes from here.
struct Filtro {
    QString codigo;
    QString dataInicial;
    QString dataFinal;
    QString prestador;  // services only
    // The stage: none for any; 0 for the entries without one ("Sem etapa"). A stage deleted
    // since lets no row through.
    std::optional<qint64> etapa;
    QString nomeDaEtapa;  // as the report names it
    bool ativo = false;

    // No criterion filled: such a filter cannot be switched on.
    bool vazio() const;
    // The list's row condition: every filled criterion must hold. Codes are compared with the
    // row's stored code, dates as dates with both bounds included. A date criterion that is
    // not a date lets no row through.
    db::DataSet::Filter condicao() const;
    // The filter button: "Filtrar" in the window-text colour while off, "Desativar Filtro" in
    // red while on.
    QString legenda() const;
    QColor cor(const QColor& textoDaJanela) const;
    // The report's line under the list's title: empty while off; otherwise "Dados do Filtro:"
    // and each filled criterion in the report's order, with its text as the field holds it,
    // the stage last, by its name.
    QString descricao(Tipo tipo) const;
};

}  // namespace lancamentos
