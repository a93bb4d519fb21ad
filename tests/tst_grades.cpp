// The grids of the work ledger and of the client's payments, on the real screens over a real
// embedded database: every title and every figure whole at any width of the screen, the current
// row marked while the grid has the focus, and the keyboard alone choosing the row that
// "Alterar" and "Excluir" act on.
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

#include "accounts/contas.h"
#include "accounts/tfpagamentos.h"
#include "app/sistema.h"
#include "entries/lancamentos.h"
#include "entries/tflancamento.h"
#include "entries/tflancamentosobras.h"
#include "registers/cadastros.h"
#include "support/fixture.h"
#include "ui/controls.h"
#include "ui/dbgrid.h"
#include "ui/editk.h"
#include "utilities/fcabec.h"

using testing::messages;
using testing::modalHost;

namespace {

// A work, a material, a service and a provider whose codes are as long as codes go, and three
// entries of each kind: the largest quantity, the largest unit value (its total the largest an
// entry holds) and a small one.
struct Ledger : testing::TempDatabase {
    app::Sistema sistema{c};
    registros::Cadastros& r = sistema.cadastros;
    lancamentos::Lancamentos& l = sistema.lancamentos;
    contas::Contas& k = sistema.contas;
    lancamentos::TfLancamentosObras& tela = *l.fLancamentosObras;
    qint64 obra = 0;

    Ledger() {
        obra = add("INSERT INTO obras (codigo, nome) VALUES ('000012', 'CASA DA PRAIA')");
        const qint64 material =
            add("INSERT INTO materiais (codigo, descricao, unidade, valor, ai) VALUES "
                "('999999999999999', 'CIMENTO', 'UND', 1, 'A')");
        const qint64 servico =
            add("INSERT INTO servicos (codigo, descricao, unidade, valor, ai) VALUES "
                "('999999', 'REBOCO', 'M2', 1, 'A')");
        const qint64 prestador =
            add("INSERT INTO prestadores (codigo, nome, ai) VALUES ('999999', 'JOAO', 'A')");
        const QStringList linhas = {"'2024-03-01', 999999999999.999, 0.01",
                                    "'2024-03-02', 1, 9999999999999.99", "'2024-03-03', 2, 3"};
        for (const QString& linha : linhas) {
            c.execute(QStringLiteral("INSERT INTO materiaisobras (idobra, idmaterial, data, quant, "
                                     "valor, obs) VALUES (%1, %2, %3, 'nota')")
                          .arg(obra)
                          .arg(material)
                          .arg(linha));
            c.execute(QStringLiteral("INSERT INTO servicosobras (idobra, idservico, idprestador, "
                                     "data, quant, valor, obs) VALUES (%1, %2, %3, %4, 'nota')")
                          .arg(obra)
                          .arg(servico)
                          .arg(prestador)
                          .arg(linha));
        }
        for (const char* pagamento :
             {"'2024-03-01', 9999999999999.99", "'2024-03-02', 1", "'2024-03-03', 2"})
            c.execute(QStringLiteral("INSERT INTO pagamentos (idobra, data, valor) VALUES (%1, %2)")
                          .arg(obra)
                          .arg(QLatin1String(pagamento)));
        testing::open(tela);
        testing::type(testing::filho<ui::TEditK>(tela, "edCodObra"), "12");
        testing::leave(testing::filho<ui::TEditK>(tela, "edCodObra"));
    }
    qint64 add(const QString& sql) {
        c.execute(sql);
        const QString table = sql.section(u' ', 2, 2);
        return c.query("SELECT MAX(id) FROM " + table).integer(0, 0);
    }
    QStringList quantities(const char* table) {
        return column(QStringLiteral("SELECT quant FROM %1 ORDER BY data").arg(table));
    }
};

// Every title and every text of the grid's visible columns fits its column, as the style lays
// them out (the header's margins and bold font; a cell's text margins and grid line); the columns
// leave no gap at the right, and the grid scrolls sideways when they need more than it has.
void fitsWhole(ui::TDBGrid* g) {
    const QHeaderView* h = g->horizontalHeader();
    const QFontMetrics titles(h->font());
    const QFontMetrics cells(g->font());
    const int titleMargin = g->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    const int textMargin = g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1;
    int total = 0;
    for (int c = 0; c < g->model()->columnCount(); ++c) {
        if (g->isColumnHidden(c))
            continue;
        const int width = g->columnWidth(c);
        total += width;
        const QString title = g->model()->headerData(c, Qt::Horizontal).toString();
        QVERIFY2(titles.horizontalAdvance(title) + 2 * titleMargin <= width,
                 qPrintable(QStringLiteral("%1: title cut at %2 px").arg(title).arg(width)));
        for (int row = 0; row < g->model()->rowCount(); ++row) {
            const QString text = g->model()->index(row, c).data().toString();
            QVERIFY2(cells.horizontalAdvance(text) + 2 * textMargin + 1 <= width,
                     qPrintable(
                         QStringLiteral("%1: \"%2\" elided at %3 px").arg(title, text).arg(width)));
        }
    }
    QVERIFY(total >= g->viewport()->width());
    QCOMPARE(g->horizontalScrollBar()->maximum() > 0, total > g->viewport()->width());
}

// The colour painted in the current row, near the top left of the cell after the current one
// (clear of its text and of the current cell's focus frame).
QColor currentRowColour(ui::TDBGrid* g) {
    const QModelIndex current = g->currentIndex();
    const QRect cell = g->visualRect(current.siblingAtColumn(current.column() + 1));
    return g->viewport()->grab().toImage().pixelColor(cell.left() + 5, cell.top() + 3);
}

void pressSpace(QWidget* w) {
    QTest::keyClick(w, Qt::Key_Space);
}

// Tab from the focused widget, `times` times; gives where the focus went.
QWidget* tab(int times = 1) {
    for (int i = 0; i < times; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return QApplication::focusWidget();
}

}  // namespace

class TestGrades : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void init() { testing::resetScreens(); }

