#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <optional>
#include <vector>

#include "accounts/prestacao.h"
#include "db/connection.h"

// "Resumo das Obras": every work on one list with the figures of its whole statement, what it
// spent against its budget and when it last had an entry.
namespace contas {

struct ResumoDaObra {
    qint64 id = 0;
    QString codigo, nome;
    QString cliente;  // the client's name; empty when the work has none
    // The statement of the whole work (prestacao.h): materials and services each rounded once
    // to the cent, the fee on their sum, the amount due, the payments, the balance, the budget.
    Prestacao valores;
    // What was spent as a percentage of the budget (two decimals, halves away from zero); none
    // when the work has no budget above zero.
    std::optional<db::Numeric> usoDoOrcamento;
    QDate ultimoLancamento;  // of materials or services; invalid: none yet
    QDate ultimoPagamento;   // invalid: none yet
};

// Works have no active flag: a work is taken as active when it had an entry or a payment in the
// twelve months up to `hoje` (or any dated after it).
bool obraAtiva(const ResumoDaObra& obra, const QDate& hoje);

// The spent share of a budget: `custos` / `orcamento` in percent, two decimals, halves away from
// zero; none when there is no budget above zero.
std::optional<db::Numeric> usoDoOrcamento(const db::Numeric& custos,
                                          const std::optional<db::Numeric>& orcamento);

// What the works listed add up to, each figure the sum of the rows' own.
struct TotaisDoResumo {
    int obras = 0;
    db::Numeric orcamento{0, -2};  // of the works that have one
    db::Numeric custos{0, -2};
    db::Numeric taxa{0, -2};
    db::Numeric devido{0, -2};
    db::Numeric pago{0, -2};
    db::Numeric saldo{0, -2};
};
TotaisDoResumo totaisDoResumo(const std::vector<const ResumoDaObra*>& obras);

// The statements of the summary: four, whatever the number of works (the works with their
// clients, then the sums of materials, services and payments grouped by work in the database).
class TdmResumoObras : public QObject {
    Q_OBJECT
  public:
    explicit TdmResumoObras(db::Connection& connection, QObject* parent = nullptr);

    // Every work, by code.
    std::vector<ResumoDaObra> obras();

  private:
    db::Connection& connection_;
};

}  // namespace contas
