// The work entries screen at scale: a work with 100,000 material and 100,000 service entries
// (among 100,000 entries of other works), loaded and totalled by the program's own screen, next
// to the bare OO-API fetch of the same two statements in the same run; then a filter and the
// totals against a plain reload; then the memory the program holds; then the report of a
// work written to PDF against a bare QPdfWriter, and the preview of a very long one; the
// statement of the large work against the bare fetch of its rows; last, the summary of 200
// works against the bare fetch of every row it reads.
//
// The machine is noisy, so each comparison runs its two sides interleaved (A B B A ...), takes
// the ratio pair by pair and prints the median and the range of those ratios.
//
//   make bench    targets: load <= 1.2 x bare fetch; filter + totals <= 1.1 x reload;
//                 resident memory with both lists held < 150 MB;
//                 report to PDF <= 1.5 x a bare QPdfWriter;
//                 statement of the large work <= 1.5 x the bare fetch of its rows;
//                 summary of 200 works <= 1.5 x the bare fetch of the rows it reads
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "accounts/contas.h"
#include "accounts/orcamentoetapas.h"
#include "accounts/relatoriodaprestacao.h"
#include "app/sistema.h"
#include "db/clientlibrary.h"
#include "db/connection.h"
#include "db/database.h"
#include "db/fbapi.h"
#include "entries/lancamentos.h"
#include "entries/relatorio.h"
#include "registers/cadastros.h"
#include "registers/common/campocodigo.h"
#include "report/pdf.h"
#include "ui/controls.h"
#include "ui/editk.h"
#include "ui/ptbr.h"
#include "utilities/fcabec.h"

using namespace Firebird;
using Dm = lancamentos::TdmLancamentosObras;

namespace {

double mb(const char* field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLong() / 1024.0;
    return -1;
}

// Lets the next VmHWM reading show the peak of what follows.
void resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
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

void fill(db::Connection& c, const char* table, const char* item, int idobra, int rows) {
    const bool servicos = qstrcmp(table, "servicosobras") == 0;
    executeBlock(
        c,
        QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN WHILE (i < %1) DO BEGIN "
                       "INSERT INTO %3 (idobra, data, %4, quant, valor, obs%5) VALUES "
                       "(%2, DATEADD(MOD(:i, 3650) DAY TO DATE '2015-01-01'), MOD(:i, 100) + 1, "
                       "(MOD(:i, 97) + 1) * 1.25, (MOD(:i, 1000) + 1) * 0.37, 'ENTREGA ' || :i%6); "
                       "i = i + 1; END END")
            .arg(rows)
            .arg(idobra)
            .arg(QLatin1String(table), QLatin1String(item))
            .arg(servicos ? QStringLiteral(", idprestador") : QString())
            .arg(servicos ? QStringLiteral(", MOD(:i, 21)") : QString()));
}

// One statement with nothing but the OO API: every row fetched into one buffer, its :idobra bound
// when given, and the sum of column `soma` (an exact amount read as its scaled integer) when
// given; the rows in `count`.
qint64 rawFetch(db::Connection& c, const QString& query, std::optional<int> idobra,
                std::optional<unsigned> soma, int* count) {
    IMaster* master = c.master();
    IAttachment* att = c.attachment();
    CheckStatusWrapper st(master->getStatus());
    const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                 isc_tpb_rec_version, isc_tpb_wait};
    ITransaction* tra = att->startTransaction(&st, sizeof tpb, tpb);
    const QByteArray sql =
        QString(query).replace(QStringLiteral(":idobra"), QStringLiteral("?")).toLatin1();
    IStatement* stmt =
        att->prepare(&st, tra, 0, sql.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata* in = nullptr;
    std::vector<char> inBuf;
    if (idobra) {
        in = stmt->getInputMetadata(&st);
        inBuf.resize(in->getMessageLength(&st));
        std::memcpy(inBuf.data() + in->getOffset(&st, 0), &*idobra, sizeof *idobra);
        *reinterpret_cast<short*>(inBuf.data() + in->getNullOffset(&st, 0)) = 0;
    }
    IMessageMetadata* out = stmt->getOutputMetadata(&st);
    const unsigned totalOffset = soma ? out->getOffset(&st, *soma) : 0;
    std::vector<char> row(out->getMessageLength(&st));
    IResultSet* rs = stmt->openCursor(&st, tra, in, in ? inBuf.data() : nullptr, out, 0);
    qint64 sum = 0;
    int n = 0;
    while (rs->fetchNext(&st, row.data()) == IStatus::RESULT_OK) {
        if (soma) {
            ISC_INT64 total;
            std::memcpy(&total, row.data() + totalOffset, sizeof total);
            sum += total;
        }
        ++n;
    }
    rs->close(&st);
    out->release();
    if (in)
        in->release();
    stmt->free(&st);
    tra->commit(&st);
    if (st.getState() & IStatus::STATE_ERRORS)
        qFatal("raw fetch failed");
    st.dispose();
    *count = n;
    return sum;
}

