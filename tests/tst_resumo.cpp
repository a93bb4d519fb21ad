// The summary of every work: its figures against the statement's and the entries screen's, the
// filters, the order, opening a work from it, and what it prints and exports, against a real
// embedded database.
#include <QBuffer>
#include <QHeaderView>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <iterator>

#include "accounts/prestacao.h"
#include "accounts/relatoriodoresumo.h"
#include "accounts/resumoobras.h"
#include "app/sistema.h"
#include "report/exportacao.h"
#include "report/pdf.h"
#include "report/tfpreview.h"
#include "support/fixture.h"
#include "support/livro.h"
#include "ui/controls.h"
#include "ui/editk.h"
#include "ui/modalhost.h"
#include "ui/ptbr.h"
#include "utilities/fcabec.h"

using testing::click;
using testing::messages;
using testing::modalHost;
using testing::run;

namespace {

struct Obras : testing::TempDatabase {
    app::Sistema sistema{c};
    contas::TfResumoObras& tela = *sistema.contas.fResumoObras;
    testing::Livro livro{c};

    QTableView* grade() { return testing::filho<QTableView>(tela, "DBGridResumo"); }
    // A column of the grid, as shown.
    QStringList coluna(int c) {
        QStringList out;
        for (int r = 0; r < grade()->model()->rowCount(); ++r)
            out << grade()->model()->index(r, c).data().toString();
        return out;
    }
    void clicaTitulo(int c) {
        QHeaderView* h = grade()->horizontalHeader();
        QTest::mouseClick(
            h->viewport(), Qt::LeftButton, {},
            QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
    }
};

QString reais(const db::Numeric& v) {
    return ptbr::formatCurrency(v);
}

}  // namespace

class TestResumo : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void init() { testing::resetScreens(); }

    // Each work's line is its whole statement (the statement's own reading of it) and the entries
    // screen's totals, to the cent; the figures that a shared fault would hide are spelt out.
    void figuresOfEveryWork() {
        Obras s;
        // Three lines of 0,333 x R$ 1,00: R$ 0,999 exact, R$ 1,00 once rounded (each line
        // rounded would make R$ 0,99); fee 10 % of R$ 61,00.
        const qint64 a = s.livro.obra("000001", "CASA", "ANA", "1000", "10");
        for (const char* d : {"2024-01-10", "2024-02-10", "2024-03-10"})
            s.livro.lanca("materiaisobras", a, d, "0.333", "1.00");
        s.livro.lanca("servicosobras", a, "2024-03-20", "2", "30");
        s.livro.paga(a, "2024-04-01", "20");
        s.livro.paga(a, "2024-04-02", "0.50");
        // Half a cent on each list: R$ 0,005 -> R$ 0,01 each; no fee, no budget, no client.
        const qint64 b = s.livro.obra("000002", "LOJA");
        s.livro.lanca("materiaisobras", b, "2023-05-01", "0.5", "0.01");
        s.livro.lanca("servicosobras", b, "2023-06-01", "0.5", "0.01");
        // Only payments: the client has a credit.
        const qint64 c = s.livro.obra("000003", "GALPAO", "BETO", "0", "5");
        s.livro.paga(c, "2024-01-01", "300");
        // Nothing at all.
        const qint64 d = s.livro.obra("000004", "MURO", {}, {}, {});
        // R$ 0,10 at 5 %: a fee of half a cent, R$ 0,01; over budget.
        const qint64 e = s.livro.obra("000005", "PORTAO", {}, "0.07", "5");
        s.livro.lanca("materiaisobras", e, "2024-05-05", "1", "0.10");

        struct Caso {
            qint64 id;
            const char* gasto;
            const char* taxa;
            const char* saldo;
            const char* uso;
            const char* ultimo;
            const char* cliente;
        };
        const Caso casos[] = {
            {a, "R$ 61,00", "R$ 6,10", "R$ 46,60", "6,10 %", "20/03/2024", "ANA"},
            {b, "R$ 0,02", "R$ 0,00", "R$ 0,02", "", "01/06/2023", ""},
            {c, "R$ 0,00", "R$ 0,00", "-R$ 300,00", "", "", "BETO"},
            {d, "R$ 0,00", "R$ 0,00", "R$ 0,00", "", "", ""},
            {e, "R$ 0,10", "R$ 0,01", "R$ 0,11", "142,86 %", "05/05/2024", ""},
        };
        const std::vector<contas::ResumoDaObra> obras = s.sistema.contas.dmResumoObras->obras();
        QCOMPARE(obras.size(), std::size(casos));
        lancamentos::ObraAberta& aberta = *s.sistema.lancamentos.aberta;
        for (size_t i = 0; i < obras.size(); ++i) {
            const contas::ResumoDaObra& o = obras[i];
            const Caso& k = casos[i];
            QCOMPARE(o.id, k.id);
            const contas::Prestacao p = contas::prestacaoDaObra(s.c, o.id, {}, {});
            QCOMPARE(o.valores.materiais, p.materiais);
            QCOMPARE(o.valores.servicos, p.servicos);
            QCOMPARE(o.valores.custos, p.custos);
            QCOMPARE(o.valores.taxa, p.taxa);
            QCOMPARE(o.valores.devido, p.devido);
            QCOMPARE(o.valores.pago, p.pago);
            QCOMPARE(o.valores.saldo, p.saldo);
            QCOMPARE(o.valores.orcamento.has_value(), p.orcamento.has_value());
            aberta.abre(o.id);
            QCOMPARE(o.valores.materiais, aberta.totais().materiais);
            QCOMPARE(o.valores.servicos, aberta.totais().servicos);
            QCOMPARE(o.valores.custos, aberta.totais().total);
            QCOMPARE(o.valores.pago, aberta.recebido());
            QCOMPARE(reais(o.valores.custos), QString::fromUtf8(k.gasto));
            QCOMPARE(reais(o.valores.taxa), QString::fromUtf8(k.taxa));
            QCOMPARE(reais(o.valores.saldo), QString::fromUtf8(k.saldo));
            QCOMPARE(contas::textoDoUso(o.usoDoOrcamento), QString::fromUtf8(k.uso));
            QCOMPARE(contas::textoDaData(o.ultimoLancamento), QString::fromUtf8(k.ultimo));
            QCOMPARE(o.cliente, QString::fromUtf8(k.cliente));
        }
    }

