// The work entries: the ledger screen, the two entry dialogs and the two filters, driven as a
// user would against a real embedded database.
#include <QApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLineSeries>
#include <QRegularExpression>

#include "accounts/contas.h"
#include "accounts/graficodecustos.h"
#include "accounts/orcamentoetapas.h"
#include "accounts/prestacao.h"
#include "accounts/relatoriodaprestacao.h"
#include "accounts/tforcamentoetapas.h"
#include "app/sistema.h"
#include "entries/lancamentos.h"
#include "entries/relatorio.h"
#include "registers/cadastros.h"
#include "registers/common/campocodigo.h"
#include "report/exportacao.h"
#include "report/pdf.h"
#include "report/tfpreview.h"
#include "support/fixture.h"
#include "ui/controls.h"
#include "ui/dbgrid.h"
#include "ui/editk.h"
#include "ui/messages.h"
#include "ui/ptbr.h"
#include "utilities/fcabec.h"

using lancamentos::Tipo;
using testing::click;
using testing::leave;
using testing::messages;
using testing::modalHost;
using testing::open;
using testing::type;

namespace {

// Each test builds one of these on a fresh TempDatabase. It wires an app::Sistema to that database
// and keeps references to the parts the tests drive. The constructor seeds two works, plus one
// active and one inactive record each of material, service and provider, so every test can try the
// refusals of inactive codes. It then opens the ledger screen. The ids of the rows the tests refer
// to are kept in the qint64 fields.
struct Ledger : testing::TempDatabase {
    // Declared before the references below because members are initialised in declaration order,
    // and each of those references points into sistema.
    app::Sistema sistema{c};
    registros::Cadastros& r = sistema.cadastros;
    // Dereferences the pointer once here, so the tests reach the header settings through a plain
    // reference.
    utilitarios::TdmCabec& cabec = *sistema.utilitarios.dmCabec;
    lancamentos::Lancamentos& l = sistema.lancamentos;
    contas::Contas& k = sistema.contas;
    // The ledger screen itself; every filho lookup on "tela" searches its children.
    lancamentos::TfLancamentosObras& tela = *l.fLancamentosObras;
    // Start at 0 and are filled by the constructor. In material() an item of 0 falls back to
    // mat123, while servico() stores a provider of 0 as it stands.
    qint64 obra12 = 0, obra13 = 0, mat123 = 0, serv1 = 0, prest7 = 0;

    Ledger() {
        // Work 000012 gets a responsible person and a phone, which loadingAWork reads back into
        // the screen's fields.
        obra12 =
            add("INSERT INTO obras (codigo, nome, responsavel, fone) VALUES ('000012', "
                "'CASA DA PRAIA', 'JOSE', '1234-5678')");
        obra13 = add("INSERT INTO obras (codigo, nome) VALUES ('000013', 'LOJA')");
        // Material codes are stored right-aligned in 15 characters (12 blanks + "123"). Typing
        // "123" in a code field must therefore come back padded to this form.
        mat123 =
            add("INSERT INTO materiais (codigo, descricao, unidade, valor, ai) VALUES "
                "('            123', 'CIMENTO', 'SC', 2.01, 'A')");
        // Code 124 is inactive ('I'); entryRefusals uses it for the "inactive material" refusal.
        add("INSERT INTO materiais (codigo, descricao, unidade, valor, ai) VALUES "
            "('            124', 'CAL VELHA', 'SC', 1, 'I')");
        serv1 =
            add("INSERT INTO servicos (codigo, descricao, unidade, valor, ai) VALUES "
                "('000001', 'REBOCO', 'M2', 30, 'A')");
        // Service 000002 is inactive; oneTransactionPerSave saves with it to get the
        // inactive-service message.
        add("INSERT INTO servicos (codigo, descricao, unidade, valor, ai) VALUES "
            "('000002', 'PINTURA ANTIGA', 'M2', 10, 'I')");
        prest7 = add("INSERT INTO prestadores (codigo, nome, ai) VALUES ('000007', 'JOAO', 'A')");
        // Provider 000008 is inactive; serviceProvider and oneTransactionPerSave use it for the
        // provider refusals.
        add("INSERT INTO prestadores (codigo, nome, ai) VALUES ('000008', 'PEDRO', 'I')");
        // Shown only after all rows exist, so the screen starts with the seeded registers in
        // place.
        open(tela);
    }
    // Inserts one row; gives its id.
    qint64 add(const QString& sql) {
        c.execute(sql);
        // Takes the third blank-separated word, which is the table name only for statements shaped
        // "INSERT INTO table ...". For example, "INSERT INTO etapas (idobra, ..." gives words 0
        // "INSERT", 1 "INTO", 2 "etapas".
        const QString table = sql.section(u' ', 2, 2);
        return c.query("SELECT MAX(id) FROM " + table).integer(0, 0);
    }
    // Writes one material entry straight into the table, bypassing the dialog, with an empty note.
    // quant and valor are SQL numeric literals with a dot, such as "0.333", so the stored value is
    // exact. An item of 0 means the CIMENTO row.
    void material(qint64 obra, const QString& data, const QString& quant, const QString& valor,
                  qint64 item = 0) {
        c.execute(QStringLiteral("INSERT INTO materiaisobras (idobra, data, idmaterial, quant, "
                                 "valor, obs) VALUES (%1, '%2', %3, %4, %5, '')")
                      .arg(obra)
                      .arg(data)
                      .arg(item ? item : mat123)
                      .arg(quant, valor));
    }
    // Like material(), but for services. The provider id is written as given, so the default 0
    // stores "no provider". The statement names no stage column, so the entry gets none;
    // entriesCarryTheirStage relies on this.
    void servico(qint64 obra, const QString& data, const QString& quant, const QString& valor,
                 qint64 prestador = 0) {
        c.execute(QStringLiteral("INSERT INTO servicosobras (idobra, data, idservico, quant, "
                                 "valor, obs, idprestador) VALUES (%1, '%2', %3, %4, %5, '', %6)")
                      .arg(obra)
                      .arg(data)
                      .arg(serv1)
                      .arg(quant, valor)
                      .arg(prestador));
    }
    // The page header for the open work, built from the work and the configured header lines. The
    // report tests pass it to relatorioDeLancamentos.
    lancamentos::CabecalhoDaObra cabecalho() {
        return lancamentos::cabecalhoDaObra(*l.aberta, cabec.linhas());
    }
    // Activates the screen first because a dialog opened earlier may have taken activation, and
    // leaving the code field must reach the screen to load the work. Typing and then leaving is
    // what triggers the lookup, as a user would do.
    void load(const QString& code) {
        QApplication::setActiveWindow(&tela);
        type(testing::filho<ui::TEditK>(tela, "edCodObra"), code);
        leave(testing::filho<ui::TEditK>(tela, "edCodObra"));
    }
    // An entry dialog shown as the screen's buttons show it.
    void show(lancamentos::TfLancamentoObra& d, registros::Operacao operacao) {
        // Set before open() because the dialog reads its mode when shown. The title and the loaded
        // values differ between Novo and Alterar.
        d.operacao = operacao;
        open(d);
    }
    // The three total labels in fixed order: materials, services, both. Tests index them 0, 1 and
    // 2.
    QStringList totals() const {
        return {testing::filho<ui::TLabelK>(tela, "lbTotalMateriais")->text(),
                testing::filho<ui::TLabelK>(tela, "lbTotalServicos")->text(),
                testing::filho<ui::TLabelK>(tela, "lbTotal")->text()};
    }
    // One string per grid row, with the cells joined by '|'. Empty cells leave adjacent bars, so
    // trailing "||" means the last columns are blank.
    QStringList rows(ui::TDBGrid* grid) const {
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << grid->rowTexts(r).mid(1).join(u'|');  // without the hidden ID
        return out;
    }
};

// The texts the screen shows before any work was loaded. Unlike the totals written after a load or
// an emptied code, the last one here has a blank after its colon.
QStringList zeroTotals() {
    return {"Valor total de materiais: R$ 0,00", "Valor total de serviços: R$ 0,00",
            "Valor total de materiais + serviços: R$ 0,00"};
}

}  // namespace

