#include "registers/common/tdmregistro.h"

namespace registros {

Sql sqlDaTabela(const QString& tabela) {
    Sql s;
    s.tabela = tabela;
    s.carrega =
        QStringLiteral("SELECT t.*, t.rdb$record_version AS versao FROM %1 t WHERE t.id = :id")
            .arg(tabela);
    s.maiorCodigo = QStringLiteral("SELECT MAX(codigo) AS maior FROM %1").arg(tabela);
    s.codigoDeOutro =
        QStringLiteral("SELECT codigo FROM %1 WHERE codigo = :codigo AND id != :id").arg(tabela);
    s.codigo = QStringLiteral("SELECT codigo FROM %1 WHERE codigo = :codigo").arg(tabela);
    s.exclui = {QStringLiteral("DELETE FROM %1 WHERE id=:id").arg(tabela)};
    return s;
}

TdmRegistro::TdmRegistro(db::Connection& connection, const Registro& registro, QObject* parent)
    : QObject(parent), sqlq(connection), cds(connection), registro_(registro) {
    cds.open(QStringLiteral("SELECT %1 FROM %2 WHERE %3id=0")
                 .arg(registro.sql.colunasLista, registro.sql.tabela, registro.sql.alias));
}

}  // namespace registros
