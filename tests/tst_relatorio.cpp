// The band report: pages laid out by the pager, the texts and rectangles of a page, and the
// PDF read back with poppler's own tools.
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "report/documento.h"
#include "report/exportacao.h"
#include "report/pdf.h"
#include "support/fixture.h"

using relatorio::Banda;
using relatorio::Documento;

namespace {

// A report shaped like the entries report: page header 41, heading 13 + rows of 4, heading 19
// + rows of 6.7, summary 15, on 284.8 mm of printable height.
Documento exemplo(int materiais, int servicos) {
    Documento d;
    const auto banda = [](const QString& nome, Banda::Tipo tipo, double altura, int fonte,
                          const QString& texto) {
        Banda b{nome, tipo, altura, {}, fonte};
        relatorio::Objeto o;
        o.nome = nome + "Texto";
        o.mm = QRectF(0, 0, 100, 4);
        o.texto = texto;
        b.objetos << o;
        return b;
    };
    d.bandas = {banda("PH", Banda::Tipo::CabecalhoDePagina, 41, -1,
                      "Página: [PAGE#] de [TOTALPAGES#] [DATE]"),
                banda("H1", Banda::Tipo::Cabecalho, 13, 0, "Materiais"),
                banda("M", Banda::Tipo::Dados, 4, 0, "[X]"),
                banda("H2", Banda::Tipo::Cabecalho, 19, 1, "Serviços"),
                banda("S", Banda::Tipo::Dados, 6.7, 1, "[X]"),
                banda("SU", Banda::Tipo::Sumario, 15, -1, "Total")};
    const auto fonte = [](int n, QString prefixo) {
        return relatorio::FonteDeDados{
            prefixo, [n] { return n; },
            [prefixo](int linha, const QString&) { return prefixo + QString::number(linha + 1); }};
    };
    d.fontes = {fonte(materiais, "m"), fonte(servicos, "s")};
    d.data = "16/12/2026";
    d.pagina();
    return d;
}

// The bands of each page, as "PH H1 M*57 | PH H1 M H2 ...".
QString forma(const Documento& d) {
    QStringList paginas;
    for (int p = 0; p < d.numeroDePaginas(); ++p) {
        QStringList s;
        QString anterior;
        int vezes = 0;
        const auto fecha = [&] {
            if (vezes)
                s << (vezes > 1 ? anterior + "*" + QString::number(vezes) : anterior);
        };
        for (const auto& c : d.colocadas(p)) {
            const QString nome = d.bandas.at(c.banda).nome;
            if (nome == anterior) {
                ++vezes;
                continue;
            }
            fecha();
            anterior = nome;
            vezes = 1;
        }
        fecha();
        paginas << s.join(' ');
    }
    return paginas.join(" | ");
}

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return "FAILED: " + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

class TestRelatorio : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // 57 material rows fill the first page; a heading never ends a page without its rows; the
    // heading comes back on every page its rows continue on; a band is never split.
    void pages_data() {
        QTest::addColumn<int>("materiais");
        QTest::addColumn<int>("servicos");
        QTest::addColumn<QString>("shape");
        QTest::newRow("empty") << 0 << 0 << "PH H1 H2 SU";
        QTest::newRow("one page of materials") << 57 << 0 << "PH H1 M*57 | PH H2 SU";
        QTest::newRow("materials continue") << 58 << 0 << "PH H1 M*57 | PH H1 M H2 SU";
        QTest::newRow("services continue") << 0 << 40 << "PH H1 H2 S*31 | PH H2 S*9 SU";
        QTest::newRow("both over three pages")
            << 100 << 30 << "PH H1 M*57 | PH H1 M*43 H2 S*5 | PH H2 S*25 SU";
    }
    void pages() {
        QFETCH(int, materiais);
        QFETCH(int, servicos);
        QFETCH(QString, shape);
        const Documento d = exemplo(materiais, servicos);
        QCOMPARE(forma(d), shape);
        for (int p = 0; p < d.numeroDePaginas(); ++p)
            for (const auto& c : d.colocadas(p))
                QVERIFY(c.topo + d.bandas.at(c.banda).altura <= 284.8 + 1e-9);
    }

    // Page numbers out of the whole run, fields of the band's row, places on the paper.
    void items() {
        const Documento d = exemplo(58, 0);
        const auto page2 = d.itens(1);
        QCOMPARE(page2.at(0).texto, QStringLiteral("Página: 2 de 2 16/12/2026"));
        QCOMPARE(page2.at(0).mm, QRectF(10, 10, 100, 4));  // the margins
        QCOMPARE(page2.at(2).texto, QStringLiteral("m58"));
        QCOMPARE(page2.at(2).mm.top(), 10 + 41 + 13.0);
    }

    // The template's fonts: Tahoma from Debian's Wine fonts, Arial as Liberation Sans.
    void fonts() {
        const QFontInfo tahoma(relatorio::Fonte{"Tahoma", 10, true}.qfont());
        QCOMPARE(tahoma.family(), QStringLiteral("Tahoma"));
        QVERIFY(tahoma.bold());
        const QFontInfo arial(relatorio::Fonte{"Arial", 12, true}.qfont());
        QCOMPARE(arial.family(), QStringLiteral("Liberation Sans"));
    }