// Drives the ledger screen and its dialogs. Each test function builds its own Ledger, and with it
// its own database and screens.
class TestLancamentos : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Qt Test calls init() before every test function, so each one starts from reset screens
    // whatever the previous one left open or set.
    void init() { testing::resetScreens(); }

    // 12 loads 000012 with its rows and totals; an unknown code is refused and closes the work;
    // an empty code empties them, and every action that needs a work says so.
    void loadingAWork() {
        Ledger s;
        QCOMPARE(s.totals(), zeroTotals());
        QCOMPARE(testing::filho<ui::TBitBtnK>(s.tela, "btnFiltrarMaterial")->text(),
                 QStringLiteral("Filtrar"));
        // Three rows of 0,333 x R$ 1,00, dated 03/03, 02/03 and 01/03 in that insertion order. The
        // first grid row must still be 01/03, so the list is ordered by date and not by insertion.
        for (int i = 0; i < 3; ++i)
            s.material(s.obra12, "2024-03-0" + QString::number(3 - i), "0.333", "1.00");
        // 50 x R$ 30,00 = R$ 1.500,00, with provider 000007, so the service grid shows the
        // provider's code and name.
        s.servico(s.obra12, "2024-03-05", "50", "30", s.prest7);
        // A row of the other work, which must stay out of both the grid and the totals of 000012.
        s.material(s.obra13, "2024-03-01", "1", "99");

        // Typed as "12"; leaving the field pads it to the stored six-digit code, as the next check
        // shows.
        s.load("12");
        QCOMPARE(testing::filho<ui::TEditK>(s.tela, "edCodObra")->text(), QStringLiteral("000012"));
        QCOMPARE(testing::filho<ui::TEditK>(s.tela, "edNomeObra")->text(),
                 QStringLiteral("CASA DA PRAIA"));
        QCOMPARE(testing::filho<ui::TEditK>(s.tela, "edNomeObra")->cursorPosition(),
                 0);  // a long name shows its start
        QCOMPARE(testing::filho<ui::TEditK>(s.tela, "edRespObra")->text(), QStringLiteral("JOSE"));
        QCOMPARE(testing::filho<ui::TEditK>(s.tela, "edFoneObra")->text(),
                 QStringLiteral("1234-5678"));
        // aberta is the work the screen has loaded; its id is what the lists and the totals are
        // read for.
        QCOMPARE(s.l.aberta->id(), s.obra12);
        // Line totals summed exactly: 3 x 0,333 x R$ 1,00 = 0,999 -> R$ 1,00; no blank after
        // the last colon.
        QCOMPARE(s.totals(), QStringList({"Valor total de materiais: R$ 1,00",
                                          "Valor total de serviços: R$ 1.500,00",
                                          "Valor total de materiais + serviços:R$ 1.501,00"}));
        // The row shows its own total of 0,333 rounded to R$ 0,33, while the label sums the
        // unrounded lines. The last two empty cells are the stage and the note.
        QCOMPARE(s.rows(testing::filho<ui::TDBGrid>(s.tela, "DBGridMateriais")).first(),
                 QStringLiteral("01/03/2024|            123|CIMENTO|SC|0,333|R$ 1,00|R$ 0,33||"));
        // Columns after the total are provider code, provider name, stage and note. JOAO comes
        // from the provider id stored with the entry.
        QCOMPARE(s.rows(testing::filho<ui::TDBGrid>(s.tela, "DBGridServicos")),
                 QStringList({"05/03/2024|000001|REBOCO|M2|50,000|R$ 30,00|R$ 1.500,00|000007|"
                              "JOAO||"}));
        // Column 0 is the hidden id that rows() drops with mid(1).
        QVERIFY(testing::filho<ui::TDBGrid>(s.tela, "DBGridMateriais")->isColumnHidden(0));

        // No work has code 000099. The refusal must also undo the previous load, not just leave
        // 000012 on screen.
        s.load("99");
        QCOMPARE(messages().texts(),
                 QStringList({"Obra não cadastrada, tente outro código, faça a busca de uma obra "
                              "ou cadastre uma nova obra."}));
        QCOMPARE(testing::filho<ui::TEditK>(s.tela, "edCodObra")->text(), QString());
        QCOMPARE(s.tela.focusWidget(), testing::filho<ui::TEditK>(s.tela, "edCodObra"));
        QCOMPARE(s.l.aberta->id(), 0);  // and the lists no longer show its rows
        QCOMPARE(testing::filho<ui::TDBGrid>(s.tela, "DBGridMateriais")->model()->rowCount(), 0);

        messages().clear();
        // Leaving the now-empty code field is the "empty code" case: no message is expected, only
        // cleared lists and zero totals.
        leave(testing::filho<ui::TEditK>(s.tela, "edCodObra"));  // empty
        QCOMPARE(testing::filho<ui::TDBGrid>(s.tela, "DBGridMateriais")->model()->rowCount(), 0);
        QCOMPARE(s.totals(), QStringList({"Valor total de materiais: R$ 0,00",
                                          "Valor total de serviços: R$ 0,00",
                                          "Valor total de materiais + serviços:R$ 0,00"}));
        // Each action is tried with no work open. The six clicks must give exactly the six
        // messages below, in this order, and open no dialog.
        click(testing::filho<ui::TBitBtnK>(s.tela, "btnNovoMaterial"));
        click(testing::filho<ui::TBitBtnK>(s.tela, "btnNovoServico"));
        click(testing::filho<ui::TBitBtnK>(s.tela, "btnFiltrarServico"));
        click(testing::filho<ui::TBitBtnK>(s.tela, "btnDObras"));
        // Alter and delete speak of a missing selection rather than a missing work, since the
        // emptied grid has no current row.
        click(testing::filho<ui::TBitBtnK>(s.tela, "btnAlterarMaterial"));
        click(testing::filho<ui::TBitBtnK>(s.tela, "btnExcluirServico"));
        QCOMPARE(messages().texts(),
                 QStringList(
                     {"Antes de lançar um novo material na obra é necessário selecionar a obra, "
                      "preencha o campo do código da obra e tente novamente.",
                      "Antes de lançar um novo serviço na obra é necessário selecionar a obra, "
                      "preencha o campo do código da obra e tente novamente.",
                      "Antes de filtrar os lançamentos é necessário selecionar a obra, preencha "
                      "o campo do código da obra e tente novamente.",
                      "Para consultar os dados da obra, é necessário preencher o campo do código "
                      "da obra.",
                      "É necessário selecionar o lançamento que deseja alterar.",
                      "É necessário selecionar o lançamento que deseja excluir."}));
        QVERIFY(modalHost().opened.isEmpty());
    }

    // A new material entry from the screen: proposals, the padded code, the registered value,
    // exact values stored as typed, the dialog kept open; the list after "Fechar".
    void newMaterialEntry() {
        Ledger s;
        s.load("12");
        // Queued before the click that opens the dialog. The modal host runs it against the dialog
        // once that dialog is shown modally, and the outer click returns after the script closes
        // it.
        modalHost().scripts.push_back([&](QDialog& d) {
            auto& m = static_cast<lancamentos::TfMateriaisObras&>(d);
            QCOMPARE(m.windowTitle(), QStringLiteral("Lançamento de Materiais"));
            QCOMPARE(testing::filho<ui::TEditK>(m, "edData")->text(),
                     ptbr::formatDate(QDate::currentDate()));
            QCOMPARE(testing::filho<ui::TEditK>(m, "edQuantidade")->text(),
                     QStringLiteral("1,000"));
            QCOMPARE(m.focusWidget(), testing::filho<ui::TEditK>(m, "edCodMaterial"));
            // "123" padded to the stored 15-character form on leaving, which also fills the
            // description, unit and registered value.
            type(testing::filho<ui::TEditK>(m, "edCodMaterial"), "123");
            leave(testing::filho<ui::TEditK>(m, "edCodMaterial"));
            QCOMPARE(testing::filho<ui::TEditK>(m, "edCodMaterial")->text(),
                     QString(12, ' ') + "123");
            QCOMPARE(testing::filho<ui::TEditK>(m, "edDescMaterial")->text(),
                     QStringLiteral("CIMENTO"));
            QCOMPARE(testing::filho<ui::TEditK>(m, "edUnidade")->text(), QStringLiteral("SC"));
            // The registered value R$ 2,01 is proposed, and with the proposed quantity of 1,000
            // the total is also R$ 2,01.
            QCOMPARE(testing::filho<ui::TEditK>(m, "edVUnitario")->text(),
                     QStringLiteral("R$ 2,01"));
            QCOMPARE(testing::filho<ui::TEditK>(m, "edValorTotal")->text(),
                     QStringLiteral("R$ 2,01"));
            // Typed as digits only; the date field supplies the separators, and the row is stored
            // as 2024-03-10.
            type(testing::filho<ui::TEditK>(m, "edData"), "10032024");
            // The unit value is left before the quantity changes, so the total is recomputed once
            // both are in place: 1.234.567,89 x 0,1 = 123.456,789, shown as R$ 123.456,79.
            type(testing::filho<ui::TEditK>(m, "edVUnitario"), "1234567,89");
            leave(testing::filho<ui::TEditK>(m, "edVUnitario"));
            type(testing::filho<ui::TEditK>(m, "edQuantidade"), "0,1");
            leave(testing::filho<ui::TEditK>(m, "edQuantidade"));
            QCOMPARE(testing::filho<ui::TEditK>(m, "edValorTotal")->text(),
                     QStringLiteral("R$ 123.456,79"));
            // Typed in lower case; the stored and listed note is upper case.
            type(testing::filho<ui::TEditK>(m, "edObs"), "saco furado");
            // A new entry keeps the dialog open and clears the code, ready for another entry of
            // the same work.
            click(testing::filho<ui::TBitBtnK>(m, "btnGravar"));
            QCOMPARE(messages().last().text, QStringLiteral("Material lançado com sucesso."));
            QCOMPARE(testing::filho<ui::TEditK>(m, "edCodMaterial")->text(),
                     QString());  // empty for the next entry
            QVERIFY(m.isVisible());
            // The screen's list is still empty while the dialog is open; it reloads only when the
            // dialog closes.
            QCOMPARE(testing::filho<ui::TDBGrid>(s.tela, "DBGridMateriais")->model()->rowCount(),
                     0);  // reloaded on closing
            click(testing::filho<ui::TBitBtnK>(m, "btnFechar"));
        });
        click(testing::filho<ui::TBitBtnK>(s.tela, "btnNovoMaterial"));
        QCOMPARE(modalHost().opened, QStringList({"TfMateriaisObras"}));
        // Quantity and unit value are stored exactly as typed (0.100 and 1234567.89). The total is
        // not stored; the list computes the rounded R$ 123.456,79.
        QCOMPARE(s.column("SELECT idobra || ' ' || data || ' ' || idmaterial || ' ' || quant || "
                          "' ' || valor || ' ' || obs FROM materiaisobras"),
                 QStringList({QStringLiteral("%1 2024-03-10 %2 0.100 1234567.89 SACO FURADO")
                                  .arg(s.obra12)
                                  .arg(s.mat123)}));
        QCOMPARE(s.rows(testing::filho<ui::TDBGrid>(s.tela, "DBGridMateriais")),
                 QStringList({"10/03/2024|            123|CIMENTO|SC|0,100|R$ 1.234.567,89|"
                              "R$ 123.456,79||SACO FURADO"}));
        QCOMPARE(testing::filho<ui::TLabelK>(s.tela, "lbTotalMateriais")->text(),
                 QStringLiteral("Valor total de materiais: R$ 123.456,79"));
    }

    // The statement's figures in exact decimals: the fee on the rounded costs, rounded to the
    // cent with halves away from zero; the balance after payments (negative: a credit).
    void statementFigures_data() {
        // db::Numeric pairs are {value, exponent}: 1000000 with -5 is 10,00000, the scale at which
        // the lists sum line totals.
        QTest::addColumn<qint64>("materiais");  // 5 decimals, as the lists sum them
        QTest::addColumn<qint64>("servicos");
        // 1250 with exponent -2 is 12,50%.
        QTest::addColumn<qint64>("taxa");       // percent, 2 decimals
        QTest::addColumn<qint64>("pago");       // cents
        QTest::addColumn<QString>("esperado");  // custos taxa devido saldo, in cents
        // Costs 10,00 (1000 cents); fee 12,50% = 1,25 (125); due 11,25; nothing paid, so the
        // balance equals the amount due.
        QTest::newRow("plain") << qint64(1000000) << qint64(0) << qint64(1250) << qint64(0)
                               << "1000 125 1125 1125";
        QTest::newRow("half a cent up") << qint64(10000) << qint64(0) << qint64(500) << qint64(0)
                                        << "10 1 11 11";  // 0,10 x 5% = 0,005
        // 0,99900 is rounded to 1,00 once, as costs, before any fee is taken. With no fee and no
        // payment all three follow it.
        QTest::newRow("costs rounded once")
            << qint64(99900) << qint64(0) << qint64(0) << qint64(0) << "100 0 100 100";
        // Costs 50,00 + 25,00 = 75,00; fee 10% = 7,50; due 82,50; paid 100,00, so the balance is
        // -17,50, a credit to the client.
        QTest::newRow("paid more") << qint64(5000000) << qint64(2500000) << qint64(1000)
                                   << qint64(10000) << "7500 750 8250 -1750";
        // 1,23456 + 0,00001 = 1,23457 gives costs of 1,23. With no fee, the 1,23 paid leaves a
        // zero balance.
        QTest::newRow("no fee") << qint64(123456) << qint64(1) << qint64(0) << qint64(123)
                                << "123 0 123 0";
    }
    void statementFigures() {
        QFETCH(qint64, materiais);
        QFETCH(qint64, servicos);
        QFETCH(qint64, taxa);
        QFETCH(qint64, pago);
        QFETCH(QString, esperado);
        // Costs and fee come in exponent -5 and -2 form, and the results are compared as cent
        // counts. So custos, taxa, devido and saldo are all at exponent -2.
        const auto p =
            contas::calculaPrestacao({materiais, -5}, {servicos, -5}, {taxa, -2}, {pago, -2});
        QCOMPARE(QStringList({QString::number(p.custos.value), QString::number(p.taxa.value),
                              QString::number(p.devido.value), QString::number(p.saldo.value)})
                     .join(' '),
                 esperado);
    }

    // From the database: the period's entries only (both bounds included), the work's fee, the
    // payments of the period.
    void statementOfAWork() {
        Ledger s;
        // Dated the day before the period starts; it must count only in the unbounded statement at
        // the end.
        s.material(s.obra12, "2024-02-29", "1", "1000");  // before the period
        // This entry and the next sit exactly on the two bounds, so both bounds are inclusive: 2 x
        // 0,333 = 0,666, shown as R$ 0,67.
        s.material(s.obra12, "2024-03-01", "0.333", "1.00");
        s.material(s.obra12, "2024-03-31", "0.333", "1.00");
        s.servico(s.obra12, "2024-03-15", "2", "100.005");  // stored as 100,01
        // An entry of work 000013 in the period; the statement is per work, so it must be ignored.
        s.material(s.obra13, "2024-03-10", "1", "77");      // another work
        s.c.execute("UPDATE obras SET taxaadm = 10 WHERE codigo = '000012'");
        // Inside the period, so it reduces the balance: 220,76 - 50,00 = 170,76.
        s.c.execute("INSERT INTO pagamentos (idobra, data, valor) VALUES (:o, '2024-03-20', 50)",
                    {{"o", s.obra12}});
        // Bounds are QDates, and the query selects entries and payments between them, both
        // included.
        const auto p =
            contas::prestacaoDaObra(s.c, s.obra12, QDate(2024, 3, 1), QDate(2024, 3, 31));
        QCOMPARE(ptbr::formatCurrency(p.materiais), QStringLiteral("R$ 0,67"));   // 0,666
        QCOMPARE(ptbr::formatCurrency(p.servicos), QStringLiteral("R$ 200,02"));  // 2 x 100,01
        // The fee is taken on the rounded costs: 0,67 + 200,02 = 200,69, and 10% of that is
        // 20,069, rounded to 20,07.
        QCOMPARE(ptbr::formatCurrency(p.taxa), QStringLiteral("R$ 20,07"));       // 10% of 200,69
        QCOMPARE(ptbr::formatCurrency(p.devido), QStringLiteral("R$ 220,76"));
        QCOMPARE(ptbr::formatCurrency(p.saldo), QStringLiteral("R$ 170,76"));
        // Empty dates leave both ends open, so the entry before March counts too: 1000 + 0,666 =
        // 1.000,666, shown as R$ 1.000,67.
        const auto tudo = contas::prestacaoDaObra(s.c, s.obra12, {}, {});
        QCOMPARE(ptbr::formatCurrency(tudo.materiais), QStringLiteral("R$ 1.000,67"));
    }

    // Every lookup and editor opened from here, with the key or the mode its opener sets; a
    // lookup's choice lands in the field that asked for it, focused.
    void openers() {
        Ledger s;
        // Clicks "Selecionar" in whichever lookup is shown, taking its current row, which is the
        // first one of the list.
        const auto choose = [](QDialog& d) {
            auto& b = static_cast<registros::TfBuscaRegistro&>(d);
            click(testing::filho<ui::TBitBtnK>(b, "btnSelecionar"));
        };
        // Builds a script that checks only the mode the opener set on a register editor, then lets
        // it close.
        const auto mode = [](registros::Operacao expected) {
            return [expected](QDialog& d) {
                QCOMPARE(static_cast<registros::TfDadosRegistro&>(d).operacao, expected);
            };
        };
        using registros::Operacao;
        // Scripts are consumed in opening order: the work lookup first, then the editor that
        // btnNObra opens in NovoFora mode.
        modalHost().scripts = {choose, mode(Operacao::NovoFora)};
        click(testing::filho<ui::TBitBtnK>(s.tela,
                                           "btnBObra"));  // a list by name: CASA DA PRAIA first
        QCOMPARE(testing::filho<ui::TEditK>(s.tela, "edCodObra")->text(), QStringLiteral("000012"));
        QCOMPARE(s.tela.focusWidget(), testing::filho<ui::TEditK>(s.tela, "edCodObra"));
        // The lookup took activation; without reactivating the screen, leaving the code field
        // would not load the work.
        QApplication::setActiveWindow(&s.tela);  // back from the lookup
        leave(testing::filho<ui::TEditK>(s.tela, "edCodObra"));
        QCOMPARE(testing::filho<ui::TEditK>(s.tela, "edNomeObra")->text(),
                 QStringLiteral("CASA DA PRAIA"));
        click(testing::filho<ui::TBitBtnK>(s.tela, "btnNObra"));
        // Replaces the queue. btnDObras shows the loaded work's data in an editor whose name field
        // is read-only.
        modalHost().scripts = {[&](QDialog& d) {
            auto& e = static_cast<obras::TfDadosObras&>(d);
            QCOMPARE(e.edit("edNome")->text(), QStringLiteral("CASA DA PRAIA"));
            QVERIFY(e.edit("edNome")->isReadOnly());
        }};
        click(testing::filho<ui::TBitBtnK>(s.tela, "btnDObras"));

        // The material entry dialog, shown directly in Novo mode without going through the
        // screen's button.
        auto& m = *s.l.fMateriaisObras;
        s.show(m, registros::Operacao::Novo);
        modalHost().scripts = {choose, mode(Operacao::NovoFora)};
        click(testing::filho<ui::TBitBtnK>(m, "btnBMaterial"));
        // The lookup returns the stored code with its 12 leading blanks, not a trimmed one.
        QCOMPARE(testing::filho<ui::TEditK>(m, "edCodMaterial")->text(),
                 QString(12, ' ') + "123");  // the whole stored code
        QCOMPARE(m.focusWidget(), testing::filho<ui::TEditK>(m, "edCodMaterial"));
        click(testing::filho<ui::TBitBtnK>(m, "btnNMaterial"));
        // Closed through its handler rather than a click, so the dialog is put away before the
        // next one is shown.
        m.btnFecharClick();

        auto& sv = *s.l.fServicosObras;
        s.show(sv, registros::Operacao::Novo);
        // Four scripts for four openings, in order: the service lookup, the provider lookup, then
        // the two editors opened by btnNServico and btnNPrestador.
        modalHost().scripts = {choose, choose, mode(Operacao::NovoFora), mode(Operacao::NovoFora)};
        click(testing::filho<ui::TBitBtnK>(sv, "btnBServico"));
        click(testing::filho<ui::TBitBtnK>(sv, "btnBPrestador"));
        QCOMPARE(testing::filho<ui::TEditK>(sv, "edCodServico")->text(), QStringLiteral("000001"));
        QCOMPARE(testing::filho<ui::TEditK>(sv, "edCodigoPrestador")->text(),
                 QStringLiteral("000007"));
        click(testing::filho<ui::TBitBtnK>(sv, "btnNServico"));
        click(testing::filho<ui::TBitBtnK>(sv, "btnNPrestador"));
        sv.btnFecharClick();

        auto& fs = *s.l.fFiltroServicos;
        open(fs);
        modalHost().scripts = {choose, choose};
        click(testing::filho<ui::TBitBtnK>(fs, "btnBServico"));
        // The filter dialog's provider lookup button is spelled "btnBPRestador" in this dialog,
        // unlike the entry dialog's "btnBPrestador".
        click(testing::filho<ui::TBitBtnK>(fs, "btnBPRestador"));
        QCOMPARE(testing::filho<ui::TEditK>(fs, "edCodigoServico")->text(),
                 QStringLiteral("000001"));
        QCOMPARE(testing::filho<ui::TEditK>(fs, "edCodigoPrestador")->text(),
                 QStringLiteral("000007"));
        // Every dialog the test opened, in order, with TfDadosObras twice (new work, then the
        // loaded work's data).
        QCOMPARE(modalHost().opened,
                 QStringList({"TfBuscaObras", "TfDadosObras", "TfDadosObras", "TfBuscaMateriais",
                              "TfDadosMateriais", "TfBuscaServicos", "TfBuscaPrestadores",
                              "TfDadosServicos", "TfDadosPrestadores", "TfBuscaServicos",
                              "TfBuscaPrestadores"}));
        // The provider lookup was last opened by the service filter, so its destino must name that
        // filter for the choice to land in the filter's field.
        QVERIFY(s.r.fBuscaPrestadores->destino == registros::Destino::FiltroServicosObras);
        fs.btnFecharClick();
    }

    // What the fields themselves keep out: an impossible date is replaced on leaving, a note
    // stops at 80 characters.
    void fieldLimits() {
        Ledger s;
        s.load("12");
        auto& m = *s.l.fMateriaisObras;
        s.show(m, registros::Operacao::Novo);
        // 31/02/2024 does not exist. Leaving the field shows the date message and puts today's
        // date back.
        type(testing::filho<ui::TEditK>(m, "edData"), "31022024");
        leave(testing::filho<ui::TEditK>(m, "edData"));
        QCOMPARE(messages().last().text, ui::TEditK::invalidDateMessage());
        QCOMPARE(testing::filho<ui::TEditK>(m, "edData")->text(),
                 ptbr::formatDate(QDate::currentDate()));
        // 100 characters typed into the note field leave 80, upper-cased.
        type(testing::filho<ui::TEditK>(m, "edObs"), QString(100, 'a'));
        QCOMPARE(testing::filho<ui::TEditK>(m, "edObs")->text(), QString(80, 'A'));
        m.btnFecharClick();
    }

    // What the entry dialogs refuse, each with its message and its field focused; nothing is
    // stored.
    void entryRefusals_data() {
        // false uses the material dialog, true the service dialog; every other column applies to
        // whichever is shown.
        QTest::addColumn<bool>("service");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("message");
        // The expected messages are compared with startsWith, so each one is written only as far
        // as it must match.
        QTest::newRow("no material") << false << ""
                                     << "1"
                                     << ""
                                     << "O campo do código do material precisa ser preenchido, "
                                        "preencha o campo do código do material e tente novamente";
        QTest::newRow("no service") << true << ""
                                    << "1"
                                    << ""
                                    << "O campo do código do serviço precisa ser preenchido, "
                                       "preencha o campo do código do serviço e tente novamente.";
        QTest::newRow("zero") << false << "123"
                              << "0"
                              << ""
                              << "A quantidade deve ser maior que 0, altere o campo quantidade e "
                                 "tente novamente.";
        // The quantity field takes no letters from the keyboard, so this row and the next are
        // pasted with setText.
        QTest::newRow("letters, pasted")
            << false << "123"
            << "abc"
            << ""
            << "A quantidade deve ser maior que 0, altere o campo quantidade "
               "e tente novamente.";
        QTest::newRow("negative, pasted")
            << true << "1"
            << "-2"
            << ""
            << "A quantidade deve ser maior que 0, altere o campo quantidade "
               "e tente novamente.";
        // Code 124 exists but is inactive; it is refused before anything is stored.
        QTest::newRow("inactive material")
            << false << "124"
            << "1"
            << ""
            << "O material está inativo, um material inativo não pode compor uma obra.";
        // No service has code 000005.
        QTest::newRow("unknown service")
            << true << "5"
            << "1"
            << ""
            << "Serviço não cadastrado, tente outro código, faça a busca de um serviço já "
               "cadastrado ou cadastre um novo serviço.";
        // A note the database's character set cannot store makes the insert itself fail. The
        // dialog shows its generic failure text, followed by the driver's error after "Mensagem de
        // erro:", which startsWith leaves unchecked.
        QTest::newRow("not Windows-1252")
            << false << "123"
            << "1"
            << "\u6f22"
            << "Não consegui fazer a inclusão do novo lançamento da obra, tente novamente, caso o "
               "problema persista entre em contato com o suporte técnico.\rMensagem de erro:  ";
    }
    void entryRefusals() {
        QFETCH(bool, service);
        QFETCH(QString, code);
        QFETCH(QString, quantity);
        QFETCH(QString, note);
        QFETCH(QString, message);
        Ledger s;
        s.load("12");
        // static_cast gives both branches of the conditional one type, the base class the dialogs
        // share.
        lancamentos::TfLancamentoObra& d =
            service ? static_cast<lancamentos::TfLancamentoObra&>(*s.l.fServicosObras)
                    : *s.l.fMateriaisObras;
        s.show(d, registros::Operacao::Novo);
        type(testing::filho<ui::TEditK>(d, "edCodMaterial|edCodServico"), code);
        leave(testing::filho<ui::TEditK>(d, "edCodMaterial|edCodServico"));
        // Every row's quantity is non-empty, so at(0) always exists here.
        if (!quantity.at(0).isDigit()) {  // no such keys: it comes pasted
            testing::filho<ui::TEditK>(d, "edQuantidade")->setFocus();
            testing::filho<ui::TEditK>(d, "edQuantidade")->setText(quantity);
        } else {
            type(testing::filho<ui::TEditK>(d, "edQuantidade"), quantity);
        }
        leave(testing::filho<ui::TEditK>(d, "edQuantidade"));
        // One real keystroke, so every row has a note; the row's note text is then appended
        // through setText, without key events.
        QTest::keyClicks(testing::filho<ui::TEditK>(d, "edObs"), "X");
        testing::filho<ui::TEditK>(d, "edObs")
            ->setText(testing::filho<ui::TEditK>(d, "edObs")->text() + note);
        click(testing::filho<ui::TBitBtnK>(d, "btnGravar"));
        // Other messages may show before the refusal, such as those from leaving a field. So any
        // message shown must start with the expected text, and the full list is printed on
        // failure.
        QVERIFY2(std::any_of(messages().shown.begin(), messages().shown.end(),
                             [&](const auto& m) { return m.text.startsWith(message); }),
                 qPrintable(messages().texts().join(u'\n')));
        // A refusal keeps the dialog open, with the values the user typed still there.
        QVERIFY(d.isVisible());
        // Both tables are checked whatever the dialog, so a refused entry left no row anywhere.
        QCOMPARE(s.column("SELECT COUNT(*) FROM materiaisobras"), QStringList({"0"}));
        QCOMPARE(s.column("SELECT COUNT(*) FROM servicosobras"), QStringList({"0"}));
        d.btnFecharClick();
    }

    // The provider: optional (stored as 0), padded, refused when inactive on leaving and on
    // saving, each time with its own words.
    void serviceProvider() {
        Ledger s;
        s.load("12");
        auto& d = *s.l.fServicosObras;
        s.show(d, registros::Operacao::Novo);
        QCOMPARE(d.windowTitle(), QStringLiteral("Lançamento de Serviços"));
        // "1" becomes 000001 and proposes the registered R$ 30,00.
        type(testing::filho<ui::TEditK>(d, "edCodServico"), "1");
        leave(testing::filho<ui::TEditK>(d, "edCodServico"));
        QCOMPARE(testing::filho<ui::TEditK>(d, "edCodServico")->text(), QStringLiteral("000001"));
        QCOMPARE(testing::filho<ui::TEditK>(d, "edVUnitario")->text(), QStringLiteral("R$ 30,00"));
        // Saved with no provider. This gives the first success message and a row whose idprestador
        // is 0.
        click(testing::filho<ui::TBitBtnK>(d, "btnGravar"));  // no provider
        // The code is typed again because the successful save cleared it for the next entry.
        type(testing::filho<ui::TEditK>(d, "edCodServico"), "1");
        leave(testing::filho<ui::TEditK>(d, "edCodServico"));
        // Provider 000008 is inactive. Leaving the field refuses it, with the second message, and
        // empties the field.
        type(testing::filho<ui::TEditK>(d, "edCodigoPrestador"), "8");
        leave(testing::filho<ui::TEditK>(d, "edCodigoPrestador"));
        QCOMPARE(testing::filho<ui::TEditK>(d, "edCodigoPrestador")->text(), QString());
        type(testing::filho<ui::TEditK>(d, "edCodigoPrestador"), "7");
        leave(testing::filho<ui::TEditK>(d, "edCodigoPrestador"));
        QCOMPARE(testing::filho<ui::TEditK>(d, "edCodigoPrestador")->text(),
                 QStringLiteral("000007"));
        QCOMPARE(testing::filho<ui::TEditK>(d, "edNomePrestador")->text(), QStringLiteral("JOAO"));
        // Made inactive after the field accepted it. The save checks again, refuses with the third
        // message (worded differently from the one on leaving) and empties the field.
        s.c.execute("UPDATE prestadores SET ai = 'I' WHERE codigo = '000007'");
        click(testing::filho<ui::TBitBtnK>(d, "btnGravar"));
        QCOMPARE(testing::filho<ui::TEditK>(d, "edCodigoPrestador")->text(), QString());
        // Reactivated, so the fourth save stores the provider's id.
        s.c.execute("UPDATE prestadores SET ai = 'A' WHERE codigo = '000007'");
        type(testing::filho<ui::TEditK>(d, "edCodigoPrestador"), "7");
        leave(testing::filho<ui::TEditK>(d, "edCodigoPrestador"));
        click(testing::filho<ui::TBitBtnK>(d, "btnGravar"));
        QCOMPARE(messages().texts(),
                 QStringList(
                     {"Serviço lançado com sucesso.",
                      "O prestador de serviço está inativo, um prestador de serviço inativo não "
                      "pode fazer parte de uma obra.",
                      "O prestador de serviço está inativo, um prestadoor de serviço inativo não "
                      "pode fazer parte de uma obra.",
                      "Serviço lançado com sucesso."}));
        // Ordered by id, so in save order: the first row has no provider and the second has
        // 000007.
        QCOMPARE(s.column("SELECT idprestador FROM servicosobras ORDER BY id"),
                 QStringList({"0", QString::number(s.prest7)}));
        click(testing::filho<ui::TBitBtnK>(d, "btnFechar"));
        // Columns 7 and 8 of the first row are the provider's code and name; a stored 0 shows both
        // blank, which leaves just the separating bar.
        QCOMPARE(s.rows(testing::filho<ui::TDBGrid>(s.tela, "DBGridServicos"))
                     .first()
                     .section(u'|', 7, 8),
                 QStringLiteral("|"));
    }

    // A save is one transaction of one statement, which finds the service and the provider by
    // their codes, the work and the stage, and writes. When it stores nothing (an inactive or
    // unknown code, the stage gone meanwhile) the look-ups after it tell why, with the message
    // of the one refused. Whatever ends it, no message shows while a transaction is open, and
    // none is left open.
    void oneTransactionPerSave() {
        Ledger s;
        // Stage rows for work 000012; add() finds "etapas" as the third word and returns each new
        // id.
        const QString etapaSql =
            QStringLiteral("INSERT INTO etapas (idobra, ordem, nome) VALUES (%1, %2, 'ETAPA')");
        const qint64 etapa = s.add(etapaSql.arg(s.obra12).arg(1));
        const qint64 outraEtapa = s.add(etapaSql.arg(s.obra12).arg(2));
        s.load("12");
        auto& d = *s.l.fServicosObras;
        s.show(d, registros::Operacao::Novo);
        // Set if any message is shown while the connection has a transaction open, whether in the
        // hook or right after a save.
        bool abertaNaMensagem = false;
        messages().onShow = [&](const auto&) { abertaNaMensagem |= s.c.inTransaction(); };
        // Clears the hook however the test ends, including the early return of a failed QCOMPARE,
        // so no later test calls a lambda whose captures are gone.
        const auto fim = qScopeGuard([] { messages().onShow = {}; });
        auto* cbEtapa = testing::filho<ui::TComboBoxK>(d, "cbEtapa");
        const auto transacao = [&] {
            // CURRENT_TRANSACTION read from the one-row RDB$DATABASE gives the number of the
            // transaction running this query. Each new transaction gets a higher number, so the
            // difference between two readings counts the transactions started in between.
            return s.c.query("SELECT CURRENT_TRANSACTION FROM RDB$DATABASE").integer(0, 0);
        };
        // The codes as pasted and the focus already on the button, so that only the save looks
        // them up. Gives the transactions the save started.
        const auto grava = [&](const char* servico, const char* prestador, qint64 idEtapa) {
            auto* gravar = testing::filho<ui::TBitBtnK>(d, "btnGravar");
            // The button takes the focus before the codes are set, so no field is left and no
            // look-up runs on leaving. Only the save looks the codes up.
            gravar->setFocus();
            testing::filho<ui::TEditK>(d, "edCodServico")->setText(servico);
            testing::filho<ui::TEditK>(d, "edCodigoPrestador")->setText(prestador);
            // 0 leaves the combo as it is, for the case where the stage chosen earlier is deleted
            // before saving.
            if (idEtapa > 0)
                cbEtapa->setCurrentIndex(cbEtapa->findData(idEtapa));
            const qint64 antes = transacao();
            click(gravar);
            abertaNaMensagem |= s.c.inTransaction();
            // For example, a reading of 100 before; the save's own transaction gets 101; this
            // reading runs in 102. 102 - 100 - 1 = 1 transaction started by the save.
            return transacao() - antes - 1;  // the last one reads this
        };

        // A successful save with service 000001, provider 000007 and the first stage uses exactly
        // one transaction.
        QCOMPARE(grava("1", "7", etapa), 1);
        QCOMPARE(messages().last().text, QStringLiteral("Serviço lançado com sucesso."));

        struct Caso {
            const char *servico, *prestador, *mensagem;
            bool etapaSome;
        };
        // Each case must store nothing and show the message for the one thing refused. Only the
        // message is checked here; the row count afterwards covers all cases.
        for (const Caso& k :
             {Caso{"2", "7", "O serviço está inativo, um serviço inativo não pode compor uma obra.",
                   false},
              Caso{"5", "7",
                   "Serviço não cadastrado, tente outro código, faça a busca de um serviço já "
                   "cadastrado ou cadastre um novo serviço.",
                   false},
              Caso{"1", "8",
                   "O prestador de serviço está inativo, um prestadoor de serviço inativo não "
                   "pode fazer parte de uma obra.",
                   false},
              Caso{"1", "7",
                   "A etapa escolhida não foi encontrada, ela pode ter sido excluída por outra "
                   "estação. Escolha outra etapa e tente novamente.",
                   true}}) {
            if (k.etapaSome) {  // chosen, then deleted by another station before the save
                // The other stage is chosen in the combo and then deleted from the table, so the
                // combo still offers a stage that no longer exists.
                cbEtapa->setCurrentIndex(cbEtapa->findData(outraEtapa));
                s.c.execute("DELETE FROM etapas WHERE id = :id", {{"id", outraEtapa}});
                grava(k.servico, k.prestador, 0);  // the screen reloads its stages after it
            } else {
                grava(k.servico, k.prestador, etapa);
            }
            QCOMPARE(messages().last().text, QString::fromUtf8(k.mensagem));
        }
        // Checked once after all saves, since the flag accumulates over every message and every
        // save.
        QVERIFY(!abertaNaMensagem);
        // Only the first save stored a row; none of the four refused cases wrote anything.
        QCOMPARE(s.column("SELECT COUNT(*) FROM servicosobras"), QStringList({"1"}));
        d.btnFecharClick();
    }

    // Altering and deleting: the entry's values come back exactly; an entry deleted meanwhile
    // gives the not-found message (also when it goes while the dialog is open) and the totals
    // of the list it reloads, what the client paid included; the last deletion leaves zero
    // totals.
    void alterAndDelete() {
        Ledger s;
        // 1234,5 x 2,50 = 3.086,25, which the alteration dialog must show as loaded.
        s.material(s.obra12, "2024-03-01", "1234.5", "2.50");
        s.load("12");
        auto& d = *s.l.fMateriaisObras;
        // Alterar mode loads the grid's current row, the only entry, into the dialog.
        s.show(d, registros::Operacao::Alterar);
        QCOMPARE(d.windowTitle(), QStringLiteral("Alteração de Lançamentos"));
        QCOMPARE(testing::filho<ui::TEditK>(d, "edQuantidade")->text(),
                 QStringLiteral("1.234,500"));
        QCOMPARE(testing::filho<ui::TEditK>(d, "edVUnitario")->text(), QStringLiteral("R$ 2,50"));
        QCOMPARE(testing::filho<ui::TEditK>(d, "edValorTotal")->text(),
                 QStringLiteral("R$ 3.086,25"));
        type(testing::filho<ui::TEditK>(d, "edQuantidade"),
             "2");  // leaving the code put the registered R$ 2,01 back
        leave(testing::filho<ui::TEditK>(d, "edQuantidade"));
        QCOMPARE(testing::filho<ui::TEditK>(d, "edVUnitario")->text(), QStringLiteral("R$ 2,01"));
        // An alteration closes the dialog on success, unlike a new entry. The list reloads: 2 x
        // 2,01 = 4,02.
        click(testing::filho<ui::TBitBtnK>(d, "btnGravar"));
        QCOMPARE(messages().last().text,
                 QStringLiteral("Lançamento de material alterado com sucesso."));
        QVERIFY(!d.isVisible());
        QCOMPARE(testing::filho<ui::TLabelK>(s.tela, "lbTotalMateriais")->text(),
                 QStringLiteral("Valor total de materiais: R$ 4,02"));

        // Deleted by another station before "Alterar Lançamento", which recorded a payment
        // too; and deleted while the dialog is open.
        const QString notFound =
            "O lançamento não foi encontrado, tente novamente, caso o problema persista entre em "
            "contato com o suporte técnico.";
        // Both changes stand for another station: the entry goes and a payment of R$ 25,00
        // appears.
        s.c.execute("DELETE FROM materiaisobras");
        s.c.execute("INSERT INTO pagamentos (idobra, data, valor) VALUES (:o, '2024-03-05', 25)",
                    {{"o", s.obra12}});
        messages().clear();
        // Still in Alterar mode. The entry cannot be read, so the dialog closes itself.
        // QTRY_VERIFY waits because the closing may come after open() returns.
        open(d);
        QTRY_VERIFY(!d.isVisible());
        QCOMPARE(messages().texts(), QStringList({notFound}));
        QCOMPARE(testing::filho<ui::TDBGrid>(s.tela, "DBGridMateriais")->model()->rowCount(), 0);
        QCOMPARE(s.totals().at(0), QStringLiteral("Valor total de materiais: R$ 0,00"));
        QCOMPARE(s.totals().at(2), QStringLiteral("Valor total de materiais + serviços:R$ 0,00"));
        // The reload after the not-found message also reads the payment recorded meanwhile.
        QCOMPARE(testing::filho<ui::TLabelK>(s.tela, "lbTotalRecebido")->text(),
                 QStringLiteral("Valor recebido do cliente: R$ 25,00"));

        s.material(s.obra12, "2024-03-01", "1", "1");
        // The list is reloaded so the new row is the one the alteration dialog opens.
        s.l.aberta->recarrega();
        open(d);
        // Deleted after the dialog has read it, so the save, not the opening, finds it gone.
        s.c.execute("DELETE FROM materiaisobras");
        messages().clear();
        click(testing::filho<ui::TBitBtnK>(d, "btnGravar"));
        QCOMPARE(messages().texts(), QStringList({notFound}));
        QCOMPARE(s.column("SELECT COUNT(*) FROM materiaisobras"), QStringList({"0"}));

        // Deleting: "Não" keeps it; "Sim" deletes, and the total goes back to zero.
        s.servico(s.obra12, "2024-03-01", "1", "1");
        s.l.aberta->recarrega();
        // One answer per confirmation: the first deletion attempt is answered "Não", the second
        // "Sim".
        messages().answers = {false, true};
        click(testing::filho<ui::TBitBtnK>(s.tela, "btnExcluirServico"));
        QCOMPARE(testing::filho<ui::TDBGrid>(s.tela, "DBGridServicos")->model()->rowCount(), 1);
        click(testing::filho<ui::TBitBtnK>(s.tela, "btnExcluirServico"));
        // mid(1) skips the not-found message still listed from the alteration above, since
        // messages were not cleared since.
        QCOMPARE(messages().texts().mid(1), QStringList({"Deseja realmente excluir o lançamento ?",
                                                         "Deseja realmente excluir o lançamento ?",
                                                         "Lançamento excluído com sucesso."}));
        QCOMPARE(testing::filho<ui::TDBGrid>(s.tela, "DBGridServicos")->model()->rowCount(), 0);
        QCOMPARE(s.totals().at(1), QStringLiteral("Valor total de serviços: R$ 0,00"));

        // One that another station deleted since the list was read is not "excluído" here.
        s.servico(s.obra12, "2024-03-01", "1", "1");
        s.l.aberta->recarrega();
        s.c.execute("DELETE FROM servicosobras");
        messages().clear();
        messages().answers = {true};
        // Confirmed, but the delete finds no row; the message says so instead of reporting a
        // deletion, and the list reloads empty.
        click(testing::filho<ui::TBitBtnK>(s.tela, "btnExcluirServico"));
        QCOMPARE(messages().last().text,
                 QStringLiteral("O lançamento não foi encontrado, ele pode ter sido excluído por "
                                "outra estação."));
        QCOMPARE(testing::filho<ui::TDBGrid>(s.tela, "DBGridServicos")->model()->rowCount(), 0);
    }

    // Filters: by code, by period (bounds included), by provider; the empty-criteria refusal;
    // an impossible period; kept across new entries; off when another work loads; the
    // dialogs keep what was typed.
    void filters() {
        Ledger s;
        // A second active material, so a filter by code 123 must leave out its row.
        const qint64 mat125 = s.add(
            "INSERT INTO materiais (codigo, descricao, unidade, valor, ai) VALUES "
            "('            125', 'AREIA', 'M3', 50, 'A')");
        // Materials: 123 on the 1st (10), 125 on the 5th (20), 123 on the 9th (40). Services: the
        // 2nd (100, provider 000007) and the 3rd (200, no provider).
        s.material(s.obra12, "2024-03-01", "1", "10");
        s.material(s.obra12, "2024-03-05", "1", "20", mat125);
        s.material(s.obra12, "2024-03-09", "1", "40");
        s.servico(s.obra12, "2024-03-02", "1", "100", s.prest7);
        s.servico(s.obra12, "2024-03-03", "1", "200");
        s.load("12");
        auto& fm = *s.l.fFiltroMateriais;
        auto& fs = *s.l.fFiltroServicos;

        open(fm);
        QCOMPARE(fm.windowTitle(), QStringLiteral("Filtro de Lançamentos de Materiais"));
        // With no field filled the filter refuses and stays open.
        click(testing::filho<ui::TBitBtnK>(fm, "btnFiltrar"));
        QCOMPARE(messages().texts(),
                 QStringList({"Para filtrar os dados é necessário preencher pelo menos um dos "
                              "campos. Preencha pelo menos um campo e tente novamente."}));
        QVERIFY(fm.isVisible());
        type(testing::filho<ui::TEditK>(fm, "edCodigoMaterial"), "123");
        leave(testing::filho<ui::TEditK>(fm, "edCodigoMaterial"));
        QCOMPARE(testing::filho<ui::TEditK>(fm, "edDescMaterial")->text(),
                 QStringLiteral("CIMENTO"));
        type(testing::filho<ui::TEditK>(fm, "edDataInicial"), "05032024");
        leave(testing::filho<ui::TEditK>(fm, "edDataInicial"));
        // Code 123 and from 05/03 leave only the row of the 9th: R$ 40,00. The services list is
        // not filtered and stays at 100 + 200.
        click(testing::filho<ui::TBitBtnK>(fm, "btnFiltrar"));
        QVERIFY(!fm.isVisible());
        QCOMPARE(s.rows(testing::filho<ui::TDBGrid>(s.tela, "DBGridMateriais")).size(),
                 1);  // 123 from the 5th: the 9th
        QCOMPARE(testing::filho<ui::TBitBtnK>(s.tela, "btnFiltrarMaterial")->text(),
                 QStringLiteral("Desativar Filtro"));
        QCOMPARE(testing::filho<ui::TBitBtnK>(s.tela, "btnFiltrarMaterial")
                     ->palette()
                     .color(QPalette::ButtonText),
                 QColor(Qt::red));
        QCOMPARE(s.totals().at(0), QStringLiteral("Valor total de materiais: R$ 40,00"));
        QCOMPARE(s.totals().at(1), QStringLiteral("Valor total de serviços: R$ 300,00"));
        QCOMPARE(s.l.aberta->filtro(Tipo::Materiais).descricao(Tipo::Materiais),
                 QStringLiteral("Dados do Filtro: Data maior que 05/03/2024; Código Material "
                                "igual a:            123;"));

        // A new entry that fails the condition stays hidden; one that passes shows.
        s.material(s.obra12, "2024-03-04", "1", "1");
        s.material(s.obra12, "2024-03-05", "1", "2");
        s.l.aberta->recarrega();
        QCOMPARE(s.totals().at(0), QStringLiteral("Valor total de materiais: R$ 42,00"));

        // Services: a provider, and an initial date after the final one (no message).
        open(fs);
        type(testing::filho<ui::TEditK>(fs, "edCodigoPrestador"), "7");
        leave(testing::filho<ui::TEditK>(fs, "edCodigoPrestador"));
        QCOMPARE(testing::filho<ui::TEditK>(fs, "edNomePrestador")->text(), QStringLiteral("JOAO"));
        click(testing::filho<ui::TBitBtnK>(fs, "btnFiltrar"));
        // Only the service of the 2nd carries provider 000007.
        QCOMPARE(s.rows(testing::filho<ui::TDBGrid>(s.tela, "DBGridServicos")).size(), 1);
        QCOMPARE(s.totals().at(1), QStringLiteral("Valor total de serviços: R$ 100,00"));
        // With the filter on, the screen's button switches it off instead of opening the dialog.
        click(testing::filho<ui::TBitBtnK>(s.tela, "btnFiltrarServico"));  // off
        QCOMPARE(testing::filho<ui::TBitBtnK>(s.tela, "btnFiltrarServico")->text(),
                 QStringLiteral("Filtrar"));
        QCOMPARE(s.rows(testing::filho<ui::TDBGrid>(s.tela, "DBGridServicos")).size(), 2);
        messages().clear();
        open(fs);
        QCOMPARE(testing::filho<ui::TEditK>(fs, "edCodigoPrestador")->text(),
                 QStringLiteral("000007"));  // kept
        // Cleared and left so the provider criterion is dropped and only the dates count.
        testing::filho<ui::TEditK>(fs, "edCodigoPrestador")->clear();
        leave(testing::filho<ui::TEditK>(fs, "edCodigoPrestador"));
        type(testing::filho<ui::TEditK>(fs, "edDataInicial"), "10032024");
        leave(testing::filho<ui::TEditK>(fs, "edDataInicial"));
        type(testing::filho<ui::TEditK>(fs, "edDataFinal"), "01032024");
        leave(testing::filho<ui::TEditK>(fs, "edDataFinal"));
        // A start after the end is not refused; the filter simply matches nothing.
        click(testing::filho<ui::TBitBtnK>(fs, "btnFiltrar"));
        QVERIFY(messages().shown.isEmpty());
        QCOMPARE(s.rows(testing::filho<ui::TDBGrid>(s.tela, "DBGridServicos")).size(), 0);
        QCOMPARE(s.totals().at(1), QStringLiteral("Valor total de serviços: R$ 0,00"));

        // Another work switches both filters off and shows all its rows.
        s.material(s.obra13, "2024-01-01", "1", "7");
        // Loading another work switches off both filters, even though the material filter dialog
        // still holds its criteria.
        s.load("13");
        QCOMPARE(testing::filho<ui::TBitBtnK>(s.tela, "btnFiltrarMaterial")->text(),
                 QStringLiteral("Filtrar"));
        QCOMPARE(testing::filho<ui::TBitBtnK>(s.tela, "btnFiltrarServico")->text(),
                 QStringLiteral("Filtrar"));
        QCOMPARE(s.rows(testing::filho<ui::TDBGrid>(s.tela, "DBGridMateriais")).size(), 1);
        QCOMPARE(testing::filho<ui::TEditK>(fm, "edCodigoMaterial")->text(),
                 QString(12, ' ') + "123");  // dialogs keep them
    }
};