    // The largest quantity (999.999.999.999,999), unit value and total (R$ 9.999.999.999.999,99)
    // and codes of 15 and 6 digits show whole, and every title too, on the screen's 1005 pixels,
    // narrower (the grid scrolls) and maximised (the note takes the rest); the payments' amount
    // likewise.
    void titlesAndFiguresWhole() {
        Ledger s;
        QCOMPARE(testing::filho<ui::TDBGrid>(s.tela, "DBGridMateriais")->rowTexts(1).at(6),
                 QStringLiteral("R$ 9.999.999.999.999,99"));
        QCOMPARE(testing::filho<ui::TDBGrid>(s.tela, "DBGridMateriais")->rowTexts(0).at(5),
                 QStringLiteral("999.999.999.999,999"));
        for (const QSize& size : {QSize(1005, 680), QSize(640, 480), QSize(1900, 1000)}) {
            s.tela.setFixedSize(size);  // as a window manager that maximises it would
            QApplication::processEvents();
            for (ui::TDBGrid* g : {testing::filho<ui::TDBGrid>(s.tela, "DBGridMateriais"),
                                   testing::filho<ui::TDBGrid>(s.tela, "DBGridServicos")}) {
                fitsWhole(g);
                // Side to side from the date to the note on a maximised screen; scrolling on
                // the default one and narrower.
                QCOMPARE(g->horizontalScrollBar()->maximum() > 0, size.width() < 1900);
                if (QTest::currentTestFailed())
                    QFAIL(qPrintable(
                        QStringLiteral("%1 at %2 px wide").arg(g->objectName()).arg(size.width())));
            }
        }
        auto& lista = *s.k.fPagamentosObra;
        modalHost().scripts = {[&](QDialog&) {
            QCOMPARE(testing::filho<ui::TDBGrid>(lista, "DBGridPagamentos")->model()->rowCount(),
                     3);
            for (const QSize& size : {QSize(640, 420), QSize(300, 420)}) {
                lista.setFixedSize(size);
                QApplication::processEvents();
                fitsWhole(testing::filho<ui::TDBGrid>(lista, "DBGridPagamentos"));
            }
        }};
        testing::click(testing::filho<ui::TBitBtnK>(s.tela, "btnPagamentos"));
        QVERIFY(modalHost().scripts.empty());
    }

