/*
 * Reads and writes a work's stages (etapas) and the usual stage list (modeloetapas) through one
 * Connection. Reads share kCampos and lida, and writes pass valores through paramsUsedBy. Each
 * write opens a Transaction and commits as its last step, so a return or throw before that leaves
 * it uncommitted.
 */
#include "entries/etapas.h"

#include "db/connection.h"
#include "db/dberror.h"

namespace lancamentos {

namespace {

// lida reads these columns by position, so changing the order here means changing lida too.
const QString kCampos = QStringLiteral(
    "SELECT id, idobra, ordem, nome, orcamento, inicio, fim, rdb$record_version AS versao "
    "FROM etapas ");

Etapa lida(const db::RowSet& r, int i) {
    Etapa e;
    e.id = r.integer(i, 0);
    e.idObra = r.integer(i, 1);
    e.ordem = int(r.integer(i, 2));
    e.nome = r.text(i, 3);
    // A null budget stays an empty optional rather than zero, keeping "no budget" apart from
    // "budget 0".
    if (!r.isNull(i, 4))
        e.orcamento = r.numeric(i, 4);
    e.inicio = r.date(i, 5);
    e.fim = r.date(i, 6);
    e.versao = r.integer(i, 7);
    return e;
}

// An invalid date, the default of inicio and fim, is sent as SQL NULL.
QVariant dataOuNulo(const QDate& d) {
    return d.isValid() ? QVariant(d) : QVariant();
}

db::Params valores(const Etapa& e) {
    return {
        {QStringLiteral("id"), e.id},
        {QStringLiteral("idobra"), e.idObra},
        {QStringLiteral("ordem"), e.ordem},
        {QStringLiteral("nome"), e.nome},
        {QStringLiteral("orcamento"), e.orcamento ? QVariant::fromValue(*e.orcamento) : QVariant()},
        {QStringLiteral("inicio"), dataOuNulo(e.inicio)},
        {QStringLiteral("fim"), dataOuNulo(e.fim)},
        {QStringLiteral("versao"), e.versao}};
}

}  // namespace

QStringList etapasDaCasa() {
    return {QStringLiteral("SERVIÇOS PRELIMINARES"),
            QStringLiteral("FUNDAÇÃO"),
            QStringLiteral("ESTRUTURA"),
            QStringLiteral("ALVENARIA"),
            QStringLiteral("COBERTURA"),
            QStringLiteral("INSTALAÇÕES"),
            QStringLiteral("REVESTIMENTOS"),
            QStringLiteral("PINTURA"),
            QStringLiteral("LIMPEZA")};
}

QString textoDoMes(const QDate& mes) {
    return mes.isValid() ? mes.toString(QStringLiteral("MM/yyyy")) : QString();
}

std::optional<QDate> mesDoTexto(const QString& texto) {
    const QStringList partes = texto.trimmed().split(u'/');
    if (partes.size() != 2)
        return std::nullopt;
    bool okMes = false, okAno = false;
    const int mes = partes[0].toInt(&okMes), ano = partes[1].toInt(&okAno);
    // For example, "3/2027" gives 1 March 2027; "03/27" fails the four-digit year check, and
    // "13/2027" fails the month range.
    if (!okMes || !okAno || partes[1].size() != 4 || mes < 1 || mes > 12 || ano < 1900)
        return std::nullopt;
    return QDate(ano, mes, 1);
}

void TdmEtapas::abreLista(qint64 idObra) {
    // The entries column adds two correlated counts, so a stage with no entries shows 0.
    cdsEtapas.open(
        QStringLiteral(
            "SELECT e.id, e.ordem, e.nome, e.orcamento, e.inicio, e.fim, "
            "(SELECT COUNT(*) FROM materiaisobras m WHERE m.idetapa = e.id) + "
            "(SELECT COUNT(*) FROM servicosobras s WHERE s.idetapa = e.id) AS lancamentos "
            "FROM etapas e WHERE e.idobra = :idobra ORDER BY e.ordem, e.id"),
        {{QStringLiteral("idobra"), idObra}});
}

QList<Etapa> TdmEtapas::daObra(qint64 idObra) const {
    const db::RowSet r =
        c_.query(kCampos + QStringLiteral("WHERE idobra = :idobra ORDER BY ordem, id"),
                 {{QStringLiteral("idobra"), idObra}});
    QList<Etapa> out;
    for (int i = 0; i < r.rowCount(); ++i)
        out << lida(r, i);
    return out;
}

std::optional<Etapa> TdmEtapas::etapa(qint64 id) const {
    const db::RowSet r =
        c_.query(kCampos + QStringLiteral("WHERE id = :id"), {{QStringLiteral("id"), id}});
    if (r.isEmpty())
        return std::nullopt;
    return lida(r, 0);
}

qint64 TdmEtapas::insere(const Etapa& e) {
    db::Transaction t(c_);
    // A missing work returns 0 before anything is written.
    if (c_.query(QStringLiteral("SELECT 1 FROM obras WHERE id = :id"),
                 {{QStringLiteral("id"), e.idObra}})
            .isEmpty())
        return 0;
    db::Params p = valores(e);
    QString ordem = QStringLiteral(":ordem");
    // A zero or negative order goes after the work's highest one: with orders 1, 2 and 5 the new
    // stage gets 6, and a work without stages starts at 1.
    if (e.ordem <= 0)
        ordem = QStringLiteral(
            "(SELECT COALESCE(MAX(ordem), 0) + 1 FROM etapas WHERE idobra = :idobra)");
    const QString sql =
        QStringLiteral(
            "INSERT INTO etapas (idobra, ordem, nome, orcamento, inicio, fim) VALUES "
            "(:idobra, %1, :nome, :orcamento, :inicio, :fim)")
            .arg(ordem);
    c_.execute(sql, db::paramsUsedBy(sql, p));
    // The row this transaction wrote carries its number as the record version.
    const db::RowSet r =
        c_.query(QStringLiteral("SELECT MAX(id) FROM etapas WHERE idobra = :idobra AND "
                                "rdb$record_version = CURRENT_TRANSACTION"),
                 {{QStringLiteral("idobra"), e.idObra}});
    t.commit();
    return r.integer(0, 0);
}

db::Alteracao TdmEtapas::altera(const Etapa& e) {
    db::Transaction t(c_);
    // Only name, budget and months are updated; the order changes only through troca.
    const db::Alteracao feito = db::alteraSeNaoMudou(
        c_,
        QStringLiteral("UPDATE etapas SET nome = :nome, orcamento = :orcamento, inicio = :inicio, "
                       "fim = :fim WHERE id = :id AND rdb$record_version = :versao"),
        valores(e), QStringLiteral("SELECT 1 FROM etapas WHERE id = :id"));
    t.commit();
    return feito;
}

int TdmEtapas::lancamentos(qint64 idEtapa) const {
    const db::RowSet r =
        c_.query(QStringLiteral(
                     "SELECT (SELECT COUNT(*) FROM materiaisobras WHERE idetapa = :id) + "
                     "(SELECT COUNT(*) FROM servicosobras WHERE idetapa = :id) FROM rdb$database"),
                 {{QStringLiteral("id"), idEtapa}});
    return int(r.integer(0, 0));
}

TdmEtapas::Exclusao TdmEtapas::exclui(qint64 idEtapa, bool moverLancamentos, qint64 destino) {
    const db::Params p = {
        {QStringLiteral("id"), idEtapa},
        {QStringLiteral("destino"), destino > 0 ? QVariant(destino) : QVariant()}};
    db::Transaction t(c_);
    if (moverLancamentos) {
        for (const char* tabela : {"materiaisobras", "servicosobras"})
            c_.execute(QStringLiteral("UPDATE %1 SET idetapa = :destino WHERE idetapa = :id")
                           .arg(QLatin1String(tabela)),
                       p);
    }
    // The DELETE comes after the moves, so with moverLancamentos no entry is left to refuse it;
    // otherwise an entry's reference makes it fail with a missing-reference error.
    qint64 feitas = 0;
    try {
        feitas = c_.execute(QStringLiteral("DELETE FROM etapas WHERE id = :id"),
                            {{QStringLiteral("id"), idEtapa}});
    } catch (const db::DbError& e) {
        // Entries point at it: left here, or saved by another station meanwhile.
        if (!e.missingReference())
            throw;
        // This return skips the commit, so the moves made above are not committed.
        return Exclusao::ComLancamentos;
    }
    t.commit();
    return feitas > 0 ? Exclusao::Feita : Exclusao::NaoEncontrada;
}

void TdmEtapas::troca(const Etapa& a, const Etapa& b) {
    db::Transaction t(c_);
    const QString sql = QStringLiteral("UPDATE etapas SET ordem = :ordem WHERE id = :id");
    // Both orders change in one transaction, using the orders of a and b as the caller read them.
    c_.execute(sql, {{QStringLiteral("ordem"), b.ordem}, {QStringLiteral("id"), a.id}});
    c_.execute(sql, {{QStringLiteral("ordem"), a.ordem}, {QStringLiteral("id"), b.id}});
    t.commit();
}

QStringList TdmEtapas::modelo() const {
    const db::RowSet r =
        c_.query(QStringLiteral("SELECT nome FROM modeloetapas ORDER BY ordem, id"));
    // An empty table falls back to the house list, so saving an empty list brings the house list
    // back.
    if (r.isEmpty())
        return etapasDaCasa();
    QStringList out;
    for (int i = 0; i < r.rowCount(); ++i)
        out << r.text(i, 0);
    return out;
}

void TdmEtapas::gravaModelo(const QStringList& nomes) {
    db::Transaction t(c_);
    c_.execute(QStringLiteral("DELETE FROM modeloetapas"));
    for (int i = 0; i < nomes.size(); ++i)
        c_.execute(QStringLiteral("INSERT INTO modeloetapas (ordem, nome) VALUES (:ordem, :nome)"),
                   {{QStringLiteral("ordem"), i + 1}, {QStringLiteral("nome"), nomes[i]}});
    t.commit();
}

int TdmEtapas::aplicaModelo(qint64 idObra) {
    QStringList tem;
    for (const Etapa& e : daObra(idObra))
        tem << e.nome;
    int feitas = 0;
    // Names are compared exactly. Each new stage has ordem 0, so insere puts it last. A 0 from
    // insere means the work is gone, and the stages already added stay committed.
    for (const QString& nome : modelo()) {
        if (tem.contains(nome))
            continue;
        Etapa e;
        e.idObra = idObra;
        e.nome = nome;
        if (insere(e) == 0)
            return feitas;
        ++feitas;
    }
    return feitas;
}

}  // namespace lancamentos