namespace {
// The texts of a report page by object name (the first of each name).
QMap<QString, QString> textos(const relatorio::Documento& d, int pagina) {
    // Items of the page, keyed by name. Rows of a list repeat the same names, so only the first
    // occurrence (the first row) is kept.
    QMap<QString, QString> out;
    for (const auto& i : d.itens(pagina))
        if (!out.contains(i.nome))
            out.insert(i.nome, i.texto);
    return out;
}
}  // namespace

// Builds the entries report of the loaded work and reads its page items by name.
class TestRelatorioDeLancamentos : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Runs before each report test, as in the other classes.
    void init() { testing::resetScreens(); }

    // A work without entries: the page header and the summary with R$ 0,00; a work whose
    // client was removed prints an empty client; the header lines come from the settings.
    void emptyWork() {
        Ledger s;
        // Blanks around the first header line are trimmed in the report.
        s.c.execute("UPDATE cabec SET cabec1 = '  CONSTRUTORA AÇÃO  ', cabec2 = 'FONE 1234'");
        // The work points at a client id that no row has; the report prints empty client fields
        // instead of failing.
        s.c.execute("UPDATE obras SET idcli = 999, nome = 'LOJA [A]' WHERE codigo = '000013'");
        s.load("13");
        // A fixed date and time, so the printed date is known: 16/12/2026.
        const auto d = lancamentos::relatorioDeLancamentos(
            *s.l.aberta, s.cabecalho(), QDateTime(QDate(2026, 12, 16), QTime(9, 30)));
        QCOMPARE(d.numeroDePaginas(), 1);
        const auto t = textos(d, 0);
        QCOMPARE(t["lbCabec1"], QStringLiteral("CONSTRUTORA AÇÃO"));
        QCOMPARE(t["lbCabec2"], QStringLiteral("FONE 1234"));
        QCOMPARE(t["SysMemo1"], QStringLiteral("16/12/2026"));
        QCOMPARE(t["SysMemo3"], QStringLiteral("Página: 1 de 1"));
        QCOMPARE(t["lbCodObra"] + "/" + t["lbNomeObra"], QStringLiteral("000013/LOJA [A]"));
        QCOMPARE(t["lbCodCli"] + t["lbNomeCli"], QString());
        QCOMPARE(t["lbTotalMateriais"], QStringLiteral("Valor total de materiais: R$ 0,00"));
        QCOMPARE(t["lbTotal"], QStringLiteral("Valor total de materiais + serviços:R$ 0,00"));
        QCOMPARE(t["lbFiltroMateriais"], QString());
        // Where the template puts things, on the paper (10 mm margins).
        for (const auto& i : d.itens(0)) {
            if (i.nome == u"SysMemo3")
                QCOMPARE(i.mm, QRectF(169.9, 30.0, 34.0, 4.0));
            if (i.nome == u"lbFoneObra")
                QCOMPARE(i.mm.topLeft(), QPointF(178.0, 46.0));
            if (i.nome == u"Memo1")  // centred on the page
                QCOMPARE(i.mm.center().x(), 10 + 195.9 / 2);
        }
    }

    // The filter lines: the material filter on for the initial date only; the service filter
    // switched on, then its fields changed and closed with "Fechar": the line shows the
    // criteria in force, which filtered the rows printed, not what the fields hold now. A filter
    // that is off prints no line.
    void filterLines() {
        Ledger s;
        s.material(s.obra12, "2024-03-01", "1", "10");
        // The only material on or after 05/03: 2 x 10 = R$ 20,00.
        s.material(s.obra12, "2024-03-09", "2", "10");
        s.servico(s.obra12, "2024-03-02", "1", "100", s.prest7);
        s.load("12");
        auto& fm = *s.l.fFiltroMateriais;
        open(fm);
        type(testing::filho<ui::TEditK>(fm, "edDataInicial"), "05032024");
        leave(testing::filho<ui::TEditK>(fm, "edDataInicial"));
        click(testing::filho<ui::TBitBtnK>(fm, "btnFiltrar"));
        auto d = lancamentos::relatorioDeLancamentos(*s.l.aberta, s.cabecalho(),
                                                     QDateTime::currentDateTime());
        auto t = textos(d, 0);
        QCOMPARE(t["lbFiltroMateriais"],
                 QStringLiteral("Dados do Filtro: Data maior que 05/03/2024;"));
        QCOMPARE(t["lbFiltroServicos"], QString());
        QCOMPARE(t["frxDBDataset1DATA"], QStringLiteral("09/03/2024"));  // the rows shown
        QCOMPARE(t["frxDBDataset1QUANT"], QStringLiteral("2,000"));
        QCOMPARE(t["frxDBDataset1TOTAL"], QStringLiteral("R$ 20,00"));
        QCOMPARE(t["lbTotalMateriais"], QStringLiteral("Valor total de materiais: R$ 20,00"));

        auto& fs = *s.l.fFiltroServicos;
        open(fs);
        type(testing::filho<ui::TEditK>(fs, "edCodigoPrestador"), "7");
        leave(testing::filho<ui::TEditK>(fs, "edCodigoPrestador"));
        // The provider filter is applied and the screen's rows are filtered by it.
        click(testing::filho<ui::TBitBtnK>(fs, "btnFiltrar"));
        open(fs);
        type(testing::filho<ui::TEditK>(fs, "edDataFinal"), "31122024");
        leave(testing::filho<ui::TEditK>(fs, "edDataFinal"));
        // The final date typed in the second showing is dropped by "Fechar", so the filter in
        // force is still the provider alone.
        click(testing::filho<ui::TBitBtnK>(fs, "btnFechar"));
        d = lancamentos::relatorioDeLancamentos(*s.l.aberta, s.cabecalho(),
                                                QDateTime::currentDateTime());
        t = textos(d, 0);
        QCOMPARE(t["lbFiltroServicos"],
                 QStringLiteral("Dados do Filtro: Cód.Prest.Serv.igual a:000007;"));
        QCOMPARE(t["frxDBDataset2NOME"], QStringLiteral("JOAO"));
    }

    // One work, one period, one set of figures: the screen (both lists filtered to March), the
    // entries report and the statement of March, read back from their PDFs with pdftotext and
    // from the report's spreadsheet with openpyxl. Each list's half-cent rounds up on its own,
    // so a total rounded from the exact sum would be a cent short of what the lines above it add
    // up to. Then the same report is built by a second set of screens that were never shown,
    // and with the first screen's labels and buttons scribbled over: it reads the open work,
    // never a widget's text, and prints the same figures.
    void oneSetOfFigures() {
        Ledger s;
        // 0,5 x 0,01 = 0,005, half a cent on its own line.
        s.material(s.obra12, "2024-03-05", "0.5", "0.01");  // R$ 0,005
        // 3 x 1.234.567,89 = 3.703.703,67; with the half cent the materials sum to 3.703.703,675,
        // shown as R$ 3.703.703,68.
        s.material(s.obra12, "2024-03-20", "3", "1234567.89");
        s.material(s.obra12, "2024-02-28", "1", "1000");   // outside the period
        // Another half cent, alone in the services list: R$ 0,01.
        s.servico(s.obra12, "2024-03-10", "0.5", "0.01");  // R$ 0,005
        s.servico(s.obra12, "2024-04-01", "2", "500");     // outside
        s.c.execute(
            "INSERT INTO pagamentos (idobra, data, valor, obs) VALUES (:o, '2024-03-15', "
            "500, 'R$ 500 EM ESPECIE NA OBRA')",
            {{"o", s.obra12}});
        s.load("12");
        // Both lists are filtered to March through the open work directly, without the filter
        // dialogs. The dates are strings in the screen's dd/MM/yyyy form.
        lancamentos::Filtro marco;
        marco.dataInicial = "01/03/2024";
        marco.dataFinal = "31/03/2024";
        s.l.aberta->filtra(Tipo::Materiais, marco);
        s.l.aberta->filtra(Tipo::Servicos, marco);
        const QString materiais = "R$ 3.703.703,68", servicos = "R$ 0,01",
                      total = "R$ 3.703.703,69";
        QCOMPARE(s.totals(), QStringList({"Valor total de materiais: " + materiais,
                                          "Valor total de serviços: " + servicos,
                                          "Valor total de materiais + serviços:" + total}));

        // One timestamp for every document, so the pages compared later can be identical.
        const QDateTime quando(QDate(2026, 12, 16), QTime(9, 30));
        const auto relatorio =
            lancamentos::relatorioDeLancamentos(*s.l.aberta, s.cabecalho(), quando);
        // The statement covers the same March, read from the open work and the payments data
        // module.
        const auto prestacao = contas::relatorioDePrestacao(
            contas::dadosDaPrestacao(*s.l.aberta, *s.k.dmPagamentos, s.cabec.linhas(),
                                     QDate(2024, 3, 1), QDate(2024, 3, 31)),
            quando);
        QTemporaryDir dir;
        // Runs a program and returns its standard output. Nothing is checked on failure here; the
        // following checks on the text fail instead.
        const auto lido = [&](const QString& programa, const QStringList& args) {
            QProcess p;
            p.start(programa, args);
            p.waitForFinished(30000);
            return QString::fromUtf8(p.readAllStandardOutput());
        };
        QVERIFY(relatorio::escrevePdf(relatorio, dir.filePath("r.pdf")));
        QVERIFY(relatorio::escrevePdf(prestacao, dir.filePath("p.pdf")));
        // -layout keeps each label and its value on one line of text, which linha() relies on.
        const QString r = lido("pdftotext", {"-layout", dir.filePath("r.pdf"), "-"});
        const QString p = lido("pdftotext", {"-layout", dir.filePath("p.pdf"), "-"});
        QVERIFY2(r.contains("Valor total de materiais: " + materiais), qPrintable(r));
        QVERIFY2(r.contains("Valor total de serviços: " + servicos), qPrintable(r));
        QVERIFY2(r.contains("Valor total de materiais + serviços:" + total), qPrintable(r));
        // Label, one or more blanks, value, end of line. escape() is needed because "R$", "." and
        // "+" in these strings are regular-expression operators.
        const auto linha = [](const QString& rotulo, const QString& valor) {
            return QRegularExpression(QRegularExpression::escape(rotulo) + " +" +
                                      QRegularExpression::escape(valor) + "\n");
        };
        QVERIFY2(p.contains(linha("Materiais", materiais)), qPrintable(p));
        QVERIFY2(p.contains(linha("Serviços", servicos)), qPrintable(p));
        QVERIFY2(p.contains(linha("Total dos custos", total)), qPrintable(p));
        QVERIFY2(p.contains(linha("Pagamentos recebidos", "R$ 500,00")), qPrintable(p));

        // The spreadsheets: amounts are numbers, the payment's note stays its words.
        QVERIFY(relatorio::escreveXlsx(relatorio, dir.filePath("r.xlsx")));
        QVERIFY(relatorio::escreveXlsx(prestacao, dir.filePath("p.xlsx")));
        // Prints each cell of both workbooks: numbers as "num" with five decimals, anything else
        // as its Python type name and repr. Number cells and text cells can thus be told apart.
        const QString celulas = lido(
            "/usr/bin/python3", {"-c",
                                 "import sys, openpyxl\n"
                                 "for f in sys.argv[1:]:\n"
                                 "    for row in openpyxl.load_workbook(f).active.iter_rows():\n"
                                 "        for c in row:\n"
                                 "            v = c.value\n"
                                 "            if isinstance(v, (int, float)):\n"
                                 "                print('num %.5f' % v)\n"
                                 "            elif v is not None:\n"
                                 "                print(type(v).__name__, repr(v))\n",
                                 dir.filePath("r.xlsx"), dir.filePath("p.xlsx")});
        // The three March figures, the payment, and the row total of the 3 x 1.234.567,89 line all
        // appear as number cells.
        for (const char* numero : {"num 3703703.68000", "num 0.01000", "num 3703703.69000",
                                   "num 500.00000", "num 3703703.67000"})  // 3 x 1.234.567,89
            QVERIFY2(celulas.contains(numero), qPrintable(numero + ("\n" + celulas)));
        // The payment's note starts with "R$ 500" yet stays a string cell, not converted to a
        // number.
        QVERIFY2(celulas.contains("str 'R$ 500 EM ESPECIE NA OBRA'"), qPrintable(celulas));
        // The report's total, and the statement's costs and amount due (the work has no fee).
        QCOMPARE(celulas.count("num 3703703.69000"), 3);

        // Built again from a second set of screens never shown, and with the first screen's
        // labels and filter buttons saying something else: the same page.
        testing::filho<ui::TLabelK>(s.tela, "lbTotal")
            ->setText("Valor total de materiais + serviços:R$ 1,00");
        testing::filho<ui::TLabelK>(s.tela, "lbTotalMateriais")->setText("R$ 2,00");
        testing::filho<ui::TBitBtnK>(s.tela, "btnFiltrarMaterial")->setText("Filtrar");
        // A second set of registers, ledger and accounts over the same database, sharing the first
        // system's header module. None of their screens is ever shown.
        registros::Cadastros r2{s.c};
        lancamentos::Lancamentos l2{s.c, r2, s.cabec};
        contas::Contas k2{s.c, l2, s.cabec};
        // The same work is opened and filtered as on the first screen, without any widget
        // involved.
        l2.aberta->abre(s.obra12);
        l2.aberta->filtra(Tipo::Materiais, marco);
        l2.aberta->filtra(Tipo::Servicos, marco);
        QVERIFY(!l2.fLancamentosObras->isVisible());
        const auto deNovo = lancamentos::relatorioDeLancamentos(
            *l2.aberta, lancamentos::cabecalhoDaObra(*l2.aberta, s.cabec.linhas()), quando);
        QCOMPARE(deNovo.numeroDePaginas(), relatorio.numeroDePaginas());
        QCOMPARE(deNovo.itens(0), relatorio.itens(0));
        // Rebuilt from the first system after the scribbling, and still equal to the page made
        // before it.
        QCOMPARE(lancamentos::relatorioDeLancamentos(*s.l.aberta, s.cabecalho(), quando).itens(0),
                 relatorio.itens(0));
        // The payment of R$ 500,00 as {50000, -2}, read by the second system's open work.
        QCOMPARE(l2.aberta->recebido(), (db::Numeric{50000, -2}));
    }

    // "Imprimir" end to end: refused without a work; with one, the preview shows the pages and
    // exports a PDF whose text reads back.
    void printFromTheScreen() {
        Ledger s;
        click(testing::filho<ui::TBitBtnK>(s.tela, "btnImprimir"));
        QCOMPARE(messages().texts(),
                 QStringList({"Para imprimir os lançamento é necessário selecionar a obra, "
                              "preencha o campo do código da obra e tente novamente."}));
        // 70 lines of 1 x 1,5 = R$ 105,00, enough to need a second page.
        for (int i = 0; i < 70; ++i)
            s.material(s.obra12, "2024-03-01", "1", "1.5");
        // Accented upper case in every description must come through to the PDF text.
        s.c.execute("UPDATE materiais SET descricao = 'TIJOLO CERÂMICO ÇÃO'");
        s.load("12");
        QTemporaryDir dir;
        testing::ScriptedFiles files;
        // One path per file dialog, consumed in order: the five exports, then the save and the
        // reopen of the same .tvr.
        files.answers = {dir.filePath("obra.pdf"),  dir.filePath("obra.html"),
                         dir.filePath("obra.xlsx"), dir.filePath("obra.jpg"),
                         dir.filePath("obra.txt"),  dir.filePath("obra.tvr"),
                         dir.filePath("obra.tvr")};
        modalHost().scripts.push_back([&](QDialog& d) {
            auto& p = static_cast<relatorio::TfPreview&>(d);
            // The preview starts at 100% zoom and shows the page count as "de 2".
            QCOMPARE(testing::filho<QLabel>(p, "lbPaginas")->text(), QStringLiteral("de 2"));
            QCOMPARE(p.zoom(), 1.0);
            click(testing::filho<ui::TBitBtnK>(p, "btnUltima"));
            // Pages are numbered from 0 here, so the last of two is 1, and "next" is disabled on
            // it.
            QCOMPARE(p.paginaAtual(), 1);
            QVERIFY(!testing::filho<ui::TBitBtnK>(p, "btnProxima")->isEnabled());
            using F = relatorio::TfPreview::Formato;
            // Each export uses the next path. The JPEG export writes one picture per page, hence
            // obra.jpg and obra_2.jpg.
            for (F f : {F::Pdf, F::Html, F::Planilha, F::Jpeg, F::Texto})
                p.exporta(f);
            // Find: from the page shown, then the next page with the text.
            click(testing::filho<ui::TBitBtnK>(p, "btnPrimeira"));
            // The search is case-insensitive, since "tijolo" finds the upper-case description. It
            // finds on the page shown first, and the second search moves on to the next page.
            QVERIFY(p.localiza("tijolo"));
            QCOMPARE(p.paginaAtual(), 0);
            QVERIFY(p.localiza("tijolo"));
            QCOMPARE(p.paginaAtual(), 1);
            QVERIFY(!p.localiza("inexistente"));
            // Saved and opened again: the same pages.
            const auto antes = p.documento()->itens(1);
            click(testing::filho<ui::TBitBtnK>(p, "btnSalvar"));
            click(testing::filho<ui::TBitBtnK>(p, "btnAbrir"));
            QCOMPARE(p.documento()->numeroDePaginas(), 2);
            QCOMPARE(p.documento()->itens(1), antes);
            click(testing::filho<ui::TBitBtnK>(p, "btnFechar"));
        });
        click(testing::filho<ui::TBitBtnK>(s.tela, "btnImprimir"));
        QCOMPARE(modalHost().opened.last(), QStringLiteral("TfPreview"));
        // The files created are exactly the seven exported or saved, sorted by name.
        QCOMPARE(testing::filesIn(dir.path()),
                 QStringList({"obra.html", "obra.jpg", "obra.pdf", "obra.tvr", "obra.txt",
                              "obra.xlsx", "obra_2.jpg"}));
        QProcess pdftotext;
        pdftotext.start("pdftotext", {"-layout", dir.filePath("obra.pdf"), "-"});
        QVERIFY(pdftotext.waitForFinished(30000));
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
        QVERIFY2(text.contains("TIJOLO CERÂMICO ÇÃO"), qPrintable(text));
        QVERIFY2(text.contains("Página: 2 de 2"), qPrintable(text));
        // The heading printed on each of the two pages.
        QCOMPARE(text.count("Lançamentos de Materiais"), 2);  // the heading repeated
        QVERIFY2(text.contains("Valor total de materiais: R$ 105,00"), qPrintable(text));
    }
};