    // The PDF has the pages, its text can be read back (Windows-1252 letters intact), and a
    // cancelled export leaves the older file as it was.
    void pdf() {
        Documento d = exemplo(58, 2);
        d.bandas[5].objetos[0].texto = "Ação é você";
        d.pagina();
        QTemporaryDir dir;
        const QString file = dir.filePath("r.pdf");
        QVERIFY(relatorio::escrevePdf(d, file));
        const QString info = run("pdfinfo", {file});
        QVERIFY2(info.contains(QRegularExpression("Pages:\\s+2")), qPrintable(info));
        QVERIFY2(!info.contains(QRegularExpression("Encrypted:\\s+yes")), qPrintable(info));
        QVERIFY2(info.contains("612 x 864 pts"), qPrintable(info));  // 215,9 x 304,8 mm
        const QString text = run("pdftotext", {"-layout", file, "-"});
        QVERIFY2(text.contains("Página: 1 de 2"), qPrintable(text));
        QVERIFY2(text.contains("Ação é você"), qPrintable(text));
        QVERIFY2(text.contains("m58"), qPrintable(text));

        const QByteArray before = [&] {
            QFile f(file);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        QVERIFY(!relatorio::escrevePdf(d, file, [](int, int) { return false; }));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        QCOMPARE(testing::filesIn(dir.path()), QStringList({"r.pdf"}));
    }
};

// The other exports, read back: HTML and text as text, the images as images, the spreadsheet
// with openpyxl (values as numbers and dates with their formats, a page break per page).
class TestExportacao : public QObject {
    Q_OBJECT

    // Two pages of rows with money, quantities, dates and Portuguese letters.
    static Documento documento() {
        Documento d = exemplo(58, 0);
        d.fontes[0].campo = [](int linha, const QString&) { return QStringLiteral("Ação"); };
        relatorio::Objeto valor;
        valor.nome = "V";
        valor.mm = QRectF(120, 0, 40, 4);
        valor.alinhamento = Qt::AlignRight;
        valor.texto = "R$ 1.234,56";
        valor.literal = true;
        valor.valor = relatorio::Valor::dinheiro({123456, -2});
        relatorio::Objeto quant = valor;
        quant.nome = "Q";
        quant.mm.moveLeft(160);
        quant.texto = "1.234,500";
        quant.valor = relatorio::Valor::quantidade({1234500, -3});
        relatorio::Objeto data = valor;
        data.nome = "D";
        data.mm.moveLeft(60);
        data.texto = "16/12/2026";
        data.valor = relatorio::Valor::emData(QDate(2026, 12, 16));
        // Texts that look like figures stay texts: only what a value stands for is one.
        relatorio::Objeto nota = valor;
        nota.nome = "N";
        nota.mm = QRectF(0, 10, 100, 4);
        nota.texto = "R$ 500 EM ESPECIE NA OBRA";
        nota.valor = {};
        relatorio::Objeto codigo = nota;
        codigo.nome = "C";
        codigo.mm.moveLeft(100);
        codigo.texto = "01/02/2003";
        relatorio::Objeto total = valor;
        total.nome = "T";
        total.mm = QRectF(120, 10, 76, 4);
        total.texto = "Valor \"total\": -R$ 7,50";
        total.valor = relatorio::Valor::dinheiro({-750, -2}, "Valor \"total\": ");
        d.bandas[2].objetos << valor << quant << data << nota << codigo << total;
        d.pagina();
        return d;
    }
    static QString ler(const QString& file) {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }

