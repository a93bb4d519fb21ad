#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "db/dataset.h"
#include "db/numeric.h"
#include "db/writes.h"

namespace db {
class Connection;
}

namespace lancamentos {

// A stage of a work: its place in the work's order, its name, the budget planned for it and,
// optionally, the months it is planned to start and end (the first day of each month).
struct Etapa {
    qint64 id = 0;
    qint64 idObra = 0;
    int ordem = 0;
    QString nome;
    std::optional<db::Numeric> orcamento;
    QDate inicio, fim;
    qint64 versao = 0;  // the record version read: an alteration needs it unchanged
};

// The stages' statements: a work's stages in order, one stage written or deleted, the entries a
// stage holds, and the contractor's usual list of stages, which a work's stages start from.
// Each write runs in a transaction of its own, rolled back when it fails; the database's error
// goes on to the caller.
class TdmEtapas {
  public:
    explicit TdmEtapas(db::Connection& c) : cdsEtapas(c), c_(c) {}

    // A work's stages for its register's list: id, order, name, budget, months, and how many
    // entries each holds.
    db::DataSet cdsEtapas;
    void abreLista(qint64 idObra);

    QList<Etapa> daObra(qint64 idObra) const;
    // The stage with this id; none when another station deleted it.
    std::optional<Etapa> etapa(qint64 id) const;

    // A new stage at the end of the work's order (when `e.ordem` is 0) or at its own place;
    // its id. Zero when the work is gone.
    qint64 insere(const Etapa& e);
    db::Alteracao altera(const Etapa& e);
    // The material and service entries that point at the stage.
    int lancamentos(qint64 idEtapa) const;

    enum class Exclusao {
        Feita,
        NaoEncontrada,
        ComLancamentos,  // entries point at it (another station just used it): nothing deleted
    };
    // Deletes the stage. Its entries go to the stage `destino` (0: none, "Sem etapa") when
    // `moverLancamentos`; otherwise a stage with entries is not deleted. One transaction.
    Exclusao exclui(qint64 idEtapa, bool moverLancamentos, qint64 destino = 0);

    // Swaps the places of two stages of a work in its order.
    void troca(const Etapa& a, const Etapa& b);

    // The usual list; the house list when the contractor has not kept one.
    QStringList modelo() const;
    // Keeps `nomes` as the usual list.
    void gravaModelo(const QStringList& nomes);
    // Gives the work the stages of the usual list that it does not have yet (by name), after its
    // own; how many were added.
    int aplicaModelo(qint64 idObra);

  private:
    db::Connection& c_;
};

// The house list of stages, for a contractor who has not kept his own.
QStringList etapasDaCasa();

// A planned month as the screens and documents show it ("03/2027"), and back: the first day of
// the month; none for a text that is no month (an empty text is no month either).
QString textoDoMes(const QDate& mes);
std::optional<QDate> mesDoTexto(const QString& texto);

// "Sem etapa": what an entry without a stage counts under.
inline const QString kSemEtapa = QStringLiteral("Sem etapa");

}  // namespace lancamentos
