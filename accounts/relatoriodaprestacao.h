#pragma once

#include <QDate>
#include <QDateTime>
#include <QImage>
#include <optional>
#include <vector>

#include "accounts/graficodecustos.h"
#include "accounts/orcamentoetapas.h"
#include "accounts/prestacao.h"
#include "accounts/tdmpagamentos.h"
#include "db/rowset.h"
#include "entries/relatorio.h"
#include "report/documento.h"

namespace contas {

// What the statement of a work prints: the work, the period (an invalid date leaves its side
// open), the figures, the payments of the period (DATA, VALOR, OBS) and the cost chart; and,
// when the statement is detailed by stage, what each stage spent in the period (lines that add
// up to the statement's costs: orcamentoetapas.h).
struct DadosDaPrestacao {
    lancamentos::CabecalhoDaObra obra;
    QDate inicio, fim;
    Prestacao valores;
    db::RowSet pagamentos;
    QImage grafico;
    std::optional<std::vector<LinhaDaEtapa>> etapas = {};  // none: not detailed
};

// The open work's statement and cost chart for a period (invalid dates: open sides), read from
// the database now; `linhas` are the company's header lines and logo.
DadosDaPrestacao dadosDaPrestacao(const lancamentos::ObraAberta& aberta, TdmPagamentos& dm,
                                  const utilitarios::CabecalhoDosRelatorios& linhas,
                                  const QDate& inicio, const QDate& fim);
DadosDoGrafico dadosDoGrafico(const lancamentos::ObraAberta& aberta, TdmPagamentos& dm,
                              const QDate& inicio, const QDate& fim);

// How the statement names a period: "01/03/2024 a 31/03/2024", "a partir de 01/03/2024",
// "até 31/03/2024", "todo o período".
QString descricaoDoPeriodo(const QDate& inicio, const QDate& fim);

// "Prestação de Contas": the page header of the entries report under its own title, the
// period and the figures, the stages' spending when detailed, the payments received, and the
// cost chart, laid out on pages.
relatorio::Documento relatorioDePrestacao(const DadosDaPrestacao& dados, const QDateTime& quando);

}  // namespace contas
