#pragma once

#include <QObject>
#include <optional>

#include "db/dataset.h"
#include "db/query.h"
#include "registers/common/registro.h"

namespace registros {

// The data module of a register: the statements of its editor, each write in a transaction of
// its own with a typed outcome (the database's errors go on to the caller, whole), and the list
// that its list and lookup show. The list starts open on a statement that returns no row.
class TdmRegistro : public QObject {
    Q_OBJECT
  public:
    TdmRegistro(db::Connection& connection, const Registro& registro, QObject* parent = nullptr);

    const Registro& registro() const { return registro_; }

    db::Query sqlq;   // working query
    db::DataSet cds;  // list rows, filled by the list query

    // The highest code stored; empty without records.
    QString maiorCodigo();
    // Whether a record has `codigo`; with `exceto`, a record other than that one.
    bool codigoEmUso(const QString& codigo, std::optional<qint64> exceto = std::nullopt);
    // The record with its version ("versao"); none when no record has that id.
    std::optional<db::RowSet> carrega(qint64 id);

    // A new record, in a transaction that never waits on another station: a code held by a
    // record saved, or being saved, meanwhile refuses it at once. With `renumera` (the code is the
    // one the editor proposed, not one the user typed) the record takes the next free code
    // instead, up to `kTentativas` times in all. Gives the code it was saved under; a refusal
    // goes on to the caller as the database's error.
    QString insere(db::Params valores, bool renumera = false);
    static constexpr int kTentativas = 20;
    // `valores` hold the record's id and the version read: refused when another station deleted
    // the record or changed it since.
    db::Alteracao altera(const db::Params& valores);
    enum class Exclusao { Feita, EmUso };
    // Refused when something refers to the record: found before, or by the database itself
    // (another station's entry for it, saved meanwhile).
    Exclusao exclui(qint64 id);

    // The list by one of the register's modes (a column it is ordered by, or the key word: the
    // records holding `texto` in a key-word column), only the active ones when asked. Ordered
    // by a column, every record shows and the first starting with `texto` becomes current. A
    // mode the register does not offer is a programming error: it throws std::logic_error.
    void abreLista(Ordem ordem, const QString& texto, bool somenteAtivos);
    // The list query again, with its last statement and parameters.
    void atualizaLista() { cds.refresh(); }

  private:
    const Registro& registro_;
};

}  // namespace registros