// The client's payments, the statement of a work and its cost chart.
class TestContasDaObra : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Runs before each accounts test, as in the other classes.
    void init() { testing::resetScreens(); }

    // Through the screen: the received total under the three totals (including what another
    // station recorded), a payment recorded, corrected and deleted in exact money; one deleted
    // meanwhile by another station gives the not-found message and nothing is stored.
    void payments() {
        Ledger s;
        // No work is loaded yet, so the payments button refuses.
        click(testing::filho<ui::TBitBtnK>(s.tela, "btnPagamentos"));
        QCOMPARE(messages().texts(),
                 QStringList({"Antes de registrar os pagamentos do cliente é necessário "
                              "selecionar a obra, preencha o campo do código da obra e tente "
                              "novamente."}));
        // Recorded before the load, standing for another station, so the received total must
        // include it.
        s.c.execute("INSERT INTO pagamentos (idobra, data, valor) VALUES (:o, '2024-03-05', 100)",
                    {{"o", s.obra12}});
        s.load("12");
        QCOMPARE(testing::filho<ui::TLabelK>(s.tela, "lbTotalRecebido")->text(),
                 QStringLiteral("Valor recebido do cliente: R$ 100,00"));
        auto& lista = *s.k.fPagamentosObra;
        auto& d = *s.k.fPagamentoObra;
        const QString notFound = QStringLiteral(
            "O pagamento não foi encontrado, tente novamente, caso o problema persista entre em "
            "contato com o suporte técnico.");
        // Four scripts in opening order: the payments list, then from inside it the new payment,
        // the first alteration, and the second alteration.
        modalHost().scripts = {
            [&](QDialog&) {
                QCOMPARE(testing::filho<ui::TLabelK>(lista, "lbObra")->text(),
                         QStringLiteral("Obra: 000012 / CASA DA PRAIA"));
                // A new payment of 1.234.567,89 joins the 100,00 already there: R$ 1.234.667,89.
                click(testing::filho<ui::TBitBtnK>(lista, "btnNovoPagamento"));
                QCOMPARE(
                    testing::filho<ui::TDBGrid>(lista, "DBGridPagamentos")->model()->rowCount(), 2);
                QCOMPARE(testing::filho<ui::TLabelK>(lista, "lbTotalRecebido")->text(),
                         QStringLiteral("Valor recebido do cliente: R$ 1.234.667,89"));
                // The grid's first row, ordered by date, is the 05/03 payment of R$ 100,00; the
                // script for this opening changes it to R$ 0,01.
                click(testing::filho<ui::TBitBtnK>(
                    lista, "btnAlterarPagamento"));  // the first by date: 05/03
                // The same row again; its script deletes it first, so the save reports not found
                // and the list reloads with the 20/03 payment only.
                click(testing::filho<ui::TBitBtnK>(
                    lista, "btnAlterarPagamento"));  // again; another station deletes it
                QCOMPARE(
                    testing::filho<ui::TDBGrid>(lista, "DBGridPagamentos")->model()->rowCount(), 1);
                // One "Sim" for the deletion of the remaining payment.
                messages().answers = {true};
                click(testing::filho<ui::TBitBtnK>(lista, "btnExcluirPagamento"));
                QCOMPARE(
                    testing::filho<ui::TDBGrid>(lista, "DBGridPagamentos")->model()->rowCount(), 0);
                // With the list empty the second deletion has no row to delete and shows the
                // selection message.
                click(testing::filho<ui::TBitBtnK>(lista, "btnExcluirPagamento"));
                click(testing::filho<ui::TBitBtnK>(lista, "btnFechar"));
            },
            [&](QDialog&) {  // new
                QCOMPARE(d.windowTitle(), QStringLiteral("Pagamento do Cliente"));
                QCOMPARE(testing::filho<ui::TEditK>(d, "edData")->text(),
                         ptbr::formatDate(QDate::currentDate()));
                QCOMPARE(d.focusWidget(), testing::filho<ui::TEditK>(d, "edData"));
                type(testing::filho<ui::TEditK>(d, "edData"), "20032024");
                type(testing::filho<ui::TEditK>(d, "edValor"), "1234567,89");
                leave(testing::filho<ui::TEditK>(d, "edValor"));
                type(testing::filho<ui::TEditK>(d, "edObs"), "entrada");
                click(testing::filho<ui::TBitBtnK>(d, "btnGravar"));
                // After a new payment the value returns to R$ 0,00 and the dialog stays open for
                // the next one.
                QCOMPARE(testing::filho<ui::TEditK>(d, "edValor")->text(),
                         QStringLiteral("R$ 0,00"));  // ready for the next
                QVERIFY(d.isVisible());
                click(testing::filho<ui::TBitBtnK>(d, "btnFechar"));
            },
            [&](QDialog&) {  // alter
                QCOMPARE(d.windowTitle(), QStringLiteral("Alteração de Pagamento"));
                QCOMPARE(testing::filho<ui::TEditK>(d, "edData")->text(),
                         QStringLiteral("05/03/2024"));
                QCOMPARE(testing::filho<ui::TEditK>(d, "edValor")->text(),
                         QStringLiteral("R$ 100,00"));
                type(testing::filho<ui::TEditK>(d, "edValor"), "0,01");
                leave(testing::filho<ui::TEditK>(d, "edValor"));
                click(testing::filho<ui::TBitBtnK>(d, "btnGravar"));
                QCOMPARE(messages().last().text, QStringLiteral("Pagamento alterado com sucesso."));
                QVERIFY(!d.isVisible());
            },
            [&](QDialog&) {  // read, then deleted by another station before the save
                QCOMPARE(testing::filho<ui::TEditK>(d, "edValor")->text(),
                         QStringLiteral("R$ 0,01"));
                s.c.execute("DELETE FROM pagamentos WHERE data = '2024-03-05'");
                type(testing::filho<ui::TEditK>(d, "edValor"), "7");
                leave(testing::filho<ui::TEditK>(d, "edValor"));
                click(testing::filho<ui::TBitBtnK>(d, "btnGravar"));
                QVERIFY(!d.isVisible());
            },
        };
        click(testing::filho<ui::TBitBtnK>(s.tela, "btnPagamentos"));
        // mid(1) skips the no-work message from the first click.
        QCOMPARE(
            messages().texts().mid(1),
            QStringList({"Pagamento registrado com sucesso.", "Pagamento alterado com sucesso.",
                         notFound, "Deseja realmente excluir o pagamento ?",
                         "Pagamento excluído com sucesso.",
                         "É necessário selecionar o pagamento que deseja excluir."}));
        QCOMPARE(s.column("SELECT COUNT(*) FROM pagamentos"), QStringList({"0"}));
        // The screen's label is reread after the list closes, so it follows the deletions made
        // inside it.
        QCOMPARE(testing::filho<ui::TLabelK>(s.tela, "lbTotalRecebido")->text(),
                 QStringLiteral("Valor recebido do cliente: R$ 0,00"));
    }

    // A payment is stored exactly as typed; one that is not a payment is refused with its
    // message, and nothing is stored.
    void paymentRefusals_data() {
        // Each value is put in with setText, bypassing what the keyboard would allow.
        QTest::addColumn<QString>("data");  // pasted as it stands
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("obs");
        QTest::addColumn<QString>("message");
        // One message covers every value out of range, from zero up to the money column's largest
        // value.
        const QString valor = QStringLiteral(
            "O valor do pagamento deve ser maior que R$ 0,00 e no máximo R$ 9.999.999.999.999,99, "
            "altere o campo valor e tente novamente.");
        QTest::newRow("zero") << "01/03/2024"
                              << "R$ 0,00"
                              << "" << valor;
        QTest::newRow("letters") << "01/03/2024"
                                 << "abc"
                                 << "" << valor;
        QTest::newRow("negative") << "01/03/2024"
                                  << "-R$ 5,00"
                                  << "" << valor;
        // One cent past 9.999.999.999.999,99, the largest the column holds.
        QTest::newRow("more than the column holds") << "01/03/2024"
                                                    << "R$ 10.000.000.000.000,00"
                                                    << "" << valor;
        // Twenty digits, more than a signed 64-bit integer holds, so the value cannot be held even
        // as a count of units.
        QTest::newRow("more than a 64-bit integer") << "01/03/2024"
                                                    << "99999999999999999999"
                                                    << "" << valor;
        // The date field's own message, shown by the save for a pasted date that does not exist.
        QTest::newRow("impossible date")
            << "31/02/2024"
            << "R$ 10,00"
            << ""
            << "Data inválida, digite uma data válida no formato: dd/mm/aaaa";
        // A note the database's character set cannot store; the insert fails and its driver error
        // follows "Mensagem de erro:".
        QTest::newRow("not Windows-1252")
            << "01/03/2024"
            << "R$ 10,00"
            << "\u6f22"
            << "Não consegui registrar o pagamento, tente novamente, caso o problema persista "
               "entre em contato com o suporte técnico.\rMensagem de erro:  ";
        // The largest value the column holds is accepted and stored exactly, which is the only row
        // that stores.
        QTest::newRow("stored") << "01/03/2024"
                                << "R$ 9.999.999.999.999,99"
                                << "Sinal"
                                << "Pagamento registrado com sucesso.";
    }
    void paymentRefusals() {
        QFETCH(QString, data);
        QFETCH(QString, valor);
        QFETCH(QString, obs);
        QFETCH(QString, message);
        Ledger s;
        s.load("12");
        auto& d = *s.k.fPagamentoObra;
        d.operacao = registros::Operacao::Novo;
        open(d);
        testing::filho<ui::TEditK>(d, "edData")->setText(data);
        testing::filho<ui::TEditK>(d, "edValor")->setText(valor);
        testing::filho<ui::TEditK>(d, "edObs")->setText(obs);
        click(testing::filho<ui::TBitBtnK>(d, "btnGravar"));
        QVERIFY2(messages().last().text.startsWith(message),
                 qPrintable(messages().texts().join(u'\n')));
        QVERIFY(d.isVisible());
        // Only the "stored" row expects a row in the table; every refusal expects none.
        QCOMPARE(s.column("SELECT data || ' ' || valor || ' ' || obs FROM pagamentos"),
                 message.startsWith(u"Pagamento registrado")
                     ? QStringList({"2024-03-01 9999999999999.99 Sinal"})
                     : QStringList());
        click(testing::filho<ui::TBitBtnK>(d, "btnFechar"));
    }

    // Amounts typed as people write them are read whole; what a payment or an entry cannot
    // hold is refused with its word, never stored as another value.
    void typedAmounts_data() {
        // Chooses between the payment dialog and the material entry dialog; quant is used only by
        // the latter.
        QTest::addColumn<QString>("screen");  // "pagamento" or "material"
        QTest::addColumn<QString>("valor");   // typed
        QTest::addColumn<QString>("quant");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("message");  // the start of the last word said
        // Dots group thousands and the comma marks decimals, so the whole 1234567.89 is read, not
        // 1.234.
        QTest::newRow("payment, grouped") << "pagamento"
                                          << "1.234.567,89"
                                          << ""
                                          << "1234567.89"
                                          << "Pagamento registrado";
        QTest::newRow("payment, the column's largest") << "pagamento"
                                                       << "9.999.999.999.999,99"
                                                       << ""
                                                       << "9999999999999.99"
                                                       << "Pagamento registrado";
        // A minus sign gives a negative amount, which the range check refuses.
        QTest::newRow("payment, negative") << "pagamento"
                                           << "-150,00"
                                           << ""
                                           << ""
                                           << "O valor do pagamento deve ser maior que R$ 0,00";
        // 2 x 1.234.567,89 = 2.469.135,78 fits. Quantity and unit value are stored as typed.
        QTest::newRow("unit value, grouped") << "material"
                                             << "1.234.567,89"
                                             << "2"
                                             << "2.000 1234567.89"
                                             << "Material lançado";
        // 2 x 9.999.999.999.999,99 = 19.999.999.999.999,98, past the largest amount a money column
        // holds. The entry is refused although the unit value itself fits.
        QTest::newRow("entry total beyond a money column")
            << "material"
            << "9.999.999.999.999,99"
            << "2"
            << ""
            << "O valor total do lançamento (quantidade x valor unitário) passa de";
        // Thirteen integer digits are more than the quantity column holds. The refusal uses the
        // quantity message.
        QTest::newRow("quantity beyond its column") << "material"
                                                    << "1"
                                                    << "9999999999999"
                                                    << ""
                                                    << "A quantidade deve ser maior que 0";
    }
    void typedAmounts() {
        QFETCH(QString, screen);
        QFETCH(QString, valor);
        QFETCH(QString, quant);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        Ledger s;
        // The payment rows return from this branch; the rest of the function serves only the
        // material rows.
        if (screen == u"pagamento") {
            s.load("12");
            auto& d = *s.k.fPagamentoObra;
            d.operacao = registros::Operacao::Novo;
            open(d);
            testing::filho<ui::TEditK>(d, "edData")->setText("01/03/2024");
            type(testing::filho<ui::TEditK>(d, "edValor"), valor);
            leave(testing::filho<ui::TEditK>(d, "edValor"));
            click(testing::filho<ui::TBitBtnK>(d, "btnGravar"));
            QVERIFY2(messages().last().text.startsWith(message),
                     qPrintable(messages().texts().join(u'\n')));
            QCOMPARE(s.column("SELECT valor FROM pagamentos"),
                     stored.isEmpty() ? QStringList() : QStringList({stored}));
            click(testing::filho<ui::TBitBtnK>(d, "btnFechar"));
            return;
        }
        s.load("12");
        auto& d = *s.l.fMateriaisObras;
        s.show(d, registros::Operacao::Novo);
        // The material dialog is the one shown, so its code field is the one filled.
        type(testing::filho<ui::TEditK>(d, "edCodMaterial|edCodServico"), "123");
        leave(testing::filho<ui::TEditK>(d, "edCodMaterial|edCodServico"));
        type(testing::filho<ui::TEditK>(d, "edVUnitario"), valor);
        leave(testing::filho<ui::TEditK>(d, "edVUnitario"));
        type(testing::filho<ui::TEditK>(d, "edQuantidade"), quant);
        leave(testing::filho<ui::TEditK>(d, "edQuantidade"));
        click(testing::filho<ui::TBitBtnK>(d, "btnGravar"));
        QVERIFY2(messages().last().text.startsWith(message),
                 qPrintable(messages().texts().join(u'\n')));
        QCOMPARE(s.column("SELECT quant || ' ' || valor FROM materiaisobras"),
                 stored.isEmpty() ? QStringList() : QStringList({stored}));
        d.btnFecharClick();
    }

    // A work whose entries add up past R$ 92 trillion (what 64 bits hold at five decimals):
    // the screen, the statement and the months sum it exactly, with no error box.
    void totalsBeyondSixtyFourBits() {
        Ledger s;
        // 10 x 9.999.999.999.999,99 = 99.999.999.999.999,90 in January.
        for (int i = 0; i < 10; ++i)
            s.material(s.obra12, "2024-01-10", "1", "9999999999999.99");
        // Adds 0,333 in February, so materials reach 100.000.000.000.000,233. At five decimals
        // that is about 1,0 x 10^19 units, above the signed 64-bit limit of about 9,22 x 10^18.
        s.material(s.obra12, "2024-02-10", "0.333", "1.00");
        s.servico(s.obra12, "2024-02-10", "1", "9999999999999.99");
        s.load("12");
        // 100.000.000.000.000,233 + 9.999.999.999.999,99 = 110.000.000.000.000,223, shown as ,22,
        // while materials alone show ,23.
        QCOMPARE(s.totals(),
                 QStringList({"Valor total de materiais: R$ 100.000.000.000.000,23",
                              "Valor total de serviços: R$ 9.999.999.999.999,99",
                              "Valor total de materiais + serviços:R$ 110.000.000.000.000,22"}));
        // Summing past 64 bits raised no error box on the screen.
        QVERIFY(messages().shown.isEmpty());
        const auto p = contas::prestacaoDaObra(s.c, s.obra12, {}, {});
        QCOMPARE(ptbr::formatCurrency(p.materiais), QStringLiteral("R$ 100.000.000.000.000,23"));
        QCOMPARE(ptbr::formatCurrency(p.custos), QStringLiteral("R$ 110.000.000.000.000,22"));
        // Two months with entries, January and February, each summed exactly.
        const auto meses = contas::custosPorMes(s.c, s.obra12, {}, {});
        QCOMPARE(meses.size(), size_t(2));
        QCOMPARE(ptbr::formatCurrency(meses.at(0).materiais),
                 QStringLiteral("R$ 99.999.999.999.999,90"));
        // February's single line is kept at five decimals: 0,33300, not rounded to cents.
        QCOMPARE(ptbr::formatNumber(meses.at(1).materiais, 5), QStringLiteral("0,33300"));
    }

    // Month by month, exact: the gap months at zero, the period's bounds; the chart stacks the
    // cumulative services on the materials, draws the budget when there is one, a bar a month.
    void monthlyCosts() {
        Ledger s;
        // Two January lines, on the 31st and the 2nd: 0,333 + 0,333 = 0,666.
        s.material(s.obra12, "2024-01-31", "0.333", "1.00");
        s.material(s.obra12, "2024-01-02", "0.333", "1.00");
        // 2 x 100,01 = 200,02 in March, leaving February empty.
        s.servico(s.obra12, "2024-03-01", "2", "100.01");
        s.material(s.obra13, "2024-02-10", "1", "77");  // another work
        // Empty dates cover the whole work: January to March, with February present at zero.
        const auto meses = contas::custosPorMes(s.c, s.obra12, {}, {});
        QStringList t;
        for (const auto& m : meses)
            t << m.mes.toString("MM/yyyy") + " " + ptbr::formatNumber(m.materiais, 5) + " " +
                     ptbr::formatNumber(m.servicos, 5);
        QCOMPARE(t, QStringList({"01/2024 0,66600 0,00000", "02/2024 0,00000 0,00000",
                                 "03/2024 0,00000 200,02000"}));
        // A period holding no entry gives no months at all, not a zero month.
        QCOMPARE(contas::custosPorMes(s.c, s.obra12, QDate(2024, 2, 1), QDate(2024, 2, 29)).size(),
                 size_t(0));
        // Starting on 31/01 still includes January, since that day has an entry; the list runs to
        // March.
        QCOMPARE(contas::custosPorMes(s.c, s.obra12, QDate(2024, 1, 31), {}).size(), size_t(3));

        // A budget of {50000, -2} = R$ 500,00, which adds a series named with its value.
        contas::DadosDoGrafico g{"Custos", meses, db::Numeric{50000, -2}};
        std::unique_ptr<QChart> chart(contas::graficoDeCustos(g));
        QStringList nomes;
        for (auto* serie : chart->series())
            nomes << serie->name();
        // The order of the series: cumulative materials area, cumulative services area, the
        // monthly bars (unnamed), then the budget line.
        QCOMPARE(nomes, QStringList({"Materiais (acumulado)", "Serviços (acumulado)", "",
                                     "Orçamento: R$ 500,00"}));
        const auto* servicos = static_cast<QAreaSeries*>(chart->series().at(1));
        // The services area is stacked on the materials: 0,666 + 200,02 = 200,686 by March.
        QCOMPARE(servicos->upperSeries()->points().last().y(), 200.686);  // all spent by March
        // Without a budget the budget line is left out, leaving three series.
        g.orcamento.reset();
        chart.reset(contas::graficoDeCustos(g));
        QCOMPARE(chart->series().size(), 3);
        // 400 x 300 at a device pixel ratio of 2 gives an 800 x 600 image.
        const QImage png = contas::imagemDoGrafico(g, {400, 300}, 2);
        QCOMPARE(png.size(), QSize(800, 600));
        QVERIFY(!contas::imagemDoGrafico({"Sem lançamentos", {}, {}}).isNull());
        // Two and a half years on the screen: every other month named (January, March...), the
        // first one far enough from the edge to print whole.
        contas::DadosDoGrafico longo{"Longo", {}, {}};
        // 30 months, January 2024 to June 2026, with no spending.
        for (int i = 0; i < 30; ++i)
            longo.meses.push_back({QDate(2024, 1, 1).addMonths(i)});
        chart.reset(contas::graficoDeCustos(longo));
        auto* eixo = static_cast<QCategoryAxis*>(chart->axes(Qt::Horizontal).first());
        // Every other month from March: indices 2, 4, ... 28 give 14 labels. January 2024 is
        // skipped as too close to the edge.
        QCOMPARE(eixo->categoriesLabels().size(), 14);
        QCOMPARE(eixo->categoriesLabels().at(0), QStringLiteral("mar./24"));
        int pintados = 0;  // the areas and the bar are drawn: far from a blank picture
        // The 800 x 600 picture is sampled every 10 pixels, 4800 samples, and more than 400 must
        // be non-white.
        for (int y = 0; y < png.height(); y += 10)
            for (int x = 0; x < png.width(); x += 10)
                pintados += png.pixel(x, y) != qRgb(255, 255, 255);
        QVERIFY2(pintados > 400, qPrintable(QString::number(pintados)));
    }

    // An entry dated 01/01/0001 among a work's real ones: the chart shows the last ten years
    // (not twenty-four thousand bars), the stray spending starts the cumulative curves, and the
    // note under the months says how much and from when. Exactly ten years need no note.
    void chartOfAWorkWithAStrayDate() {
        Ledger s;
        // A stray first-century date among entries of 2023 and 2024.
        s.material(s.obra12, "0001-01-01", "1", "1.00");
        s.material(s.obra12, "2024-01-02", "1", "0.50");
        s.servico(s.obra12, "2023-12-20", "1", "2.00");
        s.load("12");
        const contas::DadosDoGrafico g =
            contas::dadosDoGrafico(*s.l.aberta, *s.k.dmPagamentos, {}, {});
        // Every month from January 0001 to January 2024: 2023 x 12 + 1 = 24277.
        QCOMPARE(g.meses.size(), size_t(24277));
        std::unique_ptr<QChart> chart(contas::graficoDeCustos(g));
        const auto* barras = static_cast<QBarSeries*>(chart->series().at(2));
        // Only kMesesNoGrafico bars are drawn, the window from fev./14 to jan./24.
        QCOMPARE(barras->barSets().first()->count(), contas::kMesesNoGrafico);
        auto* eixo = static_cast<QCategoryAxis*>(chart->axes(Qt::Horizontal).first());
        // From fev./14: its first January is named first.
        QCOMPARE(eixo->categoriesLabels().first(), QStringLiteral("jan./15"));
        // The note gives the spending left of the window. Only the R$ 1,00 of 0001 falls there;
        // the December 2023 service is inside.
        QCOMPARE(eixo->titleText(),
                 QStringLiteral("Fora do gráfico: R$ 1,00 gastos de jan./0001 a jan./2014, já "
                                "somados no início dos acumulados."));
        const auto* materiais = static_cast<QAreaSeries*>(chart->series().at(0));
        const auto* servicos = static_cast<QAreaSeries*>(chart->series().at(1));
        QCOMPARE(materiais->upperSeries()->points().first().y(), 1.0);
        // The cumulative curves end with everything spent: 1,00 + 0,50 + 2,00 = 3,50.
        QCOMPARE(servicos->upperSeries()->points().last().y(), 3.5);  // the whole work

        // Exactly kMesesNoGrafico months from January 2014, each R$ 1,00; everything fits, so the
        // axis has no note.
        contas::DadosDoGrafico dez{"Dez anos", {}, {}};
        for (int i = 0; i < contas::kMesesNoGrafico; ++i)
            dez.meses.push_back({QDate(2014, 1, 1).addMonths(i), db::Numeric{100, -2}});
        chart.reset(contas::graficoDeCustos(dez));
        QCOMPARE(chart->axes(Qt::Horizontal).first()->titleText(), QString());
        // One month before the window; a single month is written "em dez./2013" instead of a
        // range.
        dez.meses.insert(dez.meses.begin(), {QDate(2013, 12, 1), db::Numeric{250, -2}});
        chart.reset(contas::graficoDeCustos(dez));
        QCOMPARE(chart->axes(Qt::Horizontal).first()->titleText(),
                 QStringLiteral("Fora do gráfico: R$ 2,50 gastos em dez./2013, já somados no "
                                "início dos acumulados."));
    }

    // The months named under the chart print whole, none cut to "mar./..." nor hidden nor over
    // its neighbour, in the statement's picture and on the screen (also made smaller), from one
    // month to the most the chart shows. TARVENIL_GRAFICOS=FOLDER keeps the pictures there.
    void monthLabelsWhole_data() {
        QTest::addColumn<int>("meses");
        // From one month up to 120, ten years of months.
        for (int n : {1, 12, 24, 60, 120})
            QTest::addRow("%d months", n) << n;
    }
    void monthLabelsWhole() {
        QFETCH(int, meses);
        contas::DadosDoGrafico g{
            "Obra de " + QString::number(meses) + " meses", {}, db::Numeric{meses * 150000LL, -2}};
        for (int i = 0; i < meses; ++i)
            g.meses.push_back({QDate(2023, 3, 1).addMonths(i), db::Numeric{100000 + i * 3700, -2},
                               db::Numeric{20000 + (i % 7) * 11000, -2}});
        // Matches only texts starting with a pt-BR month abbreviation and a dot, leaving value
        // labels and titles out.
        const QRegularExpression mes(
            QStringLiteral("^(jan|fev|mar|abr|mai|jun|jul|ago|set|out|nov|dez)\\."));
        // The month labels drawn, left to right, against the axis' categories.
        const auto confere = [&](QChart* chart, const char* onde) {
            auto* eixo = static_cast<QCategoryAxis*>(chart->axes(Qt::Horizontal).first());
            const QStringList nomes = eixo->categoriesLabels();
            QVERIFY2(!nomes.isEmpty(), onde);
            std::vector<std::pair<QRectF, QString>> desenhados;
            for (QGraphicsItem* item : chart->scene()->items())
                if (auto* texto = dynamic_cast<QGraphicsTextItem*>(item))
                    if (texto->isVisible() && mes.match(texto->toPlainText()).hasMatch())
                        desenhados.emplace_back(texto->sceneBoundingRect(), texto->toPlainText());
            std::sort(desenhados.begin(), desenhados.end(),
                      [](const auto& a, const auto& b) { return a.first.left() < b.first.left(); });
            QStringList lidos;
            for (size_t i = 0; i < desenhados.size(); ++i) {
                lidos << desenhados[i].second;
                QVERIFY2(chart->mapRectToScene(chart->rect()).contains(desenhados[i].first), onde);
                if (i > 0)
                    QVERIFY2(desenhados[i - 1].first.right() <= desenhados[i].first.left(), onde);
            }
            QCOMPARE(lidos, nomes);
            // As many named as fit: a year has every month or every other one.
            if (meses == 12)
                QVERIFY2(nomes.size() >= 6, onde);
        };

        QGraphicsScene cena;  // as the statement draws it
        confere(contas::graficoDisposto(g, cena, {760, 430}), "statement");
        // A failed QVERIFY inside the lambda returns only from the lambda, so the test checks for
        // failure here before going on.
        if (QTest::currentTestFailed())
            return;
        // When set, the pictures are saved for inspection; otherwise nothing is written.
        const QString pasta = qEnvironmentVariable("TARVENIL_GRAFICOS");
        if (!pasta.isEmpty())
            QVERIFY(contas::imagemDoGrafico(g, {760, 430}, 2.5)
                        .save(pasta + "/prestacao-" + QString::number(meses) + ".png"));

        contas::TfGraficoDeCustos tela;
        tela.dados = g;
        open(tela);
        confere(testing::filho<QChartView>(tela, "grafico")->chart(), "screen");
        if (!pasta.isEmpty())
            QVERIFY(tela.grab().save(pasta + "/tela-" + QString::number(meses) + ".png"));
        // processEvents lets the chart view lay out again at the new size before its labels are
        // read.
        tela.resize(640, 420);  // made smaller: named again for the width left
        QApplication::processEvents();
        confere(testing::filho<QChartView>(tela, "grafico")->chart(), "smaller screen");
        tela.close();

        // The stages' physical-financial curve names its months the same way.
        contas::OrcamentoPorEtapas o;
        // The curve gets each month with its materials as the spending so far, so the curve has
        // the same months as the chart.
        for (const contas::CustoDoMes& m : g.meses) {
            contas::MesDaCurva c;
            c.mes = m.mes;
            c.gastoAcumulado = m.materiais;
            o.curva.push_back(c);
        }
        QGraphicsScene cenaDaCurva;
        confere(contas::dispoe(contas::graficoDaCurva(o), cenaDaCurva, {760, 420}), "curve");
    }

    // The value axis as drawn, bottom to top: round steps, each written in pt-BR with the
    // decimals its step needs.
    void valueAxisLabels_data() {
        // One month holding the whole amount; the axis range follows it.
        QTest::addColumn<db::Numeric>("gasto");  // all in one month
        QTest::addColumn<QStringList>("rotulos");
        QTest::newRow("no spending")
            << db::Numeric{0, -2} << QStringList({"0,0", "0,2", "0,4", "0,6", "0,8", "1,0"});
        QTest::newRow("under a real")
            << db::Numeric{93, -2} << QStringList({"0,0", "0,5", "1,0", "1,5"});
        QTest::newRow("cents") << db::Numeric{333, -3}
                               << QStringList({"0,0", "0,1", "0,2", "0,3", "0,4"});
        QTest::newRow("a fraction of a cent")
            << db::Numeric{333, -5} << QStringList({"0,000", "0,001", "0,002", "0,003", "0,004"});
        QTest::newRow("thousands")
            << db::Numeric{123450, -2} << QStringList({"0", "500", "1.000", "1.500"});
    }
    void valueAxisLabels() {
        QFETCH(db::Numeric, gasto);
        QFETCH(QStringList, rotulos);
        contas::DadosDoGrafico g{"Pequena", {{QDate(2024, 1, 1), gasto}}, {}};
        QGraphicsScene cena;
        QChart* chart = contas::graficoDeCustos(g);
        // The scene takes the chart, and deletes it with itself. A geometry and a round of events
        // are needed before the axis labels exist.
        cena.addItem(chart);
        chart->setGeometry(QRectF(0, 0, 960, 520));
        QApplication::processEvents();
        // Digits, dots and commas only, which leaves out month labels and titles.
        const QRegularExpression numero(QStringLiteral("^[0-9.,]+$"));
        std::vector<std::pair<double, QString>> desenhados;
        for (QGraphicsItem* item : cena.items())
            if (auto* texto = dynamic_cast<QGraphicsTextItem*>(item))
                if (numero.match(texto->toPlainText()).hasMatch())
                    desenhados.emplace_back(-item->sceneBoundingRect().center().y(),
                                            texto->toPlainText());
        std::sort(desenhados.begin(), desenhados.end());
        QStringList lidos;
        for (const auto& d : desenhados)
            lidos << d.second;
        QCOMPARE(lidos, rotulos);
    }

    // "Prestação de Contas" for a period: the page header of the entries report under its own
    // title, the figures in exact decimals, the payments of the period, the chart; a credit and
    // an empty period say so. The PDF carries the text and the chart; the spreadsheet the
    // amounts as numbers.
    void statement() {
        Ledger s;
        // Before the period: excluded from March but part of the whole work.
        s.material(s.obra12, "2024-02-29", "1", "1000");  // before the period
        s.material(s.obra12, "2024-03-01", "0.333", "1.00");
        s.material(s.obra12, "2024-03-31", "0.333", "1.00");
        s.servico(s.obra12, "2024-03-15", "2", "100.01");
        // A 10% fee and a budget of R$ 5.000,00; the statement prints both.
        s.c.execute("UPDATE obras SET taxaadm = 10, orcamento = 5000 WHERE id = :o",
                    {{"o", s.obra12}});
        s.c.execute(
            "INSERT INTO pagamentos (idobra, data, valor, obs) VALUES "
            "(:o, '2024-03-20', 50, 'PIX')",
            {{"o", s.obra12}});
        // After the period, so it is left out of March. It is the only payment of April, which the
        // later statement relies on.
        s.c.execute(
            "INSERT INTO pagamentos (idobra, data, valor, obs) VALUES "
            "(:o, '2024-04-01', 9000, 'FORA DO PERIODO')",
            {{"o", s.obra12}});
        s.load("12");
        const QDateTime quando(QDate(2026, 12, 16), QTime(9, 30));
        auto d = contas::relatorioDePrestacao(
            contas::dadosDaPrestacao(*s.l.aberta, *s.k.dmPagamentos, s.cabec.linhas(),
                                     QDate(2024, 3, 1), QDate(2024, 3, 31)),
            quando);
        QCOMPARE(d.numeroDePaginas(), 1);
        auto t = textos(d, 0);
        QCOMPARE(t["Memo1"], QStringLiteral("Prestação de Contas"));
        QCOMPARE(t["lbCodObra"] + "/" + t["lbNomeObra"], QStringLiteral("000012/CASA DA PRAIA"));
        QCOMPARE(t["lbPeriodo"], QStringLiteral("Período: 01/03/2024 a 31/03/2024"));
        // Each figure is a pair of items: the label under the name and the amount under the name
        // with "Valor".
        QStringList linhas;
        for (const char* n : {"lbMateriais", "lbServicos", "lbCustos", "lbTaxa", "lbDevido",
                              "lbPago", "lbSaldo", "lbOrcamento"})
            linhas << t[n] + ": " + t[QString(n) + "Valor"];
        // 0,67 + 200,02 = 200,69; 10% = 20,069 -> 20,07; due 220,76; minus 50,00 paid = 170,76.
        QCOMPARE(
            linhas,
            QStringList({"Materiais: R$ 0,67", "Serviços: R$ 200,02", "Total dos custos: R$ 200,69",
                         "Taxa de administração (10,00%): R$ 20,07",
                         "Valor devido (custos + taxa): R$ 220,76",
                         "Pagamentos recebidos: R$ 50,00", "Saldo a receber do cliente: R$ 170,76",
                         "Orçamento previsto da obra: R$ 5.000,00"}));
        QCOMPARE(
            t["frxPagamentosDATA"] + " " + t["frxPagamentosVALOR"] + " " + t["frxPagamentosOBS"],
            QStringLiteral("20/03/2024 R$ 50,00 PIX"));
        // The line for a period without payments is absent, since March has one.
        QVERIFY(!t.contains("lbSemPagamentos"));
        const auto itens = d.itens(0);
        const auto figura = std::find_if(itens.begin(), itens.end(),
                                         [](const auto& i) { return i.nome == u"grafico"; });
        // The chart is an item named "grafico" carrying a non-null picture.
        QVERIFY(figura != itens.end() && !figura->figura.isNull());

        QTemporaryDir dir;
        QVERIFY(relatorio::escrevePdf(d, dir.filePath("p.pdf")));
        QProcess tool;
        tool.start("pdftotext", {"-layout", dir.filePath("p.pdf"), "-"});
        QVERIFY(tool.waitForFinished(30000));
        // The heading's "fi" comes out as the font's ligature.
        const QString text = QString::fromUtf8(tool.readAllStandardOutput())
                                 .replace(u'\ufb01', QStringLiteral("fi"));
        // The loop variable t shadows the map above; here it is each text that must appear in the
        // PDF.
        for (const char* t : {"Prestação de Contas", "Saldo a receber do cliente", "R$ 170,76",
                              "Gráfico de Custos"})
            QVERIFY2(text.contains(QString::fromUtf8(t)), t);
        tool.start("pdfimages", {"-list", dir.filePath("p.pdf")});
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(tool.readAllStandardOutput()).trimmed().split(u'\n').size(),
                 3);  // two heading lines, one picture
        QVERIFY(relatorio::escreveXlsx(d, dir.filePath("p.xlsx")));
        tool.start("/usr/bin/python3",
                   {"-c",
                    "import openpyxl,sys\n"
                    "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                    "print(sorted(float(c.value) for r in ws.iter_rows() for c in r\n"
                    "             if isinstance(c.value, (int, float))))",
                    dir.filePath("p.xlsx")});
        QVERIFY(tool.waitForFinished(30000));
        // Sorted number cells: 50.0 twice, the payment row and the payments total. No fee
        // percentage or date appears as a number.
        QCOMPARE(QString::fromUtf8(tool.readAllStandardOutput()).trimmed(),
                 QStringLiteral("[0.67, 20.07, 50.0, 50.0, 170.76, 200.02, 200.69, 220.76, "
                                "5000.0]"));
        QVERIFY(relatorio::escreveHtml(d, dir.filePath("p.html")));
        QFile html(dir.filePath("p.html"));
        QVERIFY(html.open(QIODevice::ReadOnly));
        // The HTML embeds the chart once, as an inline PNG.
        QCOMPARE(html.readAll().count("src=\"data:image/png;base64,"), 1);
        // A prepared report keeps its picture.
        QVERIFY(d.salva(dir.filePath("p.tvr")));
        const auto aberto = relatorio::Documento::abre(dir.filePath("p.tvr"));
        QVERIFY(aberto);
        QCOMPARE(aberto->itens(0).size(), d.itens(0).size());
        // The reopened page has as many items as the original, and the chart item at the same
        // index has a picture of the same size.
        QCOMPARE(aberto->itens(0).at(int(figura - itens.begin())).figura.size(),
                 figura->figura.size());

        // Paid more than owed, over April only: a credit, and no entries nor chart months.
        d = contas::relatorioDePrestacao(
            contas::dadosDaPrestacao(*s.l.aberta, *s.k.dmPagamentos, s.cabec.linhas(),
                                     QDate(2024, 4, 1), {}),
            quando);
        t = textos(d, 0);
        QCOMPARE(t["lbPeriodo"], QStringLiteral("Período: a partir de 01/04/2024"));
        QCOMPARE(t["lbSaldo"] + ": " + t["lbSaldoValor"],
                 QStringLiteral("Saldo a favor do cliente: R$ 9.000,00"));
        // Every page is checked, so neither the chart nor its heading appears anywhere.
        for (int pagina = 0; pagina < d.numeroDePaginas(); ++pagina)
            for (const auto& i : d.itens(pagina))
                QVERIFY2(i.nome != u"grafico" && i.texto != u"Gráfico de Custos",
                         "a period without entries has no chart");
        // Without payments in the period: the line that says so.
        d = contas::relatorioDePrestacao(
            contas::dadosDaPrestacao(*s.l.aberta, *s.k.dmPagamentos, s.cabec.linhas(), {},
                                     QDate(2024, 2, 29)),
            quando);
        t = textos(d, 0);
        QCOMPARE(t["lbPeriodo"], QStringLiteral("Período: até 29/02/2024"));
        QCOMPARE(t["lbSemPagamentos"], QStringLiteral("Nenhum pagamento recebido no período."));
    }

    // From the screen: each button needs a work; the period is checked; the preview opens with
    // the statement; the chart shows and saves as PNG.
    void fromTheScreen() {
        Ledger s;
        // Both buttons are tried before any work is loaded, each with its own message.
        click(testing::filho<ui::TBitBtnK>(s.tela, "btnPrestacao"));
        click(testing::filho<ui::TBitBtnK>(s.tela, "btnGrafico"));
        QCOMPARE(messages().texts(),
                 QStringList({"Para fazer a prestação de contas é necessário selecionar a obra, "
                              "preencha o campo do código da obra e tente novamente.",
                              "Para ver o gráfico de custos é necessário selecionar a obra, "
                              "preencha o campo do código da obra e tente novamente."}));
        // A March material and an April service, so a statement from April shows services only.
        s.material(s.obra12, "2024-03-01", "1", "10");
        s.servico(s.obra12, "2024-04-01", "1", "20");
        s.load("12");
        messages().clear();
        QTemporaryDir dir;
        testing::ScriptedFiles files;
        // The single file answer is the chart's export path.
        files.answers = {dir.filePath("grafico.png")};
        auto& p = *s.k.fPrestacaoDeContas;
        auto& g = *s.k.fGraficoDeCustos;
        // Three scripts in opening order: the statement dialog, the preview its "Visualizar"
        // opens, and the chart its "Gráfico" opens.
        modalHost().scripts = {
            [&](QDialog&) {
                type(testing::filho<ui::TEditK>(p, "edDataInicial"), "01042024");
                leave(testing::filho<ui::TEditK>(p, "edDataInicial"));
                // A final date before the start is refused by "Visualizar", and the dialog stays
                // open.
                type(testing::filho<ui::TEditK>(p, "edDataFinal"), "01032024");
                leave(testing::filho<ui::TEditK>(p, "edDataFinal"));
                click(testing::filho<ui::TBitBtnK>(p, "btnVisualizar"));
                QCOMPARE(messages().last().text,
                         QStringLiteral("A data final é anterior à data inicial, corrija o "
                                        "período e tente novamente."));
                // With the final date cleared the period is open-ended from 01/04.
                testing::filho<ui::TEditK>(p, "edDataFinal")->clear();
                click(testing::filho<ui::TBitBtnK>(p, "btnVisualizar"));
                click(testing::filho<ui::TBitBtnK>(p, "btnGrafico"));
                click(testing::filho<ui::TBitBtnK>(p, "btnFechar"));
            },
            [&](QDialog& d) {
                auto& preview = static_cast<relatorio::TfPreview&>(d);
                QCOMPARE(textos(*preview.documento(), 0)["lbServicosValor"],
                         QStringLiteral("R$ 20,00"));
                QCOMPARE(textos(*preview.documento(), 0)["lbMateriaisValor"],
                         QStringLiteral("R$ 0,00"));
                click(testing::filho<ui::TBitBtnK>(preview, "btnFechar"));
            },
            [&](QDialog&) {
                // No budget was set, so the chart has three series; the statement's period gives
                // one month.
                QCOMPARE(testing::filho<QChartView>(g, "grafico")->chart()->series().size(),
                         3);                                // no budget
                QCOMPARE(g.dados.meses.size(), size_t(1));  // April only
                click(testing::filho<ui::TBitBtnK>(g, "btnFechar"));
            },
        };
        click(testing::filho<ui::TBitBtnK>(s.tela, "btnPrestacao"));
        modalHost().scripts = {[&](QDialog&) {
            // Opened from the screen, the chart covers the whole work: March and April.
            QCOMPARE(g.dados.meses.size(), size_t(2));  // the whole work
            click(testing::filho<ui::TBitBtnK>(g, "btnExportar"));
            click(testing::filho<ui::TBitBtnK>(g, "btnFechar"));
        }};
        click(testing::filho<ui::TBitBtnK>(s.tela, "btnGrafico"));
        QCOMPARE(modalHost().opened, QStringList({"TfPrestacaoDeContas", "TfPreview",
                                                  "TfGraficoDeCustos", "TfGraficoDeCustos"}));
        QImage png(dir.filePath("grafico.png"));
        // The exported PNG is 1920 x 1040 pixels.
        QCOMPARE(png.size(), QSize(1920, 1040));
    }
};

