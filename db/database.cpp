#include "db/database.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>

#include "db/clientlibrary.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/fbapi.h"
#include "db/fbstatus.h"
#include "db/wirecrypt.h"

using namespace Firebird;

// The schema is a resource of this static library; it has to be registered by hand.
static void registerSchemaResource() {
    Q_INIT_RESOURCE(db);
}

namespace db {

namespace {
// The objects that later versions added, made at once in a new database.
void criaObjetosNovos(Connection& c);
}  // namespace

QStringList splitScript(const QString& script) {
    QStringList out;
    QString current;
    QChar quote;
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script.at(i);
        if (!quote.isNull()) {
            current += c;
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            current += c;
        } else if (c == u'-' && i + 1 < script.size() && script.at(i + 1) == u'-') {
            while (i < script.size() && script.at(i) != u'\n')
                ++i;
            current += u'\n';
        } else if (c == u';') {
            if (!current.trimmed().isEmpty())
                out << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.trimmed().isEmpty())
        out << current.trimmed();
    return out;
}

QStringList schemaStatements() {
    registerSchemaResource();
    QFile f(QStringLiteral(":/db/schema.sql"));
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Esquema do banco não encontrado."));
    return splitScript(QString::fromUtf8(f.readAll()));
}

void createEmptyDatabase(const QString& library, const QString& path, const QString& user,
                         const QString& password, const QString& wireCrypt) {
    IMaster* master = ClientLibrary::master(library);
    FbStatus st(master);
    FbRef<IProvider> provider(master->getDispatcher());
    FbRef<IXpbBuilder> dpb(
        master->getUtilInterface()->getXpbBuilder(st(), IXpbBuilder::DPB, nullptr, 0));
    st.check();
    if (!user.isEmpty())
        dpb->insertString(st(), isc_dpb_user_name, user.toUtf8().constData());
    if (!password.isEmpty())
        dpb->insertString(st(), isc_dpb_password, password.toUtf8().constData());
    dpb->insertString(st(), isc_dpb_lc_ctype, "WIN1252");
    dpb->insertString(st(), isc_dpb_set_db_charset, "WIN1252");
    dpb->insertInt(st(), isc_dpb_sql_dialect, 3);
    dpb->insertInt(st(), isc_dpb_page_size, 8192);
    if (!wireCrypt.isEmpty())
        dpb->insertString(st(), isc_dpb_config, wireCryptConfig(wireCrypt).toUtf8().constData());
    st.check();
    const QByteArray p = path.toLocal8Bit();
    FbRef<IAttachment> att(provider->createDatabase(st(), p.constData(), dpb->getBufferLength(st()),
                                                    dpb->getBuffer(st())));
    if (st.failed() && isWireCryptRefusal(st.errors()))
        throw WireCryptRefused(st.text());
    st.check();
    att->detach(st());
    if (!st.failed())
        att.forget();
}

namespace {

// A new database, schema included, at `path`, which must not exist yet.
void criaBanco(const QString& library, const QString& path, const QString& user,
               const QString& password, const QString& wireCrypt) {
    createEmptyDatabase(library, path, user, password, wireCrypt);
    Connection c;
    c.setClientLibrary(library);
    c.addParam(QStringLiteral("User_Name=") + user);
    c.addParam(QStringLiteral("Password=") + password);
    c.addParam(QStringLiteral("Database=") + path);
    c.addParam(QStringLiteral("ServerCharSet=WIN1252"));
    c.addParam(QStringLiteral("SQLDialect=3"));
    if (!wireCrypt.isEmpty())
        c.addParam(QStringLiteral("WireCrypt=") + wireCrypt);
    for (const QString& statement : schemaStatements())
        c.execute(statement);
    criaObjetosNovos(c);
    c.close();
}

// Renames `from` to `to` unless `to` exists, in one step.
bool renomeiaSemSubstituir(const QString& from, const QString& to) {
    const QByteArray a = QFile::encodeName(from), b = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: a new link fails just the same when the name is taken.
    return ::link(a.constData(), b.constData()) == 0 && ::unlink(a.constData()) == 0;
}

}  // namespace

void createDatabase(const QString& library, const QString& path, const QString& user,
                    const QString& password, const QString& wireCrypt) {
    if (QFile::exists(path))
        throw DbError(QStringLiteral("O arquivo %1 já existe.").arg(path));
    // A database on a server ("host:/folder/file") is made there, by the server, as named.
    if (!QDir::isAbsolutePath(path)) {
        criaBanco(library, path, user, password, wireCrypt);
        return;
    }
    // Made under a name of its own and given the database's name only when complete: a creation
    // cut short (a killed process, a full disk, a failed statement) never leaves a file under
    // that name, which the next start would take for a database.
    const QFileInfo target(path);
    const QString partial =
        target.dir().filePath(QStringLiteral(".%1.criando-%2")
                                  .arg(target.fileName())
                                  .arg(QRandomGenerator::global()->generate64(), 0, 36));
    try {
        criaBanco(library, partial, user, password, wireCrypt);
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
    if (!renomeiaSemSubstituir(partial, path)) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(partial);
        throw DbError(
            QStringLiteral("Não foi possível dar ao banco novo o nome %1: %2").arg(path, why));
    }
}

namespace {

// A step of the schema's growth: how to tell it is there, and how to add it.
struct Passo {
    QString nome;
    QString existe;  // a query that returns a row when the object is there
    QString ddl;
};

QString existeIndice(const QString& nome) {
    return QStringLiteral("SELECT 1 FROM rdb$indices WHERE rdb$index_name = '%1'").arg(nome);
}
QString existeRestricao(const QString& nome) {
    return QStringLiteral("SELECT 1 FROM rdb$relation_constraints WHERE rdb$constraint_name = '%1'")
        .arg(nome);
}
QString existeColuna(const QString& tabela, const QString& coluna) {
    return QStringLiteral(
               "SELECT 1 FROM rdb$relation_fields WHERE rdb$relation_name = '%1' AND "
               "rdb$field_name = '%2'")
        .arg(tabela, coluna);
}

// What databases gained after their first schema, in order. Every step only adds: a station
// of an older program, which names its columns, keeps working.
std::vector<Passo> passosNovos() {
    std::vector<Passo> out = {
        // The planned budget of a work and the administration fee over its costs (percent).
        {QStringLiteral("OBRAS.ORCAMENTO"), existeColuna("OBRAS", "ORCAMENTO"),
         QStringLiteral("ALTER TABLE obras ADD orcamento NUMERIC(15,2)")},
        {QStringLiteral("OBRAS.TAXAADM"), existeColuna("OBRAS", "TAXAADM"),
         QStringLiteral("ALTER TABLE obras ADD taxaadm NUMERIC(5,2) DEFAULT 0")},
        // What the client paid for a work.
        {QStringLiteral("PAGAMENTOS"),
         QStringLiteral("SELECT 1 FROM rdb$relations WHERE rdb$relation_name = 'PAGAMENTOS'"),
         QStringLiteral(
             "CREATE TABLE pagamentos (\n"
             "    id     INTEGER GENERATED BY DEFAULT AS IDENTITY NOT NULL PRIMARY KEY,\n"
             "    idobra INTEGER NOT NULL,\n"
             "    data   DATE NOT NULL,\n"
             "    valor  NUMERIC(15,2) NOT NULL,\n"
             "    obs    VARCHAR(80)\n"
             ")")},
        {QStringLiteral("IX_PAGAMENTOS_IDOBRA"), existeIndice("IX_PAGAMENTOS_IDOBRA"),
         QStringLiteral("CREATE INDEX ix_pagamentos_idobra ON pagamentos (idobra)")},
        // The company's logo on the reports' header: a PNG, NULL without one. Older stations
        // name cabec's columns and never see it.
        {QStringLiteral("CABEC.LOGOTIPO"), existeColuna("CABEC", "LOGOTIPO"),
         QStringLiteral("ALTER TABLE cabec ADD logotipo BLOB SUB_TYPE BINARY")},
    };
    // The database holds each entry to its work and to its material or service: a register
    // deleted on one station while another saves an entry for it loses to the entry, whichever
    // commits first. A database that already holds entries pointing at nothing refuses the
    // constraint; that step is skipped (the entries are kept as they are) and tried again at the
    // next start. idcli and idprestador keep 0 for "none", which older stations write, and have
    // none.
    const struct {
        const char *nome, *tabela, *coluna, *pai;
    } referencias[] = {
        {"FK_MATERIAISOBRAS_OBRA", "materiaisobras", "idobra", "obras"},
        {"FK_MATERIAISOBRAS_MATERIAL", "materiaisobras", "idmaterial", "materiais"},
        {"FK_SERVICOSOBRAS_OBRA", "servicosobras", "idobra", "obras"},
        {"FK_SERVICOSOBRAS_SERVICO", "servicosobras", "idservico", "servicos"},
        {"FK_PAGAMENTOS_OBRA", "pagamentos", "idobra", "obras"},
    };
    for (const auto& r : referencias) {
        const QString nome = QString::fromLatin1(r.nome);
        out.push_back({nome, existeRestricao(nome),
                       QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 FOREIGN KEY (%3) "
                                      "REFERENCES %4 (id)")
                           .arg(QLatin1String(r.tabela), nome, QLatin1String(r.coluna),
                                QLatin1String(r.pai))});
    }
    // The stages of a work (foundation, walls, roof...), each with its planned budget and
    // months, and the entries' stage: an entry without one counts under "Sem etapa", as every
    // entry of an older station does. A work's stages go with it; a stage with entries cannot
    // go while they point at it (the screen moves them first).
    const Passo etapas[] = {
        {QStringLiteral("ETAPAS"),
         QStringLiteral("SELECT 1 FROM rdb$relations WHERE rdb$relation_name = 'ETAPAS'"),
         QStringLiteral(
             "CREATE TABLE etapas (\n"
             "    id        INTEGER GENERATED BY DEFAULT AS IDENTITY NOT NULL PRIMARY KEY,\n"
             "    idobra    INTEGER NOT NULL,\n"
             "    ordem     INTEGER NOT NULL,\n"
             "    nome      VARCHAR(50) NOT NULL,\n"
             "    orcamento NUMERIC(15,2),\n"
             "    inicio    DATE,\n"
             "    fim       DATE\n"
             ")")},
        {QStringLiteral("FK_ETAPAS_OBRA"), existeRestricao("FK_ETAPAS_OBRA"),
         QStringLiteral("ALTER TABLE etapas ADD CONSTRAINT fk_etapas_obra FOREIGN KEY (idobra) "
                        "REFERENCES obras (id) ON DELETE CASCADE")},
        // The contractor's usual list of stages, which a work's stages start from.
        {QStringLiteral("MODELOETAPAS"),
         QStringLiteral("SELECT 1 FROM rdb$relations WHERE rdb$relation_name = 'MODELOETAPAS'"),
         QStringLiteral("CREATE TABLE modeloetapas (\n"
                        "    id    INTEGER GENERATED BY DEFAULT AS IDENTITY NOT NULL PRIMARY KEY,\n"
                        "    ordem INTEGER NOT NULL,\n"
                        "    nome  VARCHAR(50) NOT NULL\n"
                        ")")},
        {QStringLiteral("MATERIAISOBRAS.IDETAPA"), existeColuna("MATERIAISOBRAS", "IDETAPA"),
         QStringLiteral("ALTER TABLE materiaisobras ADD idetapa INTEGER")},
        {QStringLiteral("SERVICOSOBRAS.IDETAPA"), existeColuna("SERVICOSOBRAS", "IDETAPA"),
         QStringLiteral("ALTER TABLE servicosobras ADD idetapa INTEGER")},
        {QStringLiteral("FK_MATERIAISOBRAS_ETAPA"), existeRestricao("FK_MATERIAISOBRAS_ETAPA"),
         QStringLiteral("ALTER TABLE materiaisobras ADD CONSTRAINT fk_materiaisobras_etapa "
                        "FOREIGN KEY (idetapa) REFERENCES etapas (id)")},
        {QStringLiteral("FK_SERVICOSOBRAS_ETAPA"), existeRestricao("FK_SERVICOSOBRAS_ETAPA"),
         QStringLiteral("ALTER TABLE servicosobras ADD CONSTRAINT fk_servicosobras_etapa "
                        "FOREIGN KEY (idetapa) REFERENCES etapas (id)")},
    };
    for (const Passo& p : etapas)
        out.push_back(p);
    return out;
}

std::vector<Passo> passos() {
    std::vector<Passo> out;
    for (const QString& statement : schemaStatements())
        if (statement.startsWith(QStringLiteral("CREATE DESCENDING INDEX"))) {
            const QString nome = statement.section(u' ', 3, 3).toUpper();
            out.push_back({nome, existeIndice(nome), statement});
        }
    for (Passo& p : passosNovos())
        out.push_back(std::move(p));
    return out;
}

void criaObjetosNovos(Connection& c) {
    for (const Passo& p : passosNovos())
        c.execute(p.ddl);
}

}  // namespace

QStringList atualizaEsquema(Connection& c) {
    QStringList feitos;
    for (const Passo& p : passos()) {
        if (!c.query(p.existe).isEmpty())
            continue;
        try {
            Transaction t(c, Transaction::Locks::NoWait);  // never hold up a start
            c.execute(p.ddl);
            t.commit();
            feitos << p.nome;
        } catch (const DbError&) {
            // Made meanwhile by another station, the table busy on another one, or not allowed
            // here: the next start tries again.
        }
    }
    return feitos;
}

}  // namespace db
