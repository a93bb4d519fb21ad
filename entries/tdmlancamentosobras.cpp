/*
 * Reads and writes a work's material and service entries. Two list datasets hold the open work's
 * rows: abreLancamentos loads them, atualizaListas refreshes them, and total sums the TOTAL column
 * of their visible rows exactly. The single-row reads and the delete share the one query object
 * SQLQLancamentosObras, setting its SQL before each use, while lookups by code go through
 * connection_.query. Inserts resolve every reference inside one INSERT … SELECT, and updates
 * succeed only if the row version read with the entry is unchanged.
 */
#include "entries/tdmlancamentosobras.h"

#include <optional>
#include <stdexcept>

#include "db/dberror.h"

namespace lancamentos {

namespace {

// One work's material rows in date order. TOTAL is computed per row as valor times quant. The LEFT
// JOINs keep an entry whose material or stage is gone, leaving nulls in those columns.
const QString kMateriais = QStringLiteral(
    "SELECT i.id, i.data, i.quant, i.valor, i.obs,  (i.valor * i.quant) AS total,  m.codigo, "
    "m.descricao, m.unidade, i.idetapa, e.nome AS etapa FROM materiaisobras i "
    "LEFT OUTER JOIN materiais m ON (i.idmaterial=m.id) "
    "LEFT OUTER JOIN etapas e ON (i.idetapa=e.id) WHERE i.idobra=:idobra ORDER BY i.data");

// Besides the service columns, this brings the provider's code, aliased so it does not clash with
// the service's codigo, and the provider's name.
const QString kServicos = QStringLiteral(
    "SELECT i.id, i.data, i.quant, i.valor, i.obs, (i.valor * i.quant) AS total,"
    "s.codigo, s.descricao, s.unidade, p.codigo AS codigoprestador, p.nome, i.idetapa, "
    "e.nome AS etapa FROM servicosobras i "
    "LEFT OUTER JOIN servicos s ON (i.idservico=s.id) "
    "LEFT OUTER JOIN prestadores p ON (i.idprestador=p.id) "
    "LEFT OUTER JOIN etapas e ON (i.idetapa=e.id) "
    "WHERE i.idobra=:idobra ORDER BY i.data");

// One entry for editing, with the record version that altera later checks to detect a change made
// by another station.
const QString kMaterial = QStringLiteral(
    "SELECT mao.idobra, mao.data, mao.quant, mao.rdb$record_version AS versao, mao.idetapa,"
    "mao.valor, mao.obs, mat.codigo, mat.unidade,"
    "mat.descricao FROM materiaisobras mao LEFT OUTER JOIN materiais mat ON "
    "mao.idmaterial = mat.id WHERE mao.id=:id");

const QString kServico = QStringLiteral(
    "SELECT seo.idobra, seo.data, seo.quant,seo.valor, seo.obs, seo.idetapa, "
    "seo.rdb$record_version AS versao, "
    "ser.codigo, ser.unidade, ser.descricao, "
    "pre.codigo AS codigoprestador, pre.nome "
    "FROM servicosobras seo "
    "LEFT OUTER JOIN servicos ser ON seo.idservico = ser.id "
    "LEFT OUTER JOIN prestadores pre ON seo.idprestador = pre.id "
    "WHERE seo.id=:id");

// A new entry's insert finds, itself, its work, its stage of that work, and its material or
// service and provider by their codes, active ones only. So a save is one statement, and stores
// nothing when one of them went with another station or was made inactive meanwhile.
QString insercao(Tipo tipo, bool comPrestador, bool comEtapa) {
    // For example, a service with a provider and no stage builds "… p.id, NULL FROM obras o JOIN
    // servicos i ON … JOIN prestadores p ON … WHERE o.id = :idobra RETURNING id".
    const bool m = tipo == Tipo::Materiais;
    QString sql = m ? QStringLiteral(
                          "INSERT INTO materiaisobras (idobra, data, idmaterial, quant, "
                          "valor, obs, idetapa) SELECT o.id, :data, i.id, :quant, "
                          ":valor, :obs, ")
                    : QStringLiteral(
                          "INSERT INTO servicosobras (idobra, data, idservico, quant, "
                          "valor, obs, idprestador, idetapa) SELECT o.id, :data, i.id, "
                          ":quant, :valor, :obs, ");
    // A service without a provider stores 0, not NULL, in idprestador.
    if (!m)
        sql += comPrestador ? QStringLiteral("p.id, ") : QStringLiteral("0, ");
    // Without a stage the entry gets NULL, and no join on etapas limits the rows.
    sql += comEtapa ? QStringLiteral("e.id ") : QStringLiteral("NULL ");
    sql += m ? QStringLiteral("FROM obras o JOIN materiais i ")
             : QStringLiteral("FROM obras o JOIN servicos i ");
    // IS DISTINCT FROM keeps items whose ai is NULL; only 'I' excludes one.
    sql += QStringLiteral("ON i.codigo = :codigo AND i.ai IS DISTINCT FROM 'I' ");
    if (comPrestador)
        sql += QStringLiteral(
            "JOIN prestadores p ON p.codigo = :codigoprestador AND p.ai IS DISTINCT FROM 'I' ");
    // Matching the stage on both its id and the work rejects a stage that belongs to another work.
    if (comEtapa)
        sql += QStringLiteral("JOIN etapas e ON e.idobra = o.id AND e.id = :idetapa ");
    // If any join finds nothing, the SELECT yields no row and nothing is inserted. RETURNING hands
    // back the new entry's id.
    return sql + QStringLiteral("WHERE o.id = :idobra RETURNING id");
}

}  // namespace

// Gives nullopt when the product overflows Numeric arithmetic or falls outside plus or minus
// kMaiorValor, so the caller can refuse the quantity or price.
std::optional<db::Numeric> totalDoLancamento(const db::Numeric& quant, const db::Numeric& valor) {
    try {
        const db::Numeric total = quant * valor;
        if (total.compare(db::kMaiorValor) > 0 ||
            total.compare(db::Numeric{-db::kMaiorValor.value, db::kMaiorValor.scale}) < 0)
            return std::nullopt;
        return total;
    } catch (const std::overflow_error&) {
        return std::nullopt;
    }
}

const QString& TdmLancamentosObras::sqlDaLista(Tipo tipo) {
    return tipo == Tipo::Materiais ? kMateriais : kServicos;
}

TdmLancamentosObras::TdmLancamentosObras(db::Connection& connection, QObject* parent)
    : QObject(parent),
      cdsMateriais(connection),
      cdsServicos(connection),
      SQLQLancamentosObras(connection),
      connection_(connection) {
    setObjectName(QStringLiteral("TdmLancamentosObras"));
    // Opens both lists on work 0, the id that means no work, so they stay open and empty until a
    // work is opened.
    abreLancamentos(0);
}

std::optional<registros::Escolha> TdmLancamentosObras::umaLinha(const QString& sql,
                                                                const QString& codigo) {
    // Lookups by code use their own query and leave SQLQLancamentosObras untouched. Only the first
    // row becomes the choice.
    const db::RowSet r = connection_.query(sql, {{QStringLiteral("codigo"), codigo}});
    if (r.isEmpty())
        return std::nullopt;
    return registros::escolhaDe(r, 0);
}

std::optional<registros::Escolha> TdmLancamentosObras::obra(const QString& codigo) {
    return umaLinha(
        QStringLiteral("SELECT id, nome, responsavel, fone FROM obras WHERE codigo=:codigo"),
        codigo);
}

std::optional<registros::Escolha> TdmLancamentosObras::material(const QString& codigo) {
    return umaLinha(QStringLiteral("SELECT id, descricao, valor, unidade, ai FROM materiais WHERE "
                                   "codigo=:codigo"),
                    codigo);
}

std::optional<registros::Escolha> TdmLancamentosObras::servico(const QString& codigo) {
    return umaLinha(QStringLiteral("SELECT id, descricao, unidade, valor, ai FROM servicos WHERE "
                                   "codigo=:codigo"),
                    codigo);
}

std::optional<registros::Escolha> TdmLancamentosObras::prestador(const QString& codigo) {
    return umaLinha(QStringLiteral("SELECT id, nome, ai FROM prestadores WHERE codigo=:codigo"),
                    codigo);
}

std::optional<Obra> TdmLancamentosObras::obraPorId(qint64 id) {
    db::Query& q = SQLQLancamentosObras;
    q.setSql(QStringLiteral("SELECT codigo, nome, responsavel, fone FROM obras WHERE id=:id"));
    q.setParam(QStringLiteral("id"), id);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    // The id passed in becomes the work's id; only the four texts are read.
    Obra o{id, q.field(QStringLiteral("codigo")).asString(),
           q.field(QStringLiteral("nome")).asString(),
           q.field(QStringLiteral("responsavel")).asString(),
           q.field(QStringLiteral("fone")).asString()};
    q.close();
    return o;
}

std::pair<QString, QString> TdmLancamentosObras::clienteDaObra(qint64 idObra) {
    db::Query& q = SQLQLancamentosObras;
    q.setSql(
        QStringLiteral("SELECT c.codigo, c.nome FROM obras o LEFT OUTER JOIN clientes c "
                       "ON(o.idcli=c.id) WHERE o.id=:idobra"));
    q.setParam(QStringLiteral("idobra"), idObra);
    q.open();
    std::pair<QString, QString> c;
    // With no row, both strings stay empty.
    if (!q.isEmpty())
        c = {q.field(QStringLiteral("codigo")).asString(),
             q.field(QStringLiteral("nome")).asString()};
    q.close();
    return c;
}

void TdmLancamentosObras::abreLancamentos(qint64 idObra) {
    cdsMateriais.open(kMateriais, {{QStringLiteral("idobra"), idObra}});
    cdsServicos.open(kServicos, {{QStringLiteral("idobra"), idObra}});
}

void TdmLancamentosObras::atualizaListas() {
    cdsMateriais.refresh();
    cdsServicos.refresh();
}

db::SomaExata TdmLancamentosObras::total(Tipo tipo) const {
    const db::DataSet& cds = tipo == Tipo::Materiais ? cdsMateriais : cdsServicos;
    db::SomaExata soma;
    // An empty list gives a zero sum without looking for the TOTAL column.
    if (cds.isEmpty())
        return soma;
    const int col = cds.rows().requireColumn(QStringLiteral("TOTAL"));
    // r walks the rows the filter lets through, and sourceRow maps each one to its stored row, so
    // filtered-out entries are not counted. Null totals are skipped. totaisDe rounds the exact sum
    // later.
    for (int r = 0; r < cds.rowCount(); ++r) {
        const int row = cds.sourceRow(r);
        if (!cds.rows().isNull(row, col))
            soma.soma(cds.rows().numeric(row, col));
    }
    return soma;
}

std::optional<Lancamento> TdmLancamentosObras::lancamento(Tipo tipo, qint64 id) {
    db::Query& q = SQLQLancamentosObras;
    q.setSql(tipo == Tipo::Materiais ? kMaterial : kServico);
    q.setParam(QStringLiteral("id"), id);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    Lancamento l;
    l.idObra = q.field(QStringLiteral("idobra")).asInt();
    l.data = q.field(QStringLiteral("data")).asDate();
    l.quant = q.field(QStringLiteral("quant")).asNumeric();
    l.valor = q.field(QStringLiteral("valor")).asNumeric();
    l.obs = q.field(QStringLiteral("obs")).asString();
    l.versao = q.field(QStringLiteral("versao")).asInt();
    l.idEtapa = q.field(QStringLiteral("idetapa")).asInt();  // NULL: none
    l.codigo = q.field(QStringLiteral("codigo")).asString();
    l.descricao = q.field(QStringLiteral("descricao")).asString();
    l.unidade = q.field(QStringLiteral("unidade")).asString();
    // Only the services query has the provider columns.
    if (tipo == Tipo::Servicos) {
        l.codigoPrestador = q.field(QStringLiteral("codigoprestador")).asString();
        l.nomePrestador = q.field(QStringLiteral("nome")).asString();
    }
    q.close();
    return l;
}

// Parameters shared by insert and update. The item's column name follows the type, and a stage id
// of 0 or less is bound as NULL.
db::Params TdmLancamentosObras::valores(Tipo tipo, const Lancamento& l) const {
    db::Params p{
        {QStringLiteral("data"), l.data},
        {tipo == Tipo::Materiais ? QStringLiteral("idmaterial") : QStringLiteral("idservico"),
         l.idItem},
        {QStringLiteral("quant"), QVariant::fromValue(l.quant)},
        {QStringLiteral("valor"), QVariant::fromValue(l.valor)},
        {QStringLiteral("obs"), l.obs},
        {QStringLiteral("idetapa"), l.idEtapa > 0 ? QVariant(l.idEtapa) : QVariant()},
    };
    // Materials have no provider column, so only services bind this parameter.
    if (tipo == Tipo::Servicos)
        p.emplace_back(QStringLiteral("idprestador"), l.idPrestador);
    return p;
}

// Runs one statement in its own transaction and returns the count of rows it affected.
qint64 TdmLancamentosObras::grava(const QString& sql, const db::Params& params) {
    db::Query& q = SQLQLancamentosObras;
    db::Transaction t(connection_);
    q.setSql(sql);
    q.setParamsUsed(params);
    const qint64 linhas = q.execSql();
    t.commit();
    return linhas;
}

bool TdmLancamentosObras::insere(Tipo tipo, const Lancamento& l) {
    db::Params p = valores(tipo, l);
    p.emplace_back(QStringLiteral("idobra"), l.idObra);
    p.emplace_back(QStringLiteral("codigo"), l.codigo);
    p.emplace_back(QStringLiteral("codigoprestador"), l.codigoPrestador);
    // A service with an empty provider code goes in with provider 0. A stage is joined only when
    // idEtapa is positive.
    const bool comPrestador = tipo == Tipo::Servicos && !l.codigoPrestador.isEmpty();
    return db::insertChild(connection_, insercao(tipo, comPrestador, l.idEtapa > 0), p);
}

db::Alteracao TdmLancamentosObras::altera(Tipo tipo, qint64 id, const Lancamento& l) {
    db::Params p = valores(tipo, l);
    p.emplace_back(QStringLiteral("id"), id);
    p.emplace_back(QStringLiteral("versao"), l.versao);
    const bool m = tipo == Tipo::Materiais;
    // Joins a transaction already open on the connection and commits only one it opened itself, so
    // a caller can group this update with other writes.
    std::optional<db::Transaction> propria;
    if (!connection_.inTransaction())
        propria.emplace(connection_);
    // The UPDATE matches only the version read with the entry. The existence query is passed along
    // so that alteraSeNaoMudou can tell a changed row from a deleted one.
    const db::Alteracao feito = db::alteraSeNaoMudou(
        connection_,
        m ? QStringLiteral("UPDATE materiaisobras SET data =:data, idmaterial=:idmaterial, "
                           "quant=:quant,valor=:valor, obs=:obs, idetapa=:idetapa WHERE id=:id AND "
                           "rdb$record_version = :versao")
          : QStringLiteral("UPDATE servicosobras SET data =:data, idservico=:idservico, "
                           "quant=:quant,valor=:valor, obs=:obs, idprestador=:idprestador, "
                           "idetapa=:idetapa "
                           "WHERE id=:id AND rdb$record_version = :versao"),
        p,
        m ? QStringLiteral("SELECT 1 FROM materiaisobras WHERE id = :id")
          : QStringLiteral("SELECT 1 FROM servicosobras WHERE id = :id"));
    if (propria)
        propria->commit();
    return feito;
}

bool TdmLancamentosObras::exclui(Tipo tipo, qint64 id) {
    // Returns false when no row had that id, for example one already deleted by another station.
    return grava(tipo == Tipo::Materiais
                     ? QStringLiteral("DELETE FROM materiaisobras WHERE id=:id ")
                     : QStringLiteral("DELETE FROM servicosobras WHERE id=:id "),
                 {{QStringLiteral("id"), id}}) > 0;
}

}  // namespace lancamentos