// The stages of a work: their register, the entries that carry one, and what becomes of those
// entries when their stage goes.
class TestEtapas : public QObject {
    Q_OBJECT

    static QStringList stageRows(lancamentos::TfEtapas& t) {
        // Same as Ledger::rows, for the stages grid: each row's cells without the hidden first
        // column, joined by '|'.
        QStringList out;
        auto* g = testing::filho<ui::TDBGrid>(t, "dbGridEtapas");
        for (int r = 0; r < g->model()->rowCount(); ++r)
            out << g->rowTexts(r).mid(1).join(u'|');
        return out;
    }
    // Types the four fields in the order the dialog shows them and saves. An empty string types
    // nothing, leaving the field empty.
    static void saveStage(lancamentos::TfEtapas& t, const QString& nome, const QString& orcamento,
                          const QString& inicio, const QString& fim) {
        type(testing::filho<ui::TEditK>(t, "edNome"), nome);
        type(testing::filho<ui::TEditK>(t, "edOrcamento"), orcamento);
        type(testing::filho<ui::TEditK>(t, "edInicio"), inicio);
        type(testing::filho<ui::TEditK>(t, "edFim"), fim);
        click(testing::filho<ui::TBitBtnK>(t, "btnGravar"));
    }

  private Q_SLOTS:
    void init() { testing::resetScreens(); }