    // "Somente obras ativas": an entry or a payment within the twelve months up to today (or
    // after it); the text filter looks in the code, the name and the client; the totals line
    // follows what is listed.
    void filters() {
        Obras s;
        s.livro.lanca("materiaisobras", s.livro.obra("000001", "VELHA"), "2023-06-14", "1", "10");
        s.livro.paga(s.livro.obra("000002", "PAGA", "CARLOS"), "2023-06-15", "5");
        s.livro.lanca("servicosobras", s.livro.obra("000003", "FUTURA"), "2025-01-01", "1", "7");
        s.livro.obra("000004", "VAZIA", "CARLA");
        s.tela.hoje = QDate(2024, 6, 15);
        testing::open(s.tela);
        QCOMPARE(s.coluna(0), QStringList({"000001", "000002", "000003", "000004"}));
        testing::filho<ui::TCheckBoxK>(s.tela, "cbAtivas")->click();
        QCOMPARE(s.coluna(0), QStringList({"000002", "000003"}));
        QCOMPARE(testing::filho<ui::TLabelK>(s.tela, "lbTotais")->text(),
                 QStringLiteral("2 obras   Orçamento: R$ 0,00   Gasto: R$ 7,00   Taxa Adm.: "
                                "R$ 0,00   Valor Devido: R$ 7,00   Recebido: R$ 5,00   Saldo: "
                                "R$ 2,00"));
        testing::filho<ui::TCheckBoxK>(s.tela, "cbAtivas")->click();
        for (const auto& [texto, codigos] :
             {std::pair{"carl", QStringList{"000002", "000004"}},
              std::pair{"04", QStringList{"000004"}}, std::pair{"tur", QStringList{"000003"}},
              std::pair{"xyz", QStringList{}}}) {
            testing::type(testing::filho<ui::TEditK>(s.tela, "edFiltro"), texto);
            QCOMPARE(s.coluna(0), codigos);
        }
        QCOMPARE(testing::filho<ui::TLabelK>(s.tela, "lbTotais")->text().left(8),
                 QStringLiteral("0 obras "));
    }

    // A click on a title sorts by that column, a second click the other way: money as numbers,
    // dates as dates, a work without a budget first.
    void sortingByAColumn() {
        Obras s;
        const char* valores[] = {"9", "100", "10"};
        const char* datas[] = {"2024-01-05", "2023-12-20", "2024-02-01"};
        for (int i = 0; i < 3; ++i)
            s.livro.lanca("materiaisobras",
                          s.livro.obra(QStringLiteral("00000%1").arg(i + 1), "OBRA", {},
                                       i == 0 ? QString() : QStringLiteral("50")),
                          datas[i], "1", valores[i]);
        testing::open(s.tela);
        s.clicaTitulo(4);  // Gasto
        QCOMPARE(s.coluna(4), QStringList({"R$ 9,00", "R$ 10,00", "R$ 100,00"}));
        s.clicaTitulo(4);
        QCOMPARE(s.coluna(4), QStringList({"R$ 100,00", "R$ 10,00", "R$ 9,00"}));
        s.clicaTitulo(10);  // the last entry's date
        QCOMPARE(s.coluna(10), QStringList({"20/12/2023", "05/01/2024", "01/02/2024"}));
        s.clicaTitulo(9);  // the share of the budget: none first
        QCOMPARE(s.coluna(9), QStringList({"", "20,00 %", "200,00 %"}));
        QCOMPARE(s.coluna(0), QStringList({"000001", "000003", "000002"}));
    }

