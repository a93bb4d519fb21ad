/*
 * Carries out a register's database work from its description. This covers the base statements per
 * table, code lookups, loading a record by id, inserting with renumbering on a taken code, the
 * versioned update, the guarded deletion, and the list query built from a search mode. Each write
 * opens its own transaction on the working query's connection and commits only after all its
 * statements succeed. Errors other than the handled cases go on to the caller. The constructor
 * opens the list on a condition meant to match no row, and abreLista later replaces that
 * statement.
 */
#include "registers/common/tdmregistro.h"

#include <QRandomGenerator>
#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "db/dberror.h"

namespace registros {

namespace {

// The column a list is ordered by in a mode other than the key word.
QString colunaDaOrdem(Ordem ordem) {
    // Chave has no column of its own: it leaves the switch and reaches the throw, as would any
    // value outside the enumerators.
    switch (ordem) {
        case Ordem::Codigo:
            return QStringLiteral("codigo");
        case Ordem::Nome:
            return QStringLiteral("nome");
        case Ordem::Fantasia:
            return QStringLiteral("fanta");
        case Ordem::Cnpj:
            return QStringLiteral("cnpj");
        case Ordem::Descricao:
            return QStringLiteral("descricao");
        case Ordem::Chave:
            break;
    }
    throw std::logic_error("modo de busca sem coluna");
}

}  // namespace

Sql sqlDaTabela(const QString& tabela) {
    Sql s;
    s.tabela = tabela;
    // The record version is loaded with the row so that altera can later detect a change made
    // since this read.
    s.carrega =
        QStringLiteral("SELECT t.*, t.rdb$record_version AS versao FROM %1 t WHERE t.id = :id")
            .arg(tabela);
    s.maiorCodigo = QStringLiteral("SELECT MAX(codigo) AS maior FROM %1").arg(tabela);
    // The record's own id is excluded, so saving an altered record with its unchanged code does
    // not find that code in use.
    s.codigoDeOutro =
        QStringLiteral("SELECT codigo FROM %1 WHERE codigo = :codigo AND id != :id").arg(tabela);
    s.codigo = QStringLiteral("SELECT codigo FROM %1 WHERE codigo = :codigo").arg(tabela);
    s.exclui = {QStringLiteral("DELETE FROM %1 WHERE id=:id").arg(tabela)};
    return s;
}

QString TdmRegistro::maiorCodigo() {
    const db::RowSet r = sqlq.connection().query(registro_.sql.maiorCodigo);
    return r.isEmpty() ? QString() : r.text(0, 0);
}

bool TdmRegistro::codigoEmUso(const QString& codigo, std::optional<qint64> exceto) {
    db::Connection& c = sqlq.connection();
    if (exceto)
        return !c.query(registro_.sql.codigoDeOutro,
                        {{QStringLiteral("codigo"), codigo}, {QStringLiteral("id"), *exceto}})
                    .isEmpty();
    return !c.query(registro_.sql.codigo, {{QStringLiteral("codigo"), codigo}}).isEmpty();
}

std::optional<db::RowSet> TdmRegistro::carrega(qint64 id) {
    db::RowSet r = sqlq.connection().query(registro_.sql.carrega, {{QStringLiteral("id"), id}});
    if (r.isEmpty())
        return std::nullopt;
    return r;
}

QString TdmRegistro::insere(db::Params valores, bool renumera) {
    db::Connection& c = sqlq.connection();
    // An iterator to the code parameter, kept across tries so the renumbering below changes the
    // very value the next insert binds. With no code parameter nothing is renumbered.
    const auto codigo = std::find_if(valores.begin(), valores.end(), [](const auto& p) {
        return p.first == QLatin1String("codigo");
    });
    for (int tentativa = 1;; ++tentativa) {
        try {
            // NoWait makes a clash with another station's row, committed or not, fail at once
            // instead of blocking this station.
            db::Transaction t(c, db::Transaction::Locks::NoWait);
            c.execute(registro_.sql.insere, db::paramsUsedBy(registro_.sql.insere, valores));
            t.commit();
            return codigo == valores.end() ? QString() : codigo->second.toString();
        } catch (const db::DbError& e) {
            // The error goes on when renumbering is off, when it is not a taken key, when the 20th
            // try failed, or when there is no code to change.
            if (!renumera || !e.keyTaken() || tentativa >= kTentativas || codigo == valores.end())
                throw;
        }
        // Another station's record, committed or not, holds the code. Stations that met on one
        // code would meet again on the next if they all tried it at the same instant: each waits
        // a few random milliseconds first, longer at each try (under 2 s in all).
        std::this_thread::sleep_for(
            std::chrono::milliseconds(QRandomGenerator::global()->bounded(1 + 10 * tentativa)));
        // An uncommitted insert is not seen by the highest code yet: the next code is past both.
        const QString tentado = codigo->second.toString();
        // The two candidates are compared as numbers, so leading zeros do not matter. For example,
        // if 000120 was tried while the highest visible code is 000118, the successors are 000119
        // and 000121, and 000121 is tried next.
        const QString seguinte = proximoCodigo(maiorCodigo());
        const QString depois = proximoCodigo(tentado);
        codigo->second = seguinte.toLongLong() > depois.toLongLong() ? seguinte : depois;
    }
}

db::Alteracao TdmRegistro::altera(const db::Params& valores) {
    db::Connection& c = sqlq.connection();
    // The versioned update and its check share one transaction, which is committed whatever the
    // outcome.
    db::Transaction t(c);
    const db::Alteracao feito =
        db::alteraSeNaoMudou(c, registro_.sql.altera, valores, registro_.sql.carrega);
    t.commit();
    return feito;
}

TdmRegistro::Exclusao TdmRegistro::exclui(qint64 id) {
    db::Connection& c = sqlq.connection();
    const db::Params params{{QStringLiteral("id"), id}};
    // The in-use query runs before the transaction. A reference saved between it and the deletes
    // is caught by the database in the handler below.
    if (!registro_.sql.emUso.isEmpty() && !c.query(registro_.sql.emUso, params).isEmpty())
        return Exclusao::EmUso;
    db::Transaction t(c);
    try {
        // The statements run in list order, all with the same id parameter.
        for (const QString& statement : registro_.sql.exclui)
            c.execute(statement, params);
    } catch (const db::DbError& e) {
        // Only a missing-reference error becomes EmUso; the transaction is never committed.
        if (e.missingReference())
            return Exclusao::EmUso;  // rolled back as the transaction goes
        throw;
    }
    t.commit();
    return Exclusao::Feita;
}

void TdmRegistro::abreLista(Ordem ordem, const QString& texto, bool somenteAtivos) {
    const Registro& r = registro_;
    // The mode must be one the register lists; an enumerator that merely has a column is not
    // enough.
    bool oferecido = false;
    for (const ModoBusca& m : r.modos)
        oferecido = oferecido || m.ordem == ordem;
    if (!oferecido)
        throw std::logic_error(QStringLiteral("Modo de busca desconhecido: %1")
                                   .arg(static_cast<int>(ordem))
                                   .toStdString());
    const bool chave = ordem == Ordem::Chave;
    // The order column is the mode's own, never typed text.
    const QString coluna = chave ? r.ordemChave : colunaDaOrdem(ordem);
    QStringList condicoes;
    db::Params params;
    // In key-word mode an empty text adds no filter, so every record shows, ordered by ordemChave.
    if (chave && !texto.isEmpty()) {
        QStringList likes;
        for (const QString& c : r.colunasChave)
            likes << c + QStringLiteral(" LIKE :chave");
        // With columns nome and fanta this gives "(nome LIKE :chave OR fanta LIKE :chave)". The
        // parentheses keep the active-only condition ANDed with both alternatives.
        condicoes << (likes.size() > 1 ? u'(' + likes.join(QStringLiteral(" OR ")) + u')'
                                       : likes.first());
        // The typed text is bound as a parameter with % on both sides, so it matches at any
        // position of the column.
        params.emplace_back(QStringLiteral("chave"), u'%' + texto + u'%');
    }
    if (somenteAtivos)
        condicoes << QStringLiteral("ai = 'A'");
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(r.sql.colunasLista, r.sql.tabela);
    if (!condicoes.isEmpty())
        sql += QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "));
    // Ordering by a mode's column uses the table's alias (e.g. "o.codigo" for works); the key-word
    // column is used as written.
    sql += QStringLiteral(" ORDER BY ") + (chave ? QString() : r.sql.alias) + coluna;
    cds.open(sql, params);
    // Only the column modes move to the first row starting with the text; the key word has already
    // filtered the rows.
    if (!chave)
        cds.locatePrefix(coluna, texto);
}

TdmRegistro::TdmRegistro(db::Connection& connection, const Registro& registro, QObject* parent)
    : QObject(parent), sqlq(connection), cds(connection), registro_(registro) {
    // Opens the list on id 0 so it has its columns before the first abreLista.
    cds.open(QStringLiteral("SELECT %1 FROM %2 WHERE %3id=0")
                 .arg(registro.sql.colunasLista, registro.sql.tabela, registro.sql.alias));
}

}  // namespace registros