    // The register: stages from the usual list in one click, a budget and months given, the
    // order changed, bad months refused, and this work's list kept as the usual one.
    void stagesOfAWork() {
        Ledger s;
        s.load("12");
        lancamentos::TfEtapas& t = *s.l.fEtapas;
        open(t);
        QCOMPARE(testing::filho<ui::TLabelK>(t, "lbObra")->text(),
                 QStringLiteral("Obra: 000012 - CASA DA PRAIA"));
        QVERIFY(stageRows(t).isEmpty());
        // Fills the empty work with the nine stages of the usual list in one click.
        click(testing::filho<ui::TBitBtnK>(t, "btnModelo"));
        QCOMPARE(stageRows(t).size(), 9);
        // The second stage, FUNDAÇÃO, with no budget, start or end yet.
        QCOMPARE(stageRows(t).at(1), QStringLiteral("2|FUNDAÇÃO||||0"));
        QCOMPARE(s.l.aberta->etapas().size(), 9);  // the open work knows them at once

        // The second row becomes current, so the save below alters FUNDAÇÃO instead of adding a
        // stage.
        s.l.dm->etapas().cdsEtapas.setCurrentRow(1);
        // Typed without accents and in lower case; it is stored upper case as typed. "12500,5"
        // becomes R$ 12.500,50.
        saveStage(t, "fundacao e baldrame", "12500,5", "03/2027", "04/2027");
        QCOMPARE(stageRows(t).at(1),
                 QStringLiteral("2|FUNDACAO E BALDRAME|R$ 12.500,50|03/2027|04/2027|0"));
        // Moving up swaps the order numbers of the two stages, so the altered stage becomes 1.
        click(testing::filho<ui::TBitBtnK>(t, "btnSubir"));
        QCOMPARE(stageRows(t).at(0).section(u'|', 0, 1), QStringLiteral("1|FUNDACAO E BALDRAME"));
        QCOMPARE(stageRows(t).at(1).section(u'|', 0, 1), QStringLiteral("2|SERVIÇOS PRELIMINARES"));

        // Refused: no name, a month that is none, an end before the start. Nothing changes.
        const QStringList before = stageRows(t);
        const struct {
            const char *nome, *inicio, *fim, *message;
        } refused[] = {
            {"", "", "",
             "O nome da etapa precisa ser preenchido, preencha o nome da etapa e tente "
             "novamente."},
            {"X", "13/2027", "",
             "'13/2027' não é um mês válido, digite o mês e o ano como em "
             "03/2027 e tente novamente."},
            {"X", "05/2027", "04/2027",
             "O fim previsto da etapa é anterior ao início, altere as "
             "datas e tente novamente."},
        };
        for (const auto& r : refused) {
            // A new stage each time, so a refusal never alters an existing row.
            click(testing::filho<ui::TBitBtnK>(t, "btnNova"));
            saveStage(t, r.nome, "0", r.inicio, r.fim);
            QCOMPARE(messages().last().text, QString::fromUtf8(r.message));
        }
        // None of the three refusals changed the list.
        QCOMPARE(stageRows(t), before);

        // A new stage goes at the end; this list becomes the usual one for the next work.
        click(testing::filho<ui::TBitBtnK>(t, "btnNova"));
        // A new stage takes the next order number, 10.
        saveStage(t, "paisagismo", "0", "", "");
        QCOMPARE(stageRows(t).last(), QStringLiteral("10|PAISAGISMO||||0"));
        messages().answers = {true};
        // Confirmed with "Sim"; the ten stages become the usual list, in their current order.
        click(testing::filho<ui::TBitBtnK>(t, "btnGravarModelo"));
        QCOMPARE(s.l.dm->etapas().modelo().first(), QStringLiteral("FUNDACAO E BALDRAME"));
        // Applied to work 000013, which had no stages: ten are created. A second application
        // creates none.
        QCOMPARE(s.l.dm->etapas().aplicaModelo(s.obra13), 10);
        QCOMPARE(s.l.dm->etapas().aplicaModelo(s.obra13), 0);  // nothing twice
        t.fecha();
    }

