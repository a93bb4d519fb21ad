/*
 * Fills test tables by plain SQL, with no program logic in between. `add` runs an INSERT and finds
 * the new row as its table's highest id, so every other helper reports its row that way. The
 * constructor inserts one material and one service, and `lanca` uses their ids. Values that are
 * optional arrive as text and are written into the SQL as they are, or as NULL when empty.
 */
#include "support/livro.h"

namespace testing {

Livro::Livro(db::Connection& conexao) : c(conexao) {
    material =
        add("INSERT INTO materiais (codigo, descricao, unidade, valor, ai) VALUES "
            "('            123', 'CIMENTO', 'SC', 2, 'A')");
    servico =
        add("INSERT INTO servicos (codigo, descricao, unidade, valor, ai) VALUES "
            "('000001', 'REBOCO', 'M2', 30, 'A')");
}

// The table name is the third word of the statement, so each statement must begin "INSERT INTO
// <table> " with single spaces; "INSERT INTO obras (..." gives "obras". The row returned is the
// one that holds the highest id.
qint64 Livro::add(const QString& sql, const db::Params& p) {
    c.execute(sql, p);
    const QString table = sql.section(u' ', 2, 2);
    return c.query("SELECT MAX(id) FROM " + table).integer(0, 0);
}

qint64 Livro::obra(const QString& codigo, const QString& nome, const QString& cliente,
                   const QString& orcamento, const QString& taxa) {
    // The client takes the work's code. Without a client name, `idcli` stays 0 and is bound as 0.
    qint64 idcli = 0;
    if (!cliente.isEmpty())
        idcli = add("INSERT INTO clientes (codigo, nome, ai) VALUES (:c, :n, 'A')",
                    {{"c", codigo}, {"n", cliente}});
    return add(QStringLiteral("INSERT INTO obras (codigo, nome, idcli, orcamento, taxaadm) "
                              "VALUES (:c, :n, :cli, %1, %2)")
                   .arg(orcamento.isEmpty() ? "NULL" : orcamento, taxa.isEmpty() ? "NULL" : taxa),
               {{"c", codigo}, {"n", nome}, {"cli", idcli}});
}

qint64 Livro::etapa(qint64 obra, int ordem, const QString& nome, const QString& orcamento,
                    const QString& inicio, const QString& fim) {
    // Empty becomes NULL; text is quoted and numbers are not. For example, "X" with `texto` true
    // becomes 'X', and "500" with `texto` false stays 500.
    const auto ou = [](const QString& v, bool texto) {
        return v.isEmpty() ? QStringLiteral("NULL") : texto ? QStringLiteral("'%1'").arg(v) : v;
    };
    return add(QStringLiteral("INSERT INTO etapas (idobra, ordem, nome, orcamento, inicio, fim) "
                              "VALUES (:o, :ordem, :n, %1, %2, %3)")
                   .arg(ou(orcamento, false), ou(inicio, true), ou(fim, true)),
               {{"o", obra}, {"ordem", ordem}, {"n", nome}});
}

void Livro::lanca(const char* tabela, qint64 obra, const QString& data, const QString& quant,
                  const QString& valor, qint64 etapa) {
    // Each `arg` call fills the lowest placeholders still left: first %1 to %3, then %4 with the
    // item's id, then %5 and %6. An `etapa` of 0 is bound as a null QVariant, so the column gets
    // NULL.
    const bool m = qstrcmp(tabela, "materiaisobras") == 0;
    c.execute(QStringLiteral("INSERT INTO %1 (idobra, data, %2, quant, valor, obs, idetapa) "
                             "VALUES (:o, '%3', %4, %5, %6, '', :e)")
                  .arg(QLatin1String(tabela), QLatin1String(m ? "idmaterial" : "idservico"), data)
                  .arg(m ? material : servico)
                  .arg(quant, valor),
              {{"o", obra}, {"e", etapa ? QVariant(etapa) : QVariant()}});
}

void Livro::paga(qint64 obra, const QString& data, const QString& valor) {
    // The date is quoted in the SQL and the value is inserted as it is.
    c.execute(QStringLiteral("INSERT INTO pagamentos (idobra, data, valor, obs) VALUES "
                             "(:o, '%1', %2, '')")
                  .arg(data, valor),
              {{"o", obra}});
}

}  // namespace testing
