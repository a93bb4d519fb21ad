#pragma once

#include <QDate>
#include <QObject>
#include <optional>

#include "accounts/prestacao.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/numeric.h"

namespace contas {

// A payment the client made towards a work.
struct Pagamento {
    qint64 idObra = 0;
    QDate data;
    db::Numeric valor{0, -2};
    QString obs;
    qint64 versao = 0;  // the record version read: an alteration needs it unchanged
};

// The statements of a work's accounts: the list of the loaded work's payments by date, its
// exact total, and one payment read, inserted, altered or deleted, each write in a transaction
// of its own; and the sums of its statement and chart.
class TdmPagamentos : public QObject {
    Q_OBJECT
  public:
    explicit TdmPagamentos(db::Connection& connection, QObject* parent = nullptr);

    db::DataSet cdsPagamentos;

    // The payments of a work, by date (work 0: none).
    void abre(qint64 idObra);
    void atualiza() { cdsPagamentos.refresh(); }
    // What the listed payments add up to.
    db::Numeric total() const;

    std::optional<Pagamento> pagamento(qint64 id);
    // False when the work is no longer there (deleted by another station): nothing was stored.
    bool insere(const Pagamento& p);
    // Refused when another station deleted the payment, or changed it after `p` was read.
    db::Alteracao altera(qint64 id, const Pagamento& p);
    // False when another station deleted it first: nothing was deleted here.
    bool exclui(qint64 id);

    // What the statement and the chart of work `idObra` read, over a period (prestacao.h).
    Prestacao prestacao(qint64 idObra, const QDate& inicio, const QDate& fim) {
        return prestacaoDaObra(connection_, idObra, inicio, fim);
    }
    db::RowSet pagamentos(qint64 idObra, const QDate& inicio, const QDate& fim) {
        return pagamentosDoPeriodo(connection_, idObra, inicio, fim);
    }
    std::vector<CustoDoMes> custos(qint64 idObra, const QDate& inicio, const QDate& fim) {
        return custosPorMes(connection_, idObra, inicio, fim);
    }
    std::optional<db::Numeric> orcamento(qint64 idObra) {
        return orcamentoDaObra(connection_, idObra);
    }

  private:
    db::Connection& connection_;
};

}  // namespace contas
