#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <optional>
#include <vector>

#include "db/connection.h"
#include "db/numeric.h"

// "Orçamento por Etapas": what each stage of a work spent over a period against what was planned
// for it, and the physical-financial curve of the work (planned, spent and received, month by
// month, cumulative).
namespace contas {

// A stage's line. The "Sem etapa" line (id 0) gathers the entries without a stage, and those
// whose stage is not one of the work's.
struct LinhaDaEtapa {
    qint64 idEtapa = 0;
    QString nome;
    std::optional<db::Numeric> orcamento;  // planned; none when the stage has no budget
    QDate inicio, fim;                     // planned months (first day); invalid: not planned
    db::Numeric materiais{0, -2};
    db::Numeric servicos{0, -2};
    db::Numeric gasto{0, -2};                   // materials + services
    std::optional<db::Numeric> diferenca;       // planned - spent; none without a budget
    std::optional<db::Numeric> usoDoOrcamento;  // percent, two decimals; none without a budget
    bool estourada = false;                     // spent more than its budget
};

// One month of the curve: what was planned for it, and the three cumulative figures from the
// start of the period (or of the work, for an open start) to its end.
struct MesDaCurva {
    QDate mes;  // its first day
    db::Numeric previsto{0, -2};
    db::Numeric previstoAcumulado{0, -2};
    db::Numeric gastoAcumulado{0, -2};
    db::Numeric recebidoAcumulado{0, -2};
};

struct OrcamentoPorEtapas {
    qint64 idObra = 0;
    QDate inicio, fim;
    std::vector<LinhaDaEtapa> etapas;  // the work's order, then "Sem etapa" when it has entries
    // The totals: materials and services each the exact sum of the period's entries rounded
    // once to the cent (the entries screen's and the statement's figures); the budget is the
    // sum of the stages' that have one (none when no stage has one).
    db::Numeric materiais{0, -2};
    db::Numeric servicos{0, -2};
    db::Numeric gasto{0, -2};
    std::optional<db::Numeric> orcamento;
    std::optional<db::Numeric> diferenca;
    std::optional<db::Numeric> usoDoOrcamento;
    db::Numeric recebido{0, -2};                 // the client's payments in the period
    std::optional<db::Numeric> orcamentoDaObra;  // the work's own budget, from its register
    std::vector<MesDaCurva> curva;               // empty when nothing was planned, spent or paid
};

// The stages' figures of work `idObra` from `inicio` to `fim` (both included; an invalid date
// leaves that side open).
//
// Each stage's materials and services are its entries' exact sum rounded to the cent. When the
// lines so rounded would not add up to the totals (each rounded once), the cents of difference
// go to the lines whose exact sums the rounding moved the most the other way, one cent each, so
// that the lines always add up to the totals, as a printed table must.
//
// The curve runs month by month over the months that had anything planned, spent or received,
// within the period, at most the last kMesesNoGrafico of them (what came before is carried in
// the cumulative figures). What was planned for a stage is its budget spread evenly over its
// planned months, from its start to its end month (both included; the cents that do not divide
// evenly go one each to its first months). A stage with a budget and only one of its months
// planned has all of it in that month; with neither, in the work's first month: the earliest
// planned month of any of its stages or, when none is planned, the month of its first entry or
// payment (the period's first month for a work with neither; without that either, such a budget
// stays off the curve). The three cumulative figures count what falls within the period only:
// a planned month counts when any of its days is in the period. Spent is materials and services
// each rounded once, so the last month's figure is the period's total.
OrcamentoPorEtapas orcamentoPorEtapas(db::Connection& c, qint64 idObra, const QDate& inicio,
                                      const QDate& fim);

// A budget spread over `meses` months: the same share each, the cents left over one each to the
// first months.
std::vector<db::Numeric> rateioMensal(const db::Numeric& orcamento, int meses);

// The statements of the stages' budget; a fixed number of them whatever the number of stages:
// the stages, the entries' sums grouped by stage and month (materials and services), the
// payments and the work's budget.
class TdmOrcamentoEtapas : public QObject {
    Q_OBJECT
  public:
    explicit TdmOrcamentoEtapas(db::Connection& connection, QObject* parent = nullptr);

    OrcamentoPorEtapas orcamento(qint64 idObra, const QDate& inicio, const QDate& fim) {
        return orcamentoPorEtapas(connection_, idObra, inicio, fim);
    }

  private:
    db::Connection& connection_;
};

}  // namespace contas
