#pragma once

#include <QString>

#include "db/connection.h"

namespace testing {

// A ledger to fill by hand on a test database: a material and a service to put on works, and
// works, their clients, stages, entries and payments, written straight into their tables as
// stations of any age would have.
struct Livro {
    db::Connection& c;
    qint64 material = 0, servico = 0;  // CIMENTO R$ 2 (code 123), REBOCO R$ 30 (000001)

    explicit Livro(db::Connection& conexao);

    // Runs an INSERT and gives the highest id of its table: the row it made.
    qint64 add(const QString& sql, const db::Params& p = {});
    // A work: its code and name, its client's name (none: no client), budget and fee (empty:
    // NULL).
    qint64 obra(const QString& codigo, const QString& nome, const QString& cliente = {},
                const QString& orcamento = {}, const QString& taxa = {});
    // A stage: its place, name, budget and months (empty: NULL).
    qint64 etapa(qint64 obra, int ordem, const QString& nome, const QString& orcamento = {},
                 const QString& inicio = {}, const QString& fim = {});
    // An entry of the material or the service (`tabela`: materiaisobras or servicosobras) on a
    // date, in a stage (0: none).
    void lanca(const char* tabela, qint64 obra, const QString& data, const QString& quant,
               const QString& valor, qint64 etapa = 0);
    void paga(qint64 obra, const QString& data, const QString& valor);
};

}  // namespace testing