  private Q_SLOTS:
    // A prepared report saved and opened again is the same, page for page; other files are
    // refused.
    void preparedReport() {
        const Documento d = documento();
        QTemporaryDir dir;
        QVERIFY(d.salva(dir.filePath("r.tvr")));
        const auto aberto = Documento::abre(dir.filePath("r.tvr"));
        QVERIFY(aberto);
        QCOMPARE(aberto->numeroDePaginas(), 2);
        for (int p = 0; p < 2; ++p)
            QCOMPARE(aberto->itens(p), d.itens(p));
        QCOMPARE(aberto->papel, d.papel);
        QFile other(dir.filePath("x.tvr"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("{\"formato\": \"outro\"}");
        other.close();
        QString erro;
        QVERIFY(!Documento::abre(other.fileName(), &erro));
        QCOMPARE(erro, QStringLiteral("O arquivo não é um relatório preparado pelo sistema."));
    }

    // Every format, cancelled after its first page, leaves an older file under the chosen name
    // as it was and no temporary file beside it.
    void cancelled_data() {
        QTest::addColumn<QString>("name");
        for (const char* n : {"r.pdf", "r.html", "r.txt", "r.jpg", "r.xlsx"})
            QTest::newRow(n) << QString(n);
    }
    void cancelled() {
        QFETCH(QString, name);
        const Documento d = documento();
        QTemporaryDir dir;
        const QString file = dir.filePath(name);
        {
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("older");
        }
        const relatorio::Progresso stop = [](int, int) { return false; };
        bool written = true;
        if (name.endsWith("pdf"))
            written = relatorio::escrevePdf(d, file, stop);
        else if (name.endsWith("html"))
            written = relatorio::escreveHtml(d, file, stop);
        else if (name.endsWith("txt"))
            written = relatorio::escreveTexto(d, file, stop);
        else if (name.endsWith("jpg"))
            written = relatorio::escreveJpeg(d, file, 50, stop);
        else
            written = relatorio::escreveXlsx(d, file, stop);
        QVERIFY(!written);
        QCOMPARE(ler(file), QStringLiteral("older"));
        QCOMPARE(testing::filesIn(dir.path()), QStringList({name}));
    }

    void html() {
        const Documento d = documento();
        QTemporaryDir dir;
        QVERIFY(relatorio::escreveHtml(d, dir.filePath("r.html")));
        const QString html = ler(dir.filePath("r.html"));
        QCOMPARE(html.count("<div class=\"p\">"), 2);
        QVERIFY(html.contains("Ação"));
        QVERIFY(html.contains("Página: 2 de 2"));
        QVERIFY(!html.contains("background"));
        QVERIFY(html.contains("width:40.00mm"));  // fixed widths
    }

    void text() {
        const Documento d = documento();
        QTemporaryDir dir;
        QVERIFY(relatorio::escreveTexto(d, dir.filePath("r.txt")));
        const QStringList lines = ler(dir.filePath("r.txt")).split('\n', Qt::SkipEmptyParts);
        QVERIFY(!ler(dir.filePath("r.txt")).contains("\n\n"));  // no empty lines
        QVERIFY(lines.contains(
            QRegularExpression("^Ação\\s+16/12/2026\\s+R\\$ 1.234,56\\s+1.234,500$")));
        QCOMPARE(lines.filter("Página: 2 de 2").size(), 1);
    }

    void jpeg() {
        const Documento d = documento();
        QTemporaryDir dir;
        QVERIFY(relatorio::escreveJpeg(d, dir.filePath("r.jpg"), 100));
        QCOMPARE(testing::filesIn(dir.path()), QStringList({"r.jpg", "r_2.jpg"}));
        const QImage page(dir.filePath("r_2.jpg"));
        QCOMPARE(page.size(), QSize(850, 1200));  // 215,9 x 304,8 mm at 100 dpi
        // Cancelled: nothing under the chosen name, no temporary file left.
        QTemporaryDir other;
        QVERIFY(!relatorio::escreveJpeg(d, other.filePath("r.jpg"), 100,
                                        [](int feitas, int) { return feitas < 2; }));
        QCOMPARE(testing::filesIn(other.path()), QStringList());
    }

    void xlsx() {
        const Documento d = documento();
        QTemporaryDir dir;
        const QString file = dir.filePath("r.xlsx");
        QVERIFY(relatorio::escreveXlsx(d, file));
        QProcess py;
        py.start("/usr/bin/python3",
                 {"-c",
                  "import sys, openpyxl\n"
                  "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                  "print('breaks', [b.id for b in ws.row_breaks.brk])\n"
                  "for row in ws.iter_rows():\n"
                  "    for c in row:\n"
                  "        if c.value is not None:\n"
                  "            print(c.row, type(c.value).__name__, c.number_format, c.value)\n",
                  file});
        QVERIFY(py.waitForFinished(30000));
        const QString out = QString::fromUtf8(py.readAllStandardOutput());
        QVERIFY2(py.exitCode() == 0, py.readAllStandardError().constData());
        QVERIFY2(out.contains("float \"R$ \"#,##0.00;\"-R$ \"#,##0.00 1234.56"), qPrintable(out));
        QVERIFY2(out.contains("str General R$ 500 EM ESPECIE NA OBRA"), qPrintable(out));
        QVERIFY2(out.contains("str General 01/02/2003"), qPrintable(out));
        // A labelled amount is a number, its label in the format, the cell showing the text.
        QVERIFY2(out.contains("float \"Valor \"\\\"\"total\"\\\"\": R$ \"#,##0.00;"
                              "\"Valor \"\\\"\"total\"\\\"\": -R$ \"#,##0.00 -7.5"),
                 qPrintable(out));
        QVERIFY2(out.contains("float #,##0.000 1234.5"), qPrintable(out));
        QVERIFY2(out.contains("datetime dd/mm/yyyy 2026-12-16"), qPrintable(out));
        QVERIFY2(out.contains("str General Ação"), qPrintable(out));
        QVERIFY2(QRegularExpression("breaks \\[\\d+\\]").match(out).hasMatch(), qPrintable(out));
        QCOMPARE(out.count("Página: "), 2);  // the page header on each page
    }
};

TARVENIL_TEST_MAINS(TestRelatorio, TestExportacao)
#include "tst_relatorio.moc"
