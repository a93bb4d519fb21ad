#pragma once

#include <QDateTime>
#include <vector>

#include "accounts/resumoobras.h"
#include "report/documento.h"
#include "utilities/fcabec.h"

namespace contas {

// What the summary prints: the company's header lines, the filter in force (empty: none) and
// the works as the screen lists them, in its order.
struct DadosDoResumo {
    utilitarios::CabecalhoDosRelatorios linhas;
    QString filtro;
    std::vector<const ResumoDaObra*> obras;
};

// The summary's texts as the screen and the report show them: dd/mm/yyyy, R$ 1.234,56,
// "45,67 %"; empty when there is none (no budget, no entry yet).
QString textoDoUso(const std::optional<db::Numeric>& uso);
QString textoDaData(const QDate& data);

// "Resumo das Obras", on landscape pages: the company's header lines, the title, the run's
// date, time and page, the filter, one line per work with its figures, and the totals line.
relatorio::Documento relatorioDoResumo(const DadosDoResumo& dados, const QDateTime& quando);

}  // namespace contas