// Every row of a statement without parameters, fetched so; the count.
int rawCount(db::Connection& c, const char* query) {
    int n = 0;
    rawFetch(c, QString::fromUtf8(query), std::nullopt, std::nullopt, &n);
    return n;
}

double timed(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

struct Comparison {
    std::vector<double> a, b, ratios;
};

// Pairs per comparison: fewer let one noisy pair decide a median (one run of six put the screen
// below the bare fetch of its own rows).
constexpr int kPares = 10;

// `pairs` pairs run as A B, B A, A B, ...; the ratio B/A is taken within each pair.
Comparison compare(int pairs, const std::function<void()>& a, const std::function<void()>& b) {
    Comparison c;
    for (int i = 0; i < pairs; ++i) {
        double ta, tb;
        if (i % 2 == 0) {
            ta = timed(a);
            tb = timed(b);
        } else {
            tb = timed(b);
            ta = timed(a);
        }
        c.a.push_back(ta);
        c.b.push_back(tb);
        c.ratios.push_back(tb / ta);
    }
    return c;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void print(QTextStream& out, const QString& name, const QString& sideA, const QString& sideB,
           const Comparison& c, double target) {
    const auto [lo, hi] = std::minmax_element(c.ratios.begin(), c.ratios.end());
    const double m = median(c.ratios);
    out << QStringLiteral(
               "%1\n  %2: median %3 ms\n  %4: median %5 ms\n"
               "  ratio pair by pair: median %6, range %7 - %8 (target <= %9) %10\n")
               .arg(name, sideA)
               .arg(median(c.a), 0, 'f', 1)
               .arg(sideB)
               .arg(median(c.b), 0, 'f', 1)
               .arg(m, 0, 'f', 3)
               .arg(*lo, 0, 'f', 3)
               .arg(*hi, 0, 'f', 3)
               .arg(target, 0, 'f', 2)
               .arg(m <= target ? "ok" : "OVER");
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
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
    for (const char* t : {"materiais", "servicos"})
        executeBlock(c, QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE "
                                       "(i <= 100) DO BEGIN INSERT INTO %1 (codigo, descricao, "
                                       "unidade, valor, ai) VALUES (LPAD(:i, %2, '%3'), "
                                       "'ITEM DE CONSTRUCAO ' || :i, 'UN', :i * 1.5, 'A'); "
                                       "i = i + 1; END END")
                            .arg(QLatin1String(t))
                            .arg(qstrcmp(t, "materiais") == 0 ? 15 : 6)
                            .arg(qstrcmp(t, "materiais") == 0 ? ' ' : '0'));
    executeBlock(
        c, QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= 20) DO BEGIN "
                          "INSERT INTO prestadores (codigo, nome, ai) VALUES (LPAD(:i, 6, '0'), "
                          "'PRESTADOR ' || :i, 'A'); INSERT INTO obras (codigo, nome) VALUES "
                          "(LPAD(:i, 6, '0'), 'OBRA ' || :i); i = i + 1; END END"));
    fill(c, "materiaisobras", "idmaterial", 1, 100000);
    fill(c, "servicosobras", "idservico", 1, 100000);
    fill(c, "materiaisobras", "idmaterial", 2, 50000);
    fill(c, "servicosobras", "idservico", 2, 50000);
    fill(c, "materiaisobras", "idmaterial", 4, 10000);
    fill(c, "servicosobras", "idservico", 4, 10000);
    executeBlock(c, QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN WHILE (i < 1000) "
                                   "DO BEGIN INSERT INTO pagamentos (idobra, data, valor, obs) "
                                   "VALUES (1, DATEADD(:i * 3 DAY TO DATE '2015-01-10'), 25000, "
                                   "'PARCELA ' || :i); i = i + 1; END END"));
    c.execute(QStringLiteral("UPDATE obras SET taxaadm = 12.5, orcamento = 30000000 WHERE id = 1"));
    // Nine stages of the large work, a year each; a tenth of its entries without one.
    executeBlock(c, QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= 9) "
                                   "DO BEGIN INSERT INTO etapas (idobra, ordem, nome, orcamento, "
                                   "inicio, fim) VALUES (1, :i, 'ETAPA ' || :i, :i * 1000000, "
                                   "DATEADD((:i - 1) * 12 MONTH TO DATE '2015-01-01'), "
                                   "DATEADD(:i * 12 - 1 MONTH TO DATE '2015-01-01')); "
                                   "i = i + 1; END END"));
    for (const char* t : {"materiaisobras", "servicosobras"})
        c.execute(QStringLiteral("UPDATE %1 l SET idetapa = (SELECT e.id FROM etapas e WHERE "
                                 "e.idobra = 1 AND e.ordem = MOD(l.id, 10)) WHERE l.idobra = 1")
                      .arg(QLatin1String(t)));
    c.close();

    const double startMb = mb("VmRSS:");
    app::Sistema sistema(c);
    registros::Cadastros& cadastros = sistema.cadastros;
    utilitarios::TdmCabec& cabec = *sistema.utilitarios.dmCabec;
    lancamentos::Lancamentos& entries = sistema.lancamentos;
    contas::Contas& accounts = sistema.contas;
    lancamentos::ObraAberta& aberta = *entries.aberta;
    lancamentos::TfLancamentosObras& tela = *entries.fLancamentosObras;
    tela.show();
    // The screen's controls, found by name as the tests find them.
    auto* edCodObra = tela.findChild<ui::TEditK*>(QStringLiteral("edCodObra"));
    auto* lbTotal = tela.findChild<ui::TLabelK*>(QStringLiteral("lbTotal"));
    auto* lbTotalMateriais = tela.findChild<ui::TLabelK*>(QStringLiteral("lbTotalMateriais"));
    const auto load = [&](const QString& code) {
        edCodObra->setText(code);
        tela.edCodObraExit();
    };

    // Memory as the program holds it: the peak while loading, both lists held, after a
    // reload, and after a small work is loaded in their place.
    resetPeak();
    load(QStringLiteral("000001"));
    const double peakLoad = mb("VmHWM:");
    const double held = mb("VmRSS:");
    resetPeak();
    aberta.recarrega();
    const double peakReload = mb("VmHWM:");
    const double afterReload = mb("VmRSS:");
    load(QStringLiteral("000003"));  // no entries
    const double afterSmall = mb("VmRSS:");
    out << QStringLiteral(
               "memory (resident): %1 MB with the screens and no list; both lists of 100,000 "
               "rows held %2 MB (peak while loading %3 MB, target < 150) %4\n"
               "  reloaded: %5 MB (peak %6 MB); an empty work in their place: %7 MB\n")
               .arg(startMb, 0, 'f', 1)
               .arg(held, 0, 'f', 1)
               .arg(peakLoad, 0, 'f', 1)
               .arg(held < 150 ? "ok" : "OVER")
               .arg(afterReload, 0, 'f', 1)
               .arg(peakReload, 0, 'f', 1)
               .arg(afterSmall, 0, 'f', 1);

    // The screen's load against the bare fetch of its two statements.
    qint64 rawSum = 0;
    int rawRows = 0;
    const auto bare = [&] {
        int n1 = 0, n2 = 0;
        rawSum = rawFetch(c, Dm::sqlDaLista(lancamentos::Tipo::Materiais), 1, 5, &n1) +
                 rawFetch(c, Dm::sqlDaLista(lancamentos::Tipo::Servicos), 1, 5, &n2);
        rawRows = n1 + n2;
    };
    bare();  // warm the page cache for both sides
    load(QStringLiteral("000001"));
    const Comparison loading = compare(kPares, bare, [&] { load(QStringLiteral("000001")); });
    print(out, QStringLiteral("loading a work with 100,000 + 100,000 entries"),
          QStringLiteral("bare OO-API fetch of both statements"),
          QStringLiteral("the entries screen (lists and totals)"), loading, 1.2);
    const QString expected = ptbr::formatCurrency(db::Numeric{rawSum, -5});
    const bool same = rawRows == 200000 && lbTotal->text().endsWith(u':' + expected);
    out << QStringLiteral("  %1 rows, total %2: %3\n")
               .arg(rawRows)
               .arg(lbTotal->text())
               .arg(same ? "same as the bare fetch" : "DIFFERENT from " + expected);

    // A filter switched on and the totals, against a plain reload.
    lancamentos::Filtro filtro;
    filtro.dataInicial = QStringLiteral("01/01/2018");
    filtro.dataFinal = QStringLiteral("31/12/2020");
    db::DataSet& materiais = entries.dm->cdsMateriais;
    const Comparison filtering = compare(
        kPares,
        [&] {
            materiais.setFilter({}, db::DataSet::NaProximaCarga);
            aberta.recarrega();
        },
        [&] { aberta.filtra(lancamentos::Tipo::Materiais, filtro); });
    print(out, QStringLiteral("a filter by period on the material list"),
          QStringLiteral("reload and totals"), QStringLiteral("filter on, reload and totals"),
          filtering, 1.1);
    aberta.filtra(lancamentos::Tipo::Materiais, filtro);
    out << QStringLiteral("  %1 of 100,000 material entries shown, %2\n")
               .arg(materiais.rowCount())
               .arg(lbTotalMateriais->text());

    // The client list, where the first measurement of the lists was made: 100,000 clients,
    // the list shown, then closed and shown again.
    load(QStringLiteral("000003"));
    c.execute(QStringLiteral(
        "INSERT INTO clientes (codigo, nome, ai, mi) SELECT LPAD(n, 6, '0'), 'CLIENTE NUMERO ' "
        "|| n, 'A', '' FROM (SELECT ROW_NUMBER() OVER () AS n FROM rdb$fields a CROSS JOIN "
        "rdb$fields b CROSS JOIN rdb$fields c ROWS 100000)"));
    const double beforeList = mb("VmRSS:");
    resetPeak();
    cadastros.fManutCli->show();
    const double listOpen = mb("VmRSS:");
    const double listPeak = mb("VmHWM:");
    cadastros.fManutCli->hide();
    resetPeak();
    cadastros.fManutCli->show();
    const double reopened = mb("VmRSS:");
    out << QStringLiteral(
               "the client list of 100,000 clients: %1 MB before, %2 MB shown (peak "
               "%3 MB), %4 MB shown again (peak %5 MB)\n")
               .arg(beforeList, 0, 'f', 1)
               .arg(listOpen, 0, 'f', 1)
               .arg(listPeak, 0, 'f', 1)
               .arg(reopened, 0, 'f', 1)
               .arg(mb("VmHWM:"), 0, 'f', 1);
    cadastros.fManutCli->hide();

    // The report of a work with 10,000 + 10,000 entries: laid out and written to PDF, against a
    // bare QPdfWriter drawing the same texts at the same places with the same fonts.
    load(QStringLiteral("000004"));
    const auto dados = lancamentos::cabecalhoDaObra(aberta, cabec.linhas());
    const QDateTime quando = QDateTime::currentDateTime();
    std::vector<QList<relatorio::Item>> paginas;
    {
        const auto d = lancamentos::relatorioDeLancamentos(aberta, dados, quando);
        for (int p = 0; p < d.numeroDePaginas(); ++p)
            paginas.push_back(d.itens(p));
    }
    QTemporaryDir pdfs;
    const auto bareWriter = [&] {
        QPdfWriter pdf(pdfs.filePath(QStringLiteral("bare.pdf")));
        pdf.setResolution(1200);
        pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(215.9, 304.8), QPageSize::Millimeter),
                                      QPageLayout::Portrait, QMarginsF()));
        QPainter p(&pdf);
        const double s = 1200 / 25.4;
        for (size_t i = 0; i < paginas.size(); ++i) {
            if (i > 0)
                pdf.newPage();
            for (const relatorio::Item& it : paginas[i]) {
                if (it.tipo == relatorio::Objeto::Tipo::Linha) {
                    p.drawLine(QPointF(it.mm.left() * s, it.mm.top() * s),
                               QPointF(it.mm.right() * s, it.mm.top() * s));
                    continue;
                }
                p.setFont(it.fonte.qfont());
                p.drawText(QRectF(it.mm.left() * s, it.mm.top() * s, it.mm.width() * s,
                                  it.mm.height() * s),
                           int(it.alinhamento), it.texto);
            }
        }
    };
    const auto report = [&] {
        const auto d = lancamentos::relatorioDeLancamentos(aberta, dados, quando);
        relatorio::escrevePdf(d, pdfs.filePath(QStringLiteral("report.pdf")));
    };
    const Comparison pdf = compare(kPares, bareWriter, report);
    print(out,
          QStringLiteral("the report of 10,000 + 10,000 entries (%1 pages) to PDF")
              .arg(paginas.size()),
          QStringLiteral("bare QPdfWriter, same texts and places"),
          QStringLiteral("laid out and written by the report layer"), pdf, 1.5);

    // The preview of the 100,000 + 100,000-entry work: the pages are laid out, only the first
    // is painted, nothing is kept per page.
    load(QStringLiteral("000001"));
    const double antes = mb("VmRSS:");
    QElapsedTimer t;
    t.start();
    const auto grande = lancamentos::relatorioDeLancamentos(
        aberta, lancamentos::cabecalhoDaObra(aberta, cabec.linhas()), quando);
    const double layout = t.nsecsElapsed() / 1e6;
    QImage primeira(816, 1152, QImage::Format_RGB32);
    primeira.setDotsPerMeterX(3780);
    primeira.setDotsPerMeterY(3780);
    primeira.fill(Qt::white);
    {
        QPainter p(&primeira);
        grande.pintaPagina(0, p);
    }
    const double ate = t.nsecsElapsed() / 1e6;
    out << QStringLiteral(
               "the preview of 200,000 entries: %1 pages laid out in %2 ms, the first "
               "painted after %3 ms; memory %4 MB before, %5 MB after\n")
               .arg(grande.numeroDePaginas())
               .arg(layout, 0, 'f', 0)
               .arg(ate, 0, 'f', 0)
               .arg(antes, 0, 'f', 1)
               .arg(mb("VmRSS:"), 0, 'f', 1);

    // The statement of the 100,000 + 100,000-entry work over all its ten years: the sums, the
    // payments, the months of the chart, the chart drawn, laid out and written to PDF, against
    // the bare fetch of the rows it sums.
    const auto statement = [&] {
        const auto d = contas::relatorioDePrestacao(
            contas::dadosDaPrestacao(aberta, *accounts.dmPagamentos, cabec.linhas(), {}, {}),
            quando);
        relatorio::escrevePdf(d, pdfs.filePath(QStringLiteral("statement.pdf")));
    };
    bare();
    const Comparison prestacao = compare(kPares, bare, statement);
    print(out, QStringLiteral("the statement of the work with 100,000 + 100,000 entries"),
          QStringLiteral("bare OO-API fetch of its rows"),
          QStringLiteral("statement with chart, to PDF"), prestacao, 1.5);
    const auto figuras =
        contas::dadosDaPrestacao(aberta, *accounts.dmPagamentos, cabec.linhas(), {}, {});
    out << QStringLiteral("  costs %1, fee %2, paid %3, balance %4; %5 chart months\n")
               .arg(ptbr::formatCurrency(figuras.valores.custos),
                    ptbr::formatCurrency(figuras.valores.taxa),
                    ptbr::formatCurrency(figuras.valores.pago),
                    ptbr::formatCurrency(figuras.valores.saldo))
               .arg(contas::custosPorMes(c, 1, {}, {}).size());

    // The summary of every work: 180 more works (200 in all, 1,004,400 entries), each with
    // 1,900 + 1,900 entries, a payment, a budget and a fee; the summary's four statements and
    // its figures against the bare fetch of every row it reads (the works and all their
    // entries and payments).
    executeBlock(
        c, QStringLiteral(
               "EXECUTE BLOCK AS DECLARE i INTEGER = 21; DECLARE j INTEGER; DECLARE o INTEGER; "
               "BEGIN WHILE (i <= 200) DO BEGIN INSERT INTO obras (codigo, nome, orcamento, "
               "taxaadm) VALUES (LPAD(:i, 6, '0'), 'OBRA ' || :i, :i * 1000, MOD(:i, 15)) "
               "RETURNING id INTO :o; j = 0; WHILE (j < 1900) DO BEGIN "
               "INSERT INTO materiaisobras (idobra, data, idmaterial, quant, valor, obs) VALUES "
               "(:o, DATEADD(:i * 7 + :j DAY TO DATE '2020-01-01'), MOD(:j, 100) + 1, "
               "(MOD(:j, 9) + 1) * 0.333, (MOD(:i * :j, 1000) + 1) * 0.37, 'ENTREGA'); "
               "INSERT INTO servicosobras (idobra, data, idservico, quant, valor, obs, "
               "idprestador) VALUES (:o, DATEADD(:i * 7 + :j DAY TO DATE '2020-01-01'), "
               "MOD(:j, 100) + 1, (MOD(:j, 7) + 1) * 0.5, (MOD(:i + :j, 500) + 1) * 1.11, "
               "'SERVICO', 0); j = j + 1; END "
               "INSERT INTO pagamentos (idobra, data, valor, obs) VALUES (:o, "
               "DATEADD(:i DAY TO DATE '2021-01-01'), :i * 10, 'PARCELA'); i = i + 1; END END"));
    contas::TdmResumoObras& resumo = *accounts.dmResumoObras;
    int lidas = 0;
    const auto bareResumo = [&] {
        lidas = rawCount(c,
                         "SELECT o.id, o.codigo, o.nome, c.nome, o.taxaadm, o.orcamento FROM "
                         "obras o LEFT OUTER JOIN clientes c ON c.id = o.idcli") +
                rawCount(c, "SELECT idobra, data, valor * quant FROM materiaisobras") +
                rawCount(c, "SELECT idobra, data, valor * quant FROM servicosobras") +
                rawCount(c, "SELECT idobra, data, valor FROM pagamentos");
    };
    std::vector<contas::ResumoDaObra> obras;
    bareResumo();
    obras = resumo.obras();
    const Comparison resumindo = compare(kPares, bareResumo, [&] { obras = resumo.obras(); });
    print(out, QStringLiteral("the summary of %1 works").arg(obras.size()),
          QStringLiteral("bare OO-API fetch of every row it reads"),
          QStringLiteral("the summary (four statements, summed by work, with fees and balances)"),
          resumindo, 1.5);
    db::Numeric custos{0, -2};
    for (const contas::ResumoDaObra& o : obras)
        custos += o.valores.custos;
    const auto obraGrande = std::find_if(obras.begin(), obras.end(),
                                         [](const contas::ResumoDaObra& o) { return o.id == 1; });
    const bool mesmas = obraGrande != obras.end() &&
                        obraGrande->valores.custos == figuras.valores.custos &&
                        obraGrande->valores.saldo == figuras.valores.saldo;
    out << QStringLiteral("  %1 rows read bare; all works' costs %2; the large work's %3 (%4)\n")
               .arg(lidas)
               .arg(ptbr::formatCurrency(custos),
                    obraGrande != obras.end() ? ptbr::formatCurrency(obraGrande->valores.custos)
                                              : "-",
                    mesmas ? "same as its statement" : "DIFFERENT from its statement");

    // The stages' budget of the large work over its ten years (nine stages with their months,
    // the curve of 120 months) against the bare fetch of every row it reads.
    const auto bareEtapas = [&] {
        lidas = rawCount(c,
                         "SELECT id, ordem, nome, orcamento, inicio, fim FROM etapas WHERE "
                         "idobra = 1") +
                rawCount(c,
                         "SELECT idetapa, data, valor * quant FROM materiaisobras WHERE "
                         "idobra = 1") +
                rawCount(c,
                         "SELECT idetapa, data, valor * quant FROM servicosobras WHERE "
                         "idobra = 1") +
                rawCount(c, "SELECT data, valor FROM pagamentos WHERE idobra = 1");
    };
    contas::OrcamentoPorEtapas etapas;
    bareEtapas();
    const Comparison orcando = compare(
        kPares, bareEtapas, [&] { etapas = contas::orcamentoPorEtapas(c, 1, QDate(), QDate()); });
    print(out, QStringLiteral("the stages' budget of the work with 100,000 + 100,000 entries"),
          QStringLiteral("bare OO-API fetch of every row it reads"),
          QStringLiteral("the stages' figures and the physical-financial curve"), orcando, 1.5);
    const bool somam = etapas.materiais == figuras.valores.materiais &&
                       etapas.servicos == figuras.valores.servicos;
    out << QStringLiteral("  %1 rows read bare; %2 lines, %3 months; spent %4 (%5)\n")
               .arg(lidas)
               .arg(etapas.etapas.size())
               .arg(etapas.curva.size())
               .arg(ptbr::formatCurrency(etapas.gasto),
                    somam ? "same as its statement" : "DIFFERENT from its statement");
    return same && mesmas && somam ? 0 : 1;
}
