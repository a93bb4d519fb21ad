#pragma once

#include <QDate>
#include <optional>

#include "db/connection.h"
#include "db/numeric.h"

// The statement of a work for a period ("Prestação de Contas"): what was spent on materials
// and services, the administration fee on it, what the client owes, what he paid, the balance.
namespace lancamentos {

struct Prestacao {
    db::Numeric materiais{0, -2};
    db::Numeric servicos{0, -2};
    db::Numeric custos{0, -2};  // materials + services
    db::Numeric taxa{0, -2};    // the fee on the costs
    db::Numeric devido{0, -2};  // costs + fee
    db::Numeric pago{0, -2};    // payments received
    db::Numeric saldo{0, -2};   // owed - paid: what the client still owes (negative: credit)
};

// The figures from the exact sums: the line totals of the period (5 decimals, as the lists
// hold them) rounded once to the cent, halves away from zero; the fee is `taxaPercentual`
// percent of the rounded costs, rounded the same way.
Prestacao calculaPrestacao(const db::Numeric& materiais, const db::Numeric& servicos,
                           const db::Numeric& taxaPercentual, const db::Numeric& pagamentos);

// The statement of work `idObra` from `inicio` to `fim` (both included; an invalid date leaves
// that side open), read from the database with the work's own fee (0 when it has none).
Prestacao prestacaoDaObra(db::Connection& c, qint64 idObra, const QDate& inicio, const QDate& fim);

}  // namespace lancamentos
