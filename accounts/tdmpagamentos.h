#pragma once

#include <QDate>
#include <QObject>
#include <optional>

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

// The statements of a work's payments: the list of the loaded work by date, its exact total,
// and one payment read, inserted, altered or deleted, each write in a transaction of its own.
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
    void exclui(qint64 id);

  private:
    db::Connection& connection_;
};

}  // namespace contas
