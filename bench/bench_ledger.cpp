// Loads the material entries of one work (the query of the work entries screen) into the
// in-memory list and sums TOTAL, next to the same fetch through the raw Firebird interface in the
// same run. Prints both times, their ratio and the resident memory.
//
//   make bench            (target: ratio <= 1.2, under 100 MB resident for 100,000 rows)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <vector>

#include "db/clientlibrary.h"
#include "db/connection.h"
#include "db/database.h"
#include "db/dataset.h"
#include "db/fbapi.h"

using namespace Firebird;

namespace {

const QString kQuery = QStringLiteral(
    "SELECT i.id, i.data, i.quant, i.valor, i.obs,  (i.valor * i.quant) AS total,  m.codigo, "
    "m.descricao, m.unidade FROM materiaisobras i LEFT OUTER JOIN materiais m ON "
    "(i.idmaterial=m.id)  WHERE i.idobra=:idobra ORDER BY i.data");

long residentKb(const char* field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLong();
    return -1;
}

// PSQL blocks name their variables with a colon, so they go past the named-parameter layer.
void executeBlock(db::Connection& c, const QString& block) {
    IAttachment* att = c.attachment();
    CheckStatusWrapper st(c.master()->getStatus());
    ITransaction* tra = att->startTransaction(&st, 0, nullptr);
    const QByteArray sql = block.toUtf8();
    att->execute(&st, tra, 0, sql.constData(), 3, nullptr, nullptr, nullptr, nullptr);
    if (st.getState() & IStatus::STATE_ERRORS) {
        char buf[1024];
        c.master()->getUtilInterface()->formatStatus(buf, sizeof buf, &st);
        qFatal("%s", buf);
    }
    tra->commit(&st);
    st.dispose();
}

void fill(db::Connection& c, int idobra, int rows) {
    executeBlock(
        c, QStringLiteral(
               "EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN "
               "WHILE (i < %1) DO BEGIN "
               "INSERT INTO materiaisobras (idobra, data, idmaterial, quant, valor, obs) VALUES "
               "(%2, DATEADD(MOD(:i, 3650) DAY TO DATE '2015-01-01'), MOD(:i, 500) + 1, "
               "(MOD(:i, 97) + 1) * 1.25, (MOD(:i, 1000) + 1) * 0.37, 'ENTREGA ' || :i); "
               "i = i + 1; END END")
               .arg(rows)
               .arg(idobra));
}

// The list the screens use: fetch into the data set, walk it, sum TOTAL by field name.
double throughLayer(db::Connection& c, int idobra, int* count) {
    db::DataSet cds(c);
    cds.open(kQuery, {{QStringLiteral("idobra"), idobra}});
    double sum = 0;
    for (int r = 0; r < cds.rowCount(); ++r) {
        cds.setCurrentRow(r);
        sum += cds.field(QStringLiteral("TOTAL")).asDouble();
    }
    *count = cds.rowCount();
    return sum;
}

// The same fetch with nothing but the OO API: one buffer per row, TOTAL read in place.
double raw(db::Connection& c, int idobra, int* count) {
    IMaster* master = c.master();
    IAttachment* att = c.attachment();
    CheckStatusWrapper st(master->getStatus());
    const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                 isc_tpb_rec_version, isc_tpb_wait};
    ITransaction* tra = att->startTransaction(&st, sizeof tpb, tpb);
    QByteArray sql = kQuery.toLatin1().replace(":idobra", "?");
    IStatement* stmt =
        att->prepare(&st, tra, 0, sql.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata* in = stmt->getInputMetadata(&st);
    std::vector<char> inBuf(in->getMessageLength(&st));
    const int v = idobra;
    std::memcpy(inBuf.data() + in->getOffset(&st, 0), &v, sizeof v);
    *reinterpret_cast<short*>(inBuf.data() + in->getNullOffset(&st, 0)) = 0;
    IMessageMetadata* out = stmt->getOutputMetadata(&st);
    const unsigned totalOffset = out->getOffset(&st, 5);
    const int scale = out->getScale(&st, 5);
    double divisor = 1;
    for (int i = 0; i < -scale; ++i)
        divisor *= 10;
    std::vector<char> row(out->getMessageLength(&st));
    IResultSet* rs = stmt->openCursor(&st, tra, in, inBuf.data(), out, 0);
    double sum = 0;
    int n = 0;
    while (rs->fetchNext(&st, row.data()) == IStatus::RESULT_OK) {
        ISC_INT64 total;
        std::memcpy(&total, row.data() + totalOffset, sizeof total);
        sum += double(total) / divisor;
        ++n;
    }
    rs->close(&st);
    out->release();
    in->release();
    stmt->free(&st);
    tra->commit(&st);
    if (st.getState() & IStatus::STATE_ERRORS)
        qFatal("raw fetch failed");
    st.dispose();
    *count = n;
    return sum;
}

template <class F>
double bestOf(int runs, F&& f) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];  // median
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.fdb"));
    const QString lib = db::ClientLibrary::systemLibrary();
    db::createDatabase(lib, path, QStringLiteral("SYSDBA"), {});

    db::Connection c;
    c.setClientLibrary(lib);
    for (const QString& p :
         {QStringLiteral("User_Name=SYSDBA"), QStringLiteral("Database=") + path,
          QStringLiteral("ServerCharSet=WIN1252"), QStringLiteral("SQLDialect=3"),
          QStringLiteral("Interbase TransIsolation=ReadCommited")})
        c.addParam(p);

    out << "filling the ledger..." << Qt::endl;
    executeBlock(
        c, QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= 500) DO BEGIN "
                          "INSERT INTO materiais (codigo, descricao, unidade, valor, ai) VALUES "
                          "(LPAD('M' || :i, 15), 'MATERIAL DE CONSTRUCAO ' || :i, 'UN', :i * 1.5, "
                          "'A'); i = i + 1; END END"));
    fill(c, 99, 100000);  // the other works' entries
    const int sizes[] = {1000, 10000, 100000};
    for (int s : sizes)
        fill(c, s, s);
    c.close();

    // Memory, first, while nothing has been fetched yet: the 100,000-row list held in memory, as
    // the entries screen holds it.
    const long before = residentKb("VmRSS:");
    db::DataSet held(c);
    held.open(kQuery, {{QStringLiteral("idobra"), 100000}});
    const long after = residentKb("VmRSS:");
    out << QStringLiteral("100000 rows held: %1 MB resident in all (the list %2 MB), peak %3 MB\n")
               .arg(after / 1024.0, 0, 'f', 1)
               .arg((after - before) / 1024.0, 0, 'f', 1)
               .arg(residentKb("VmHWM:") / 1024.0, 0, 'f', 1);
    out << QStringLiteral("%1 %2 %3 %4 %5\n")
               .arg("rows", 8)
               .arg("layer ms", 10)
               .arg("raw ms", 10)
               .arg("ratio", 7)
               .arg("check", 6);
    bool ok = true;
    for (int s : sizes) {
        int n1 = 0, n2 = 0;
        double sum1 = 0, sum2 = 0;
        const int runs = s >= 100000 ? 5 : 9;
        throughLayer(c, s, &n1);  // warm the page cache for both
        const double tRaw = bestOf(runs, [&] { sum2 = raw(c, s, &n2); });
        const double tLayer = bestOf(runs, [&] { sum1 = throughLayer(c, s, &n1); });
        const bool same = n1 == n2 && n1 == s && std::abs(sum1 - sum2) < 1e-6 * std::abs(sum2);
        ok = ok && same;
        out << QStringLiteral("%1 %2 %3 %4 %5\n")
                   .arg(s, 8)
                   .arg(tLayer, 10, 'f', 1)
                   .arg(tRaw, 10, 'f', 1)
                   .arg(tLayer / tRaw, 7, 'f', 2)
                   .arg(same ? "ok" : "DIFF", 6);
    }

    return ok ? 0 : 1;
}