    // An entry carries the stage chosen in its dialog by keyboard, the next new entry proposes
    // it again, and an alteration shows and keeps it. Entries of an older station carry none.
    void entriesCarryTheirStage() {
        Ledger s;
        lancamentos::TdmEtapas& dm = s.l.dm->etapas();
        // Stages are given to 000012 before it loads, so the entry dialog offers nine of them plus
        // "SEM ETAPA".
        dm.aplicaModelo(s.obra12);
        s.load("12");
        auto& d = *s.l.fMateriaisObras;
        s.show(d, registros::Operacao::Novo);
        auto* etapa = testing::filho<ui::TComboBoxK>(d, "cbEtapa");
        QCOMPARE(etapa->currentText(), QStringLiteral("0 - SEM ETAPA"));
        QCOMPARE(etapa->count(), 10);
        type(testing::filho<ui::TEditK>(d, "edCodMaterial"), "123");
        leave(testing::filho<ui::TEditK>(d, "edCodMaterial"));
        etapa->setFocus();
        // Pressing "3" selects the first item whose text starts with it; the items begin with
        // their order number.
        QTest::keyClick(etapa, Qt::Key_3);
        QCOMPARE(etapa->currentText(), QStringLiteral("3 - ESTRUTURA"));
        click(testing::filho<ui::TBitBtnK>(d, "btnGravar"));
        QCOMPARE(messages().last().text, QStringLiteral("Material lançado com sucesso."));
        // After the save the stage stays chosen for the next new entry.
        QCOMPARE(etapa->currentText(), QStringLiteral("3 - ESTRUTURA"));  // kept for the next
        click(testing::filho<ui::TBitBtnK>(d, "btnFechar"));
        // The third stage of the work, ordered from 0, is ESTRUTURA; its id is what the entry
        // stored.
        const qint64 estrutura = dm.daObra(s.obra12).at(2).id;
        QCOMPARE(s.c.query("SELECT idetapa FROM materiaisobras").integer(0, 0), estrutura);
        QVERIFY(s.rows(testing::filho<ui::TDBGrid>(s.tela, "DBGridMateriais"))
                    .first()
                    .endsWith(QStringLiteral("|ESTRUTURA|")));  // the list shows it

        s.show(d, registros::Operacao::Alterar);
        QCOMPARE(etapa->currentText(), QStringLiteral("3 - ESTRUTURA"));
        // Index 0 is "0 - SEM ETAPA", which stores NULL.
        etapa->setCurrentIndex(0);
        click(testing::filho<ui::TBitBtnK>(d, "btnGravar"));
        QVERIFY(s.c.query("SELECT idetapa FROM materiaisobras").isNull(0, 0));

        // An older station's insert names its columns: no stage.
        s.servico(s.obra12, "2024-03-05", "1", "30");
        QVERIFY(s.c.query("SELECT idetapa FROM servicosobras").isNull(0, 0));
    }

