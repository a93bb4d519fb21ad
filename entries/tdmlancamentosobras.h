#pragma once

#include <QDate>
#include <QObject>
#include <optional>

#include "db/dataset.h"
#include "db/query.h"
#include "entries/etapas.h"
#include "entries/filtro.h"
#include "entries/obraaberta.h"
#include "registers/common/escolha.h"

namespace lancamentos {

// An entry as the entry dialogs read and write it.
struct Lancamento {
    qint64 idObra = 0;
    QDate data;
    qint64 idItem = 0;  // the material or the service
    db::Numeric quant;
    db::Numeric valor;
    QString obs;
    qint64 idPrestador = 0;  // services: 0 when no provider did the work
    qint64 idEtapa = 0;      // the work's stage; 0: none ("Sem etapa")
    qint64 versao = 0;       // the record version read: an alteration needs it unchanged
    // Read with the entry, for the dialog's fields; the codes are those a new entry is inserted
    // with.
    QString codigo, descricao, unidade, codigoPrestador, nomePrestador;
};

// An entry's total, quantity times unit value, exact; none when it is beyond what a money column
// holds (R$ 9.999.999.999.999,99), which no entry may be.
std::optional<db::Numeric> totalDoLancamento(const db::Numeric& quant, const db::Numeric& valor);

// The statements of the work entries: the work by its code, the two lists of the loaded work,
// the items by code, and one entry read, inserted, altered or deleted. Every write runs in its
// own transaction, rolled back when it fails; the error goes on to the caller.
class TdmLancamentosObras : public QObject {
    Q_OBJECT
  public:
    explicit TdmLancamentosObras(db::Connection& connection, QObject* parent = nullptr);

    db::DataSet cdsMateriais;
    db::DataSet cdsServicos;
    db::Query SQLQLancamentosObras;  // single-row look-ups and writes

    db::DataSet& lista(Tipo tipo) { return tipo == Tipo::Materiais ? cdsMateriais : cdsServicos; }
    // The works' stages, on the same connection.
    TdmEtapas& etapas() { return etapas_; }
    // The statement of a list; its one parameter is :idobra.
    static const QString& sqlDaLista(Tipo tipo);

    // By code as stored. The work comes with its name, person in charge and telephone.
    std::optional<registros::Escolha> obra(const QString& codigo);
    std::optional<registros::Escolha> material(const QString& codigo);
    std::optional<registros::Escolha> servico(const QString& codigo);
    std::optional<registros::Escolha> prestador(const QString& codigo);

    // The work with this id as its reports name it; none when it is not there.
    std::optional<Obra> obraPorId(qint64 id);
    // The code and name of the work's client; empty for a work without one (or whose client
    // was removed).
    std::pair<QString, QString> clienteDaObra(qint64 idObra);

    // Both lists of a work, by date (work 0: both empty).
    void abreLancamentos(qint64 idObra);
    // The lists' statements again; their filters stay.
    void atualizaListas();
    // The sum of the line totals of the rows a list shows (its filter applied), exact.
    db::SomaExata total(Tipo tipo) const;

    std::optional<Lancamento> lancamento(Tipo tipo, qint64 id);
    // A new entry of the work `l.idObra`, whose material or service, and provider (services;
    // none when empty), are given by their codes (`l.codigo`, `l.codigoPrestador`). False, with
    // nothing stored, when one of them, the work or its stage is not there (another station
    // deleted it) or is inactive: the caller looks them up to tell which. Runs in the caller's
    // transaction, or alone.
    bool insere(Tipo tipo, const Lancamento& l);
    // False when no entry has that id any more (deleted by another station): nothing changed.
    // Refused when another station deleted the entry, or changed it after `l` was read.
    db::Alteracao altera(Tipo tipo, qint64 id, const Lancamento& l);
    // False when another station deleted it first: nothing was deleted here.
    bool exclui(Tipo tipo, qint64 id);

  private:
    std::optional<registros::Escolha> umaLinha(const QString& sql, const QString& codigo);
    qint64 grava(const QString& sql, const db::Params& params);
    db::Params valores(Tipo tipo, const Lancamento& l) const;

    db::Connection& connection_;
    TdmEtapas etapas_{connection_};
};

}  // namespace lancamentos