    // Enter on a row, a double click or "Abrir Lançamentos" opens the entries screen with that
    // work loaded; back on the summary its figures are read again.
    void openingAWork() {
        Obras s;
        s.livro.obra("000001", "PRIMEIRA");
        const qint64 segunda = s.livro.obra("000002", "SEGUNDA", "DORA");
        s.livro.lanca("materiaisobras", segunda, "2024-01-01", "0.333", "1.00");
        auto& entradas = *s.sistema.lancamentos.fLancamentosObras;
        testing::open(s.tela);
        s.grade()->setFocus();
        s.grade()->selectRow(1);
        int vezes = 0;
        const auto confere = [&](QDialog& d) {
            QCOMPARE(&d, static_cast<QDialog*>(&entradas));
            QCOMPARE(testing::filho<ui::TEditK>(entradas, "edCodObra")->text(),
                     QStringLiteral("000002"));
            QCOMPARE(testing::filho<ui::TEditK>(entradas, "edNomeObra")->text(),
                     QStringLiteral("SEGUNDA"));
            QCOMPARE(entradas.aberta().id(), segunda);
            QCOMPARE(testing::filho<ui::TLabelK>(entradas, "lbTotalMateriais")->text(),
                     QStringLiteral("Valor total de materiais: R$ 0,33"));
            if (vezes++ == 0)  // an entry made there shows on the summary on return
                s.livro.lanca("materiaisobras", segunda, "2024-01-02", "1", "1");
        };
        modalHost().scripts = {confere, confere, confere};
        QTest::keyClick(s.grade(), Qt::Key_Return);
        QCOMPARE(s.coluna(4).value(1), QStringLiteral("R$ 1,33"));
        QCOMPARE(s.grade()->currentIndex().row(), 1);  // the same work stays selected
        s.c.execute("DELETE FROM materiaisobras WHERE data = '2024-01-02'");
        const QRect celula = s.grade()->visualRect(s.grade()->model()->index(1, 1));
        QTest::mousePress(s.grade()->viewport(), Qt::LeftButton, {}, celula.center());
        QTest::mouseDClick(s.grade()->viewport(), Qt::LeftButton, {}, celula.center());
        click(testing::filho<ui::TBitBtnK>(s.tela, "btnAbrir"));
        QCOMPARE(modalHost().opened,
                 QStringList({"TfLancamentosObras", "TfLancamentosObras", "TfLancamentosObras"}));
        // Shown again from the menu, the entries screen starts empty as always.
        modalHost().scripts = {[&](QDialog&) { QCOMPARE(entradas.aberta().id(), 0); }};
        QCOMPARE(ui::showModal(entradas), int(QDialog::Rejected));

        testing::type(testing::filho<ui::TEditK>(s.tela, "edFiltro"), "nada");
        click(testing::filho<ui::TBitBtnK>(s.tela, "btnAbrir"));
        QCOMPARE(messages().texts(),
                 QStringList({"É necessário selecionar a obra que deseja abrir."}));
    }