    // The filter by stage, chosen by keyboard: one stage, or the entries without one; with the
    // other criteria; named on the report's filter line; the choice kept for the next showing.
    void filteringByStage() {
        Ledger s;
        lancamentos::TdmEtapas& dm = s.l.dm->etapas();
        dm.aplicaModelo(s.obra12);
        // etapas[1] is FUNDAÇÃO and etapas[2] ESTRUTURA, in the order of the work's stages.
        const QList<lancamentos::Etapa> etapas = dm.daObra(s.obra12);
        s.material(s.obra12, "2024-03-01", "1", "10");
        s.material(s.obra12, "2024-03-02", "1", "20");
        s.material(s.obra12, "2024-03-03", "1", "40");
        s.material(s.obra12, "2024-03-04", "1", "80");
        s.servico(s.obra12, "2024-03-02", "1", "100");
        // FUNDAÇÃO gets the 10 and 40 rows, ESTRUTURA the 20, and the 80 keeps no stage.
        s.c.execute(QStringLiteral("UPDATE materiaisobras SET idetapa = %1 WHERE valor IN (10, 40)")
                        .arg(etapas[1].id));
        s.c.execute(QStringLiteral("UPDATE materiaisobras SET idetapa = %1 WHERE valor = 20")
                        .arg(etapas[2].id));
        s.load("12");
        auto& fm = *s.l.fFiltroMateriais;
        auto* etapa = testing::filho<ui::TComboBoxK>(fm, "cbEtapa");
        const auto filtra = [&](Qt::Key tecla, const QString& dataFinal) {
            open(fm);
            auto* ate = testing::filho<ui::TEditK>(fm, "edDataFinal");
            ate->setFocus();
            ate->selectAll();
            // The old final date is selected and deleted first, so an empty dataFinal really
            // leaves the field empty.
            QTest::keyClick(ate, Qt::Key_Delete);
            type(ate, dataFinal);
            leave(ate);
            etapa->setFocus();
            // The combo box collects keys pressed within this interval into one search. Waiting
            // makes each key start a new one.
            QTest::qWait(QApplication::keyboardInputInterval());  // a new search, not "20"
            QTest::keyClick(etapa, tecla);
            click(testing::filho<ui::TBitBtnK>(fm, "btnFiltrar"));
        };
        const struct {
            Qt::Key tecla;
            const char *dataFinal, *escolhida, *total, *linha;
        } casos[] = {
            {Qt::Key_2, "", "2 - FUNDAÇÃO", "R$ 50,00",
             "Dados do Filtro: Etapa igual a: FUNDAÇÃO;"},
            {Qt::Key_2, "02/03/2024", "2 - FUNDAÇÃO", "R$ 10,00",
             "Dados do Filtro: Data menor que:02/03/2024; Etapa igual a: FUNDAÇÃO;"},
            {Qt::Key_0, "", "0 - SEM ETAPA", "R$ 80,00",
             "Dados do Filtro: Etapa igual a: SEM ETAPA;"},
            {Qt::Key_3, "", "3 - ESTRUTURA", "R$ 20,00",
             "Dados do Filtro: Etapa igual a: ESTRUTURA;"},
        };
        for (const auto& c : casos) {
            // The previous case's filter is switched off, so each case starts unfiltered.
            s.l.aberta->desfiltra(Tipo::Materiais);
            filtra(c.tecla, QString::fromUtf8(c.dataFinal));
            QVERIFY(!fm.isVisible());
            QCOMPARE(etapa->currentText(), QString::fromUtf8(c.escolhida));
            QCOMPARE(s.totals().at(0),
                     QStringLiteral("Valor total de materiais: ") + QString::fromUtf8(c.total));
            QCOMPARE(s.totals().at(1), QStringLiteral("Valor total de serviços: R$ 100,00"));
            QCOMPARE(s.l.aberta->filtro(Tipo::Materiais).descricao(Tipo::Materiais),
                     QString::fromUtf8(c.linha));
        }
        open(fm);  // the stage chosen stays chosen
        QCOMPARE(etapa->currentText(), QStringLiteral("3 - ESTRUTURA"));
        // The filter's combo starts with "TODAS AS ETAPAS", which is why keys select by the number
        // in front.
        QCOMPARE(etapa->itemText(0), QStringLiteral("TODAS AS ETAPAS"));
        fm.fecha();
    }

    // A stage with entries goes only when the user agrees that they go to "Sem etapa"; a stage
    // another station deleted is said to be gone, in the register and in the entry dialog.
    void deletingAStage() {
        Ledger s;
        lancamentos::TdmEtapas& dm = s.l.dm->etapas();
        dm.aplicaModelo(s.obra12);
        const QList<lancamentos::Etapa> etapas = dm.daObra(s.obra12);
        s.material(s.obra12, "2024-03-01", "1", "10");
        s.material(s.obra12, "2024-03-02", "1", "10");
        // Both entries go to FUNDAÇÃO, so deleting it asks about two entries.
        s.c.execute(QStringLiteral("UPDATE materiaisobras SET idetapa = %1").arg(etapas[1].id));
        s.load("12");
        lancamentos::TfEtapas& t = *s.l.fEtapas;
        open(t);
        dm.cdsEtapas.setCurrentRow(1);
        // "Não" to the warning keeps the stage.
        messages().answers = {false};
        click(testing::filho<ui::TBitBtnK>(t, "btnExcluir"));
        QCOMPARE(messages().last().text,
                 QStringLiteral("A etapa FUNDAÇÃO tem 2 lançamento(s). Ao excluí-la, eles passam "
                                "para \"Sem etapa\". Deseja realmente excluir a etapa?"));
        QCOMPARE(stageRows(t).size(), 9);
        messages().answers = {true};
        click(testing::filho<ui::TBitBtnK>(t, "btnExcluir"));
        QCOMPARE(stageRows(t).size(), 8);
        // After "Sim" the stage goes and its two entries stay, with no stage.
        QCOMPARE(
            s.c.query("SELECT COUNT(*) FROM materiaisobras WHERE idetapa IS NULL").integer(0, 0),
            2);
        t.fecha();

        // Another station deletes the stage this one is about to save an entry in.
        auto& d = *s.l.fMateriaisObras;
        s.show(d, registros::Operacao::Novo);
        type(testing::filho<ui::TEditK>(d, "edCodMaterial"), "123");
        leave(testing::filho<ui::TEditK>(d, "edCodMaterial"));
        // Index 1 is the first remaining stage, etapas[0], which another station deletes next.
        testing::filho<ui::TComboBoxK>(d, "cbEtapa")->setCurrentIndex(1);
        // A second connection to the same database file stands for the other station. It is closed
        // before the save.
        db::Connection other;
        testing::configureEmbedded(other, s.folder.databasePath());
        other.execute(QStringLiteral("DELETE FROM etapas WHERE id = %1").arg(etapas[0].id));
        other.close();
        click(testing::filho<ui::TBitBtnK>(d, "btnGravar"));
        QCOMPARE(messages().last().text,
                 QStringLiteral("A etapa escolhida não foi encontrada, ela pode ter sido excluída "
                                "por outra estação. Escolha outra etapa e tente novamente."));
        QVERIFY(d.isVisible());
        // The refusal reloads the stages: seven left plus "SEM ETAPA".
        QCOMPARE(testing::filho<ui::TComboBoxK>(d, "cbEtapa")->count(), 8);
        QCOMPARE(s.c.query("SELECT COUNT(*) FROM materiaisobras").integer(0, 0), 2);
        d.fecha();

        // Deleting the work takes its stages with it.
        s.c.execute("DELETE FROM materiaisobras");
        s.c.execute(QStringLiteral("DELETE FROM obras WHERE id = %1").arg(s.obra12));
        QCOMPARE(s.c.query("SELECT COUNT(*) FROM etapas").integer(0, 0), 0);
    }
};

TARVENIL_TEST_MAINS(TestLancamentos, TestRelatorioDeLancamentos, TestContasDaObra, TestEtapas)
#include "tst_lancamentos.moc"
