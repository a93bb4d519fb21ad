/*
 * Runs SQL through Firebird's OO API on the attachment a db::Connection already holds, with no
 * layer in between. `corre` rewrites named parameters to '?', takes a statement from a
 * per-attachment cache or prepares it, binds values, and fetches every row into one reused buffer.
 * While fetching it can pack rows into `Guardadas` or add up a column. Any failing status aborts
 * through `confere`. Cached statements stay open until `solta` frees those of an attachment.
 */
#include "bench/bruto.h"

#include <cstring>
#include <map>
#include <stdexcept>

#include "db/connection.h"
#include "db/fbapi.h"

using namespace Firebird;

namespace bruto {

namespace {

// Returns quietly unless the status holds errors; otherwise formats them and stops the program
// with qFatal, prefixed by `onde`.
void confere(IMaster* master, CheckStatusWrapper& st, const char* onde) {
    if (!(st.getState() & IStatus::STATE_ERRORS))
        return;
    char buf[1024];
    master->getUtilInterface()->formatStatus(buf, sizeof buf, &st);
    qFatal("%s: %s", onde, buf);
}

// The statement with its named parameters as '?', and their names in order of appearance.
std::pair<QByteArray, QStringList> posicional(const QString& sql) {
    QString out;
    QStringList nomes;
    // Every apostrophe flips the quoted state, so a doubled '' inside a literal flips twice and
    // leaves it unchanged; a colon inside quotes is kept as text.
    bool aspas = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar ch = sql[i];
        if (ch == u'\'')
            aspas = !aspas;
        if (!aspas && ch == u':' && i + 1 < sql.size() &&
            (sql[i + 1].isLetter() || sql[i + 1] == u'_')) {
            qsizetype j = i + 1;
            while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == u'_'))
                ++j;
            // Names are lowercased, and a repeated name yields a second '?' and a second entry,
            // e.g. "a = :Id OR b = :id" gives "a = ? OR b = ?" and {"id","id"}.
            nomes << sql.mid(i + 1, j - i - 1).toLower();
            out += u'?';
            // Set to j - 1 because the loop's ++i then lands on the first character after the
            // name.
            i = j - 1;
            continue;
        }
        out += ch;
    }
    return {out.toLatin1(), nomes};
}

// Matches case-insensitively and returns the first pair with that name; a name with no value
// throws instead of binding NULL.
const Valor& valorDe(const Instrucao& ins, const QString& nome) {
    for (const auto& [n, v] : ins.params)
        if (n.compare(nome, Qt::CaseInsensitive) == 0)
            return v;
    throw std::runtime_error("parameter without a value: " + nome.toStdString());
}

void bind(IUtil* util, CheckStatusWrapper& st, IMessageMetadata* in, char* buf, unsigned i,
          const Valor& v) {
    char* p = buf + in->getOffset(&st, i);
    *reinterpret_cast<short*>(buf + in->getNullOffset(&st, i)) = 0;
    const unsigned tipo = in->getType(&st, i) & ~1u;
    const unsigned largura = in->getLength(&st, i);
    // Integers are narrowed by cast to the column's width: 4 bytes for SQL_LONG, 2 for SQL_SHORT,
    // 8 bytes for any other type.
    if (const qint64* n = std::get_if<qint64>(&v)) {
        if (tipo == SQL_LONG) {
            const ISC_LONG x = ISC_LONG(*n);
            std::memcpy(p, &x, sizeof x);
        } else if (tipo == SQL_SHORT) {
            const short x = short(*n);
            std::memcpy(p, &x, sizeof x);
        } else {
            const ISC_INT64 x = *n;
            std::memcpy(p, &x, sizeof x);
        }
    } else if (const QDate* d = std::get_if<QDate>(&v)) {
        const ISC_DATE x =
            util->encodeDate(unsigned(d->year()), unsigned(d->month()), unsigned(d->day()));
        std::memcpy(p, &x, sizeof x);
    } else {
        const QByteArray t = std::get<QString>(v).toLatin1();
        // VARCHAR takes a 2-byte length then the text cut to the declared length; CHAR is
        // space-padded to its full length, so "ab" in CHAR(4) becomes "ab  ".
        if (tipo == SQL_VARYING) {
            const unsigned short n =
                static_cast<unsigned short>(qMin<qsizetype>(t.size(), largura));
            std::memcpy(p, &n, sizeof n);
            std::memcpy(p + sizeof n, t.constData(), n);
        } else {
            std::memset(p, ' ', largura);
            std::memcpy(p, t.constData(), size_t(qMin<qsizetype>(t.size(), largura)));
        }
    }
}