    // Tab into a grid lands on a visible cell of the current row, the arrows move it and the
    // data set's row with it, and "Alterar" and "Excluir", reached by Tab and pressed with the
    // space bar, act on that row; the row shows the full selection colour only while its grid
    // has the focus.
    void keyboardChoosesTheEntry() {
        Ledger s;
        ui::TDBGrid* materiais = testing::filho<ui::TDBGrid>(s.tela, "DBGridMateriais");
        testing::filho<ui::TBitBtnK>(s.tela, "btnDObras")->setFocus();
        QCOMPARE(tab(), materiais);
        QVERIFY(!materiais->isColumnHidden(materiais->currentIndex().column()));
        QCOMPARE(materiais->currentIndex().row(), 0);
        const QColor marked = currentRowColour(materiais);
        QCOMPARE(marked, materiais->palette().color(QPalette::Active, QPalette::Highlight));

        QTest::keyClick(materiais, Qt::Key_Down);
        QTest::keyClick(materiais, Qt::Key_Down);
        QTest::keyClick(materiais, Qt::Key_Up);
        QCOMPARE(s.l.dm->cdsMateriais.currentRow(), 1);
        QCOMPARE(tab(3), testing::filho<ui::TBitBtnK>(s.tela, "btnExcluirMaterial"));
        QVERIFY(currentRowColour(materiais) != marked);  // the focus left: a paler mark
        messages().answers = {true};
        pressSpace(testing::filho<ui::TBitBtnK>(s.tela, "btnExcluirMaterial"));
        QCOMPARE(s.quantities("materiaisobras"), QStringList({"999999999999.999", "2.000"}));

        // Back into the grid with Shift+Tab, down to the second row, "Alterar".
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), materiais);
        QVERIFY(!materiais->isColumnHidden(materiais->currentIndex().column()));
        QTest::keyClick(materiais, Qt::Key_Down);
        QCOMPARE(tab(2), testing::filho<ui::TBitBtnK>(s.tela, "btnAlterarMaterial"));
        QString altered;
        modalHost().scripts = {
            [&](QDialog& d) { altered = testing::filho<ui::TEditK>(d, "edQuantidade")->text(); }};
        pressSpace(testing::filho<ui::TBitBtnK>(s.tela, "btnAlterarMaterial"));
        QCOMPARE(altered, QStringLiteral("2,000"));
        QApplication::setActiveWindow(&s.tela);

        // The services' grid, from the materials' last button; Up from the last row.
        testing::filho<ui::TBitBtnK>(s.tela, "btnFiltrarMaterial")->setFocus();
        ui::TDBGrid* servicos = testing::filho<ui::TDBGrid>(s.tela, "DBGridServicos");
        QCOMPARE(tab(), servicos);
        QTest::keyClick(servicos, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(servicos, Qt::Key_Up);
        QCOMPARE(s.l.dm->cdsServicos.currentRow(), 1);
        QCOMPARE(tab(3), testing::filho<ui::TBitBtnK>(s.tela, "btnExcluirServico"));
        messages().answers = {true};
        pressSpace(testing::filho<ui::TBitBtnK>(s.tela, "btnExcluirServico"));
        QCOMPARE(s.quantities("servicosobras"), QStringList({"999999999999.999", "2.000"}));

        // The payments: the screen gives its grid the focus; Down, then "Excluir".
        auto& lista = *s.k.fPagamentosObra;
        modalHost().scripts = {[&](QDialog&) {
            QApplication::setActiveWindow(&lista);
            testing::filho<ui::TDBGrid>(lista, "DBGridPagamentos")->setFocus();
            QCOMPARE(QApplication::focusWidget(),
                     testing::filho<ui::TDBGrid>(lista, "DBGridPagamentos"));
            QTest::keyClick(testing::filho<ui::TDBGrid>(lista, "DBGridPagamentos"), Qt::Key_Down);
            QCOMPARE(tab(3), testing::filho<ui::TBitBtnK>(lista, "btnExcluirPagamento"));
            messages().answers = {true};
            pressSpace(testing::filho<ui::TBitBtnK>(lista, "btnExcluirPagamento"));
        }};
        testing::click(testing::filho<ui::TBitBtnK>(s.tela, "btnPagamentos"));
        QCOMPARE(s.column("SELECT valor FROM pagamentos ORDER BY data"),
                 QStringList({"9999999999999.99", "2.00"}));
    }
};

TARVENIL_TEST_MAIN(TestGrades)
#include "tst_grades.moc"
