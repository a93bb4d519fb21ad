#pragma once

#include <QDate>
#include <optional>
#include <vector>

#include "db/connection.h"
#include "db/numeric.h"

// The statement of a work for a period ("Prestação de Contas"): what was spent on materials
// and services, the administration fee on it, what the client owes, what he paid, the balance.
namespace contas {

struct Prestacao {
    db::Numeric materiais{0, -2};
    db::Numeric servicos{0, -2};
    db::Numeric custos{0, -2};  // materials + services
    db::Numeric taxa{0, -2};    // the fee on the costs
    db::Numeric devido{0, -2};  // costs + fee
    db::Numeric pago{0, -2};    // payments received
    db::Numeric saldo{0, -2};   // owed - paid: what the client still owes (negative: credit)
    db::Numeric taxaPercentual{0, -2};
    std::optional<db::Numeric> orcamento;  // the work's planned budget, when it has one
};

// The figures from the exact sums: the line totals of the period (5 decimals, as the lists
// hold them) rounded once to the cent, halves away from zero; the fee is `taxaPercentual`
// percent of the rounded costs, rounded the same way.
Prestacao calculaPrestacao(const db::Numeric& materiais, const db::Numeric& servicos,
                           const db::Numeric& taxaPercentual, const db::Numeric& pagamentos);

// What entries cost, summed by the database without passing 64 bits: two columns of a SELECT
// on materiaisobras or servicosobras, read back with somaLida from the first of them (`col`)
// and put together exactly by the program.
extern const QString kSomaDosLancamentos;
db::SomaExata somaLida(const db::RowSet& r, int row, int col);

// The statement of work `idObra` from `inicio` to `fim` (both included; an invalid date leaves
// that side open), read from the database with the work's own fee (0 when it has none) and
// its budget.
Prestacao prestacaoDaObra(db::Connection& c, qint64 idObra, const QDate& inicio, const QDate& fim);

// The work's planned budget; none when it has not one.
std::optional<db::Numeric> orcamentoDaObra(db::Connection& c, qint64 idObra);

// The payments of the work in the period, by date: DATA, VALOR, OBS.
db::RowSet pagamentosDoPeriodo(db::Connection& c, qint64 idObra, const QDate& inicio,
                               const QDate& fim);

// What went into a work in one month, exact (the line totals' sum, not rounded).
struct CustoDoMes {
    QDate mes;  // its first day
    db::Numeric materiais{0, -5};
    db::Numeric servicos{0, -5};
};

// The work's spending month by month over the same period, from the first month with an entry
// to the last, months without one included (at zero); empty when the period has no entries.
std::vector<CustoDoMes> custosPorMes(db::Connection& c, qint64 idObra, const QDate& inicio,
                                     const QDate& fim);

}  // namespace contas