// The output columns as the packing reads them.
struct Coluna {
    unsigned offset, nullOffset, tipo, largura;
};

// Packs one row after the bytes already held: a flag byte per column, then its bytes unless NULL.
// An INTEGER 7 and a VARCHAR "ab" take 1+4+1+2+2 = 10 bytes; a NULL column takes only its flag.
void guardaLinha(const std::vector<Coluna>& colunas, const char* linha, Guardadas& g) {
    g.inicio.push_back(std::uint32_t(g.bytes.size()));
    for (const Coluna& c : colunas) {
        const bool nula = *reinterpret_cast<const short*>(linha + c.nullOffset) != 0;
        g.bytes.push_back(char(nula));
        if (nula)
            continue;
        const char* p = linha + c.offset;
        unsigned n = c.largura;
        if (c.tipo == SQL_VARYING) {
            unsigned short len;
            std::memcpy(&len, p, sizeof len);
            n = sizeof len + len;
        }
        g.bytes.insert(g.bytes.end(), p, p + n);
    }
}

// Statements prepared once per attachment and kept, as the program's connection keeps its own:
// both sides then do the same work at the server for each run.
std::map<std::pair<IAttachment*, QByteArray>, IStatement*>& preparadas() {
    // Keyed by attachment and SQL text; entries live for the whole program unless `solta` removes
    // them.
    static std::map<std::pair<IAttachment*, QByteArray>, IStatement*> m;
    return m;
}

IStatement* prepara(IMaster* master, CheckStatusWrapper& st, IAttachment* att, ITransaction* tra,
                    const QByteArray& sql) {
    // operator[] inserts a null pointer on first sight, so only the first call for an attachment
    // and text prepares (dialect 3).
    IStatement*& stmt = preparadas()[{att, sql}];
    if (!stmt) {
        stmt = att->prepare(&st, tra, 0, sql.constData(), 3,
                            IStatement::PREPARE_PREFETCH_METADATA);
        confere(master, st, sql.constData());
    }
    return stmt;
}

