#pragma once

#include <QObject>

#include "db/dataset.h"
#include "db/query.h"
#include "registers/common/registro.h"

namespace registros {

// The data module of a register: the working query of its editor and the list that its list and
// lookup show. The list starts open on a statement that returns no row.
class TdmRegistro : public QObject {
    Q_OBJECT
  public:
    TdmRegistro(db::Connection& connection, const Registro& registro, QObject* parent = nullptr);

    const Registro& registro() const { return registro_; }

    db::Query sqlq;   // working query
    db::DataSet cds;  // list rows, filled by the list query

    // Replaces the list query and reloads the rows.
    void abreLista(const QString& sql, const db::Params& params = {}) { cds.open(sql, params); }
    // The list query again, with its last statement and parameters.
    void atualizaLista() { cds.refresh(); }

  private:
    const Registro& registro_;
};

}  // namespace registros
