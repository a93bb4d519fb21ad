#pragma once

#include <QObject>
#include <QString>

#include "db/numeric.h"
#include "entries/etapas.h"
#include "entries/filtro.h"

namespace lancamentos {

class TdmLancamentosObras;

// A work as its reports name it.
struct Obra {
    qint64 id = 0;  // 0: no work
    QString codigo, nome, responsavel, fone;
};

// The entries' totals as every screen and document on a work shows them. One rule for all:
// each list's figure is the exact sum of its rows' totals rounded once to the cent (halves away
// from zero), and the total of both is the sum of those two figures, so that the figures printed
// one under the other add up.
struct Totais {
    db::Numeric materiais{0, -2};
    db::Numeric servicos{0, -2};
    db::Numeric total{0, -2};
};
Totais totaisDe(const db::SomaExata& materiais, const db::SomaExata& servicos);

// How the three totals are labelled, on the screen and on paper.
inline const QString kRotuloMateriais = QStringLiteral("Valor total de materiais: ");
inline const QString kRotuloServicos = QStringLiteral("Valor total de serviços: ");
inline const QString kRotuloTotal = QStringLiteral("Valor total de materiais + serviços:");
// "Valor recebido do cliente: R$ …", under the entries' totals and under the payments list.
QString textoRecebido(const db::Numeric& total);

// The work open on the entries screen, as every part of the program reads it: the work, the
// filter in force on each list, the totals of the rows the lists show, and what the client paid
// towards it. The entries screen, the entry and filter dialogs, the report, the statement and
// the chart all read it here; the screen's labels and buttons only show it.
class ObraAberta : public QObject {
    Q_OBJECT
  public:
    explicit ObraAberta(TdmLancamentosObras& dm, QObject* parent = nullptr);

    const Obra& obra() const { return obra_; }
    qint64 id() const { return obra_.id; }
    TdmLancamentosObras& dm() const { return dm_; }

    // Opens work `id` (0: none) with both lists, both filters off. A work no longer there
    // opens as none.
    void abre(qint64 id);
    // Both lists again (their filters stay) and what was received: another station may have
    // changed either.
    void recarrega();

    // The work's stages in their order, as loaded with the lists.
    const QList<Etapa>& etapas() const { return etapas_; }
    // The stage with this id among them; none for 0 or a stage no longer there.
    const Etapa* etapa(qint64 id) const;

    const Filtro& filtro(Tipo tipo) const {
        return tipo == Tipo::Materiais ? filtroMateriais_ : filtroServicos_;
    }
    // Switches a list's filter on with these criteria, or off, and reloads.
    void filtra(Tipo tipo, const Filtro& criterios);
    void desfiltra(Tipo tipo);

    // Of the rows the lists show, summed as they were loaded.
    const Totais& totais() const { return totais_; }
    db::Numeric recebido() const { return recebido_; }
    // The payments ledger tells what the client paid, after every reload and change.
    void defineRecebido(const db::Numeric& total);

  signals:
    // The lists were loaded again (by this, or by a dialog that found its entry gone): whoever
    // keeps a figure of the work reads it again now.
    void recarregada();
    // Something shown changed: the work, a filter, a total, what was received.
    void mudou();

  private:
    void listaRecarregada();
    // Held while lists reload here: the signals go once at the end.
    class Recarga {
      public:
        explicit Recarga(ObraAberta& o) : n_(o.recarregando_) { ++n_; }
        ~Recarga() { --n_; }
        Recarga(const Recarga&) = delete;
        Recarga& operator=(const Recarga&) = delete;

      private:
        int& n_;
    };

    TdmLancamentosObras& dm_;
    Obra obra_;
    Filtro filtroMateriais_, filtroServicos_;
    Totais totais_;
    QList<Etapa> etapas_;
    db::Numeric recebido_{0, -2};
    int recarregando_ = 0;
};

}  // namespace lancamentos