// Runs `ins`, fetching every row: appended to `guarda`, and column `coluna` summed into `total`,
// when given.
int corre(db::Connection& c, const Instrucao& ins, Guardadas* guarda, qint64* total, int coluna) {
    IMaster* master = c.master();
    IAttachment* att = c.attachment();
    CheckStatusWrapper st(master->getStatus());
    // Read-only, read-committed, record-version, waiting on locks.
    const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                 isc_tpb_rec_version, isc_tpb_wait};
    ITransaction* tra = att->startTransaction(&st, sizeof tpb, tpb);
    confere(master, st, "start");
    const auto [sql, nomes] = posicional(ins.sql);
    IStatement* stmt = prepara(master, st, att, tra, sql);
    IMessageMetadata* in = nullptr;
    std::vector<char> inBuf;
    // Input metadata is read only when there are named parameters, and the i-th '?' is bound from
    // the i-th name.
    if (!nomes.isEmpty()) {
        in = stmt->getInputMetadata(&st);
        inBuf.resize(in->getMessageLength(&st));
        for (int i = 0; i < nomes.size(); ++i)
            bind(master->getUtilInterface(), st, in, inBuf.data(), unsigned(i),
                 valorDe(ins, nomes[i]));
    }
    IMessageMetadata* out = stmt->getOutputMetadata(&st);
    std::vector<Coluna> colunas;
    // Column layout is gathered only when rows are packed or a column is summed.
    if (guarda || total)
        for (unsigned i = 0; i < out->getCount(&st); ++i)
            colunas.push_back({out->getOffset(&st, i), out->getNullOffset(&st, i),
                               out->getType(&st, i) & ~1u, out->getLength(&st, i)});
    std::vector<char> linha(out->getMessageLength(&st));
    IResultSet* rs = stmt->openCursor(&st, tra, in, in ? inBuf.data() : nullptr, out, 0);
    confere(master, st, sql.constData());
    int n = 0;
    // Ends at the first result other than RESULT_OK; the status check after the loop tells an
    // error from the end of rows.
    while (rs->fetchNext(&st, linha.data()) == IStatus::RESULT_OK) {
        if (guarda)
            guardaLinha(colunas, linha.data(), *guarda);
        if (total) {
            // Reads 8 bytes at the column as ISC_INT64, so `coluna` must be a 64-bit column; NULL
            // values add nothing.
            const Coluna& col = colunas[size_t(coluna)];
            if (*reinterpret_cast<const short*>(linha.data() + col.nullOffset) == 0) {
                ISC_INT64 v;
                std::memcpy(&v, linha.data() + col.offset, sizeof v);
                *total += v;
            }
        }
        ++n;
    }
    confere(master, st, "fetch");
    // The statement itself is not freed; it stays in `preparadas` for the next run.
    rs->close(&st);
    out->release();
    if (in)
        in->release();
    tra->commit(&st);
    confere(master, st, "commit");
    st.dispose();
    return n;
}

}  // namespace

int busca(db::Connection& c, const Instrucao& i, Guardadas* guarda) {
    return corre(c, i, guarda, nullptr, 0);
}

// Runs in order against the same `guarda`, so rows from all statements share one arena.
int busca(db::Connection& c, const Lote& lote, Guardadas* guarda) {
    int n = 0;
    for (const Instrucao& i : lote)
        n += corre(c, i, guarda, nullptr, 0);
    return n;
}

qint64 soma(db::Connection& c, const Instrucao& i, int coluna) {
    qint64 s = 0;
    corre(c, i, nullptr, &s, coluna);
    return s;
}

// Frees and removes only this attachment's statements; entries of other attachments stay.
void solta(db::Connection& c) {
    IAttachment* att = c.attachment();
    CheckStatusWrapper st(c.master()->getStatus());
    auto& m = preparadas();
    for (auto i = m.begin(); i != m.end();) {
        if (i->first.first != att) {
            ++i;
            continue;
        }
        i->second->free(&st);
        confere(c.master(), st, "free");
        i = m.erase(i);
    }
    st.dispose();
}

// Goes through `corre`, so this monitoring query is itself prepared once and cached; column 0
// holds sequential plus indexed reads.
qint64 registrosLidos(db::Connection& c) {
    qint64 lidos = 0;
    corre(c,
          Instrucao{QStringLiteral(
              "SELECT r.mon$record_seq_reads + r.mon$record_idx_reads FROM mon$attachments a "
              "JOIN mon$record_stats r ON r.mon$stat_id = a.mon$stat_id "
              "WHERE a.mon$attachment_id = CURRENT_CONNECTION")},
          nullptr, &lidos, 0);
    return lidos;
}

// Default transaction parameters, no input or output messages, text sent as UTF-8; an error is
// labelled with its first 200 bytes.
void executa(db::Connection& c, const QString& sql) {
    IMaster* master = c.master();
    IAttachment* att = c.attachment();
    CheckStatusWrapper st(master->getStatus());
    ITransaction* tra = att->startTransaction(&st, 0, nullptr);
    const QByteArray texto = sql.toUtf8();
    att->execute(&st, tra, 0, texto.constData(), 3, nullptr, nullptr, nullptr, nullptr);
    confere(master, st, texto.left(200).constData());
    tra->commit(&st);
    confere(master, st, "commit");
    st.dispose();
}

}  // namespace bruto
