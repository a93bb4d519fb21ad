#include "registers/common/tdmregistro.h"

namespace registros {

TdmRegistro::TdmRegistro(db::Connection& connection, const Registro& registro, QObject* parent)
    : QObject(parent), sqlq(connection), cds(connection), registro_(registro) {
    cds.open(QStringLiteral("SELECT %1 FROM %2 WHERE %3id=0")
                 .arg(registro.sql.colunasLista, registro.sql.tabela, registro.sql.alias));
}

}  // namespace registros
