#pragma once

#include <QDateTime>
#include <QImage>

#include "accounts/orcamentoetapas.h"
#include "entries/relatorio.h"
#include "report/documento.h"

namespace contas {

// What the stages' document prints: the page header (company and work), the figures of the
// period and the two charts.
struct DadosDasEtapas {
    lancamentos::CabecalhoDaObra obra;
    OrcamentoPorEtapas valores;
    QImage grafico;  // planned against spent per stage; null: none
    QImage curva;    // the physical-financial curve; null: none
};

// The document's data with both charts drawn at the size they print.
DadosDasEtapas dadosDasEtapas(const lancamentos::CabecalhoDaObra& obra,
                              const OrcamentoPorEtapas& valores);

// The mark after the name of a stage that spent more than its budget, and the note that says so
// under the table.
inline const QString kMarcaDeEstouro = QStringLiteral(" (*)");
inline const QString kNotaDeEstouro =
    QStringLiteral("(*) Etapa com gasto acima do orçamento previsto.");

// "Orçamento por Etapas": the page header of the reports on a work, the period, one line per
// stage (planned months, budget, materials, services, spent, difference, share of the budget;
// a stage over its budget marked), the totals and what the client paid, and the two charts,
// laid out on pages.
relatorio::Documento relatorioDasEtapas(const DadosDasEtapas& dados, const QDateTime& quando);

}  // namespace contas