    // "Imprimir" previews the list as the grid orders it, with the header lines and the totals;
    // its PDF and spreadsheet read back with their own readers; "Exportar" writes the CSV.
    void printAndExport() {
        Obras s;
        const qint64 a = s.livro.obra("000001", "CASA; DA \"PRAIA\"", "ANA", "1234.56", "10");
        s.livro.lanca("materiaisobras", a, "2024-01-10", "0.333", "1.00");
        s.livro.lanca("servicosobras", a, "2024-02-10", "2", "1000.01");
        s.livro.paga(a, "2024-03-01", "500");
        s.livro.obra("000002", "LOJA");
        QImage logo(300, 100, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        QByteArray png;
        QBuffer buffer(&png);
        QVERIFY(logo.save(&buffer, "PNG"));
        s.sistema.utilitarios.dmCabec->grava("CONSTRUTORA TARVENIL", "OBRAS E REFORMAS", png);
        testing::open(s.tela);
        s.clicaTitulo(4);
        s.clicaTitulo(4);  // the costliest first

        QTemporaryDir dir;
        modalHost().scripts = {[&](QDialog& d) {
            const relatorio::Documento& doc = *static_cast<relatorio::TfPreview&>(d).documento();
            QCOMPARE(doc.numeroDePaginas(), 1);
            QVERIFY(doc.papel.width() > doc.papel.height());
            // The logo at the left, the lines centred on the landscape page.
            for (const relatorio::Item& i : doc.itens(0)) {
                if (i.nome == u"imgLogotipo")
                    QCOMPARE(i.mm.left(), 10.0);  // the margin
                if (i.texto == u"CONSTRUTORA TARVENIL")
                    QVERIFY(qAbs(i.mm.center().x() - 304.8 / 2) < 1.0);
            }
            QVERIFY(relatorio::escrevePdf(doc, dir.filePath("r.pdf")));
            QVERIFY(relatorio::escreveXlsx(doc, dir.filePath("r.xlsx")));
        }};
        click(testing::filho<ui::TBitBtnK>(s.tela, "btnImprimir"));
        QCOMPARE(modalHost().opened, QStringList({"TfPreview"}));
        const QString texto = run("pdftotext", {"-layout", dir.filePath("r.pdf"), "-"});
        QCOMPARE(run("pdfimages", {"-list", dir.filePath("r.pdf")}).trimmed().count(u'\n'),
                 2);  // two heading lines, one picture
        const QStringList linhas = texto.split(u'\n', Qt::SkipEmptyParts);
        for (const char* t :
             {"CONSTRUTORA TARVENIL", "OBRAS E REFORMAS", "Resumo das Obras", "Todas as obras"})
            QVERIFY2(texto.contains(QString::fromUtf8(t)), t);
        const auto linha = [&](const QString& inicio) {
            for (const QString& l : linhas)
                if (l.trimmed().startsWith(inicio))
                    return l.simplified();
            return QString();
        };
        QCOMPARE(linha("000001"),
                 QStringLiteral("000001 CASA; DA \"PRAIA\" ANA R$ 1.234,56 R$ 2.000,35 R$ 200,04 "
                                "R$ 2.200,39 R$ 500,00 R$ 1.700,39 162,03 % 10/02/2024"));
        QCOMPARE(linha("000002"), QStringLiteral("000002 LOJA R$ 0,00 R$ 0,00 R$ 0,00 R$ 0,00 "
                                                 "R$ 0,00"));
        QVERIFY(texto.indexOf("000001") < texto.indexOf("000002"));
        QCOMPARE(linha("Total de 2 obras"),
                 QStringLiteral("Total de 2 obras R$ 1.234,56 R$ 2.000,35 R$ 200,04 R$ 2.200,39 "
                                "R$ 500,00 R$ 1.700,39"));
        QCOMPARE(run("/usr/bin/python3",
                     {"-c",
                      "import openpyxl,sys\n"
                      "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                      "print(sorted(float(c.value) for r in ws.iter_rows() for c in r\n"
                      "             if isinstance(c.value, (int, float))))",
                      dir.filePath("r.xlsx")}),
                 QStringLiteral("[0.0, 0.0, 0.0, 0.0, 0.0, 200.04, 200.04, 500.0, 500.0, "
                                "1234.56, 1234.56, 1700.39, 1700.39, 2000.35, 2000.35, 2200.39, "
                                "2200.39]"));

        testing::ScriptedFiles files;
        files.answers = {dir.filePath("r.csv")};
        click(testing::filho<ui::TBitBtnK>(s.tela, "btnExportar"));
        QCOMPARE(
            run("/usr/bin/python3", {"-c",
                                     "import csv,sys\n"
                                     "for r in csv.reader(open(sys.argv[1], encoding='utf-8-sig'), "
                                     "delimiter=';'): print('|'.join(r))",
                                     dir.filePath("r.csv")}),
            QStringLiteral("Cód.Obra|Nome da Obra|Cliente|Orçamento|Gasto|Taxa Adm.|Valor "
                           "Devido|Recebido|Saldo|% Orçam.|Últ.Lançamento\n"
                           "=\"000001\"|CASA; DA \"PRAIA\"|ANA|1234,56|2000,35|200,04|"
                           "2200,39|500,00|1700,39|162,03|10/02/2024\n"
                           "=\"000002\"|LOJA|||0,00|0,00|0,00|0,00|0,00||"));
    }
};

TARVENIL_TEST_MAIN(TestResumo)
#include "tst_resumo.moc"
