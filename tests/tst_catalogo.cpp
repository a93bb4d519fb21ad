// The catalogue registers (materials and services) on the same framework as clients and providers,
// driven through their real screens against a real embedded database.
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "registers/cadastros.h"
#include "registers/materiais/materiais.h"
#include "registers/servicos/servicos.h"
#include "support/fixture.h"
#include "ui/controls.h"
#include "ui/dbgrid.h"
#include "ui/editk.h"
#include "ui/messages.h"

using testing::click;
using testing::leave;
using testing::messages;
using testing::modalHost;
using testing::open;
using testing::type;

namespace {

// Fixture giving each test a fresh database with the registers built on its connection c. The raw
// pointers are owned by r. They are initialised in declaration order, so r must stay declared
// above them, and they are only valid while the fixture lives.
struct Catalogo : testing::TempDatabase {
    registros::Cadastros r{c};
    materiais::TdmMateriais* dmM = r.dmMateriais.get();
    materiais::TfDadosMateriais* editorM = r.fDadosMateriais.get();
    materiais::TfManutMateriais* listaM = r.fManutMateriais.get();
    materiais::TfBuscaMateriais* buscaM = r.fBuscaMateriais.get();
    servicos::TdmServicos* dmS = r.dmServicos.get();
    servicos::TfDadosServicos* editorS = r.fDadosServicos.get();
    servicos::TfManutServicos* listaS = r.fManutServicos.get();

    // Inserts a row straight into the table by SQL, without going through any screen. The unit is
    // always 'UN' and mi is empty. ai defaults to "A", and the searches test passes "I" to make an
    // inactive row. The table name is concatenated into the SQL while the other values are bound.
    void add(const QString& tabela, const QString& codigo, const QString& descricao, double valor,
             const QString& ai = "A") {
        c.execute("INSERT INTO " + tabela +
                      " (codigo, descricao, unidade, valor, ai, mi) VALUES "
                      "(:c, :d, 'UN', :v, :ai, '')",
                  {{"c", codigo}, {"d", descricao}, {"v", valor}, {"ai", ai}});
    }
};

// Builds the left padding of right-aligned codes. In these tests every code is fifteen characters,
// for example blanks(12) + "ABC" or blanks(13) + "12".
QString blanks(int n) {
    return QString(n, ' ');
}

}  // namespace

// Every slot creates its own Catalogo, so no test sees rows left by another.
class TestCatalogo : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Runs before each slot, so the modal scripts, messages and screens each case relies on start
    // from what resetScreens sets up.
    void init() { testing::resetScreens(); }

    // An empty catalogue opens the editor; codes are the user's, right-aligned; the hint shows the
    // code saved last; the value is money.
    void newMaterials() {
        Catalogo s;
        // Pushed before open() because the list, finding the table empty, shows the editor
        // modally. This script then runs inside that dialog and must close it for open() to
        // return.
        modalHost().scripts.push_back([&](QDialog& d) {
            auto& e = static_cast<materiais::TfDadosMateriais&>(d);
            QCOMPARE(e.windowTitle(), QStringLiteral("Inclusão de Novos Materiais"));
            QCOMPARE(testing::filho<ui::TEditK>(e, "edCodigo")->text(), QString());
            QCOMPARE(testing::filho<ui::TLabelK>(e, "lbUltimoCodigo")->text(), QString());
            QCOMPARE(e.edit("edValor")->text(), QStringLiteral("R$ 0,00"));
            type(testing::filho<ui::TEditK>(e, "edCodigo"), "abc");
            leave(testing::filho<ui::TEditK>(e, "edCodigo"));
            // Leaving the field upper-cases and right-aligns the code: "abc" becomes 12 blanks +
            // "ABC".
            QCOMPARE(testing::filho<ui::TEditK>(e, "edCodigo")->text(), blanks(12) + "ABC");
            type(e.edit("edDescricao"), "areia media");
            type(e.edit("edUnidade"), "m3");
            type(e.edit("edValor"), "1234,5");
            leave(e.edit("edValor"));
            // The comma is the decimal separator on input; on leaving, the value is formatted with
            // thousands dots and two decimals.
            QCOMPARE(e.edit("edValor")->text(), QStringLiteral("R$ 1.234,50"));
            click(testing::filho<ui::TBitBtnK>(e, "btnGravar"));
            QCOMPARE(messages().last().text, QStringLiteral("Material cadastrado com sucesso."));
            // After a successful save the editor stays open for the next entry, empties the code
            // and reports the saved code in the hint.
            QCOMPARE(testing::filho<ui::TEditK>(e, "edCodigo")->text(), QString());
            QCOMPARE(testing::filho<ui::TLabelK>(e, "lbUltimoCodigo")->text(),
                     "O último código cadastrado é:" + blanks(12) + "ABC");

            // The same code again: refused when the field is left and emptied; saving then
            // stops at the empty code, and nothing is saved.
            messages().clear();
            type(testing::filho<ui::TEditK>(e, "edCodigo"), "ABC");
            type(e.edit("edDescricao"), "OUTRA");
            // Moving on to the description runs the duplicate check on the code just typed, which
            // shows the first expected message and empties the field.
            QCOMPARE(testing::filho<ui::TEditK>(e, "edCodigo")->text(), QString());
            click(testing::filho<ui::TBitBtnK>(e, "btnGravar"));
            QCOMPARE(
                messages().texts(),
                QStringList(
                    {"O código " + blanks(12) +
                         "ABC já está sendo utilizado para outro material, tente outro código.",
                     "O campo do código precisa ser preenchido, preencha o campo do código "
                     "e tente novamente."}));
            // After the empty-code refusal, focus is back on the code field.
            QCOMPARE(QApplication::focusWidget(), testing::filho<ui::TEditK>(e, "edCodigo"));
            // Closing the editor ends the modal loop that open() below is waiting in.
            e.BitBtnK2Click();
        });
        open(*s.listaM);
        // Only the editor was opened modally, once.
        QCOMPARE(modalHost().opened, QStringList({"TfDadosMateriais"}));
        // The table stores upper-cased texts and the value with two decimals, so 1234,5 is kept as
        // 1234.50.
        QCOMPARE(s.column("SELECT codigo || '|' || descricao || '|' || unidade || '|' || valor "
                          "FROM materiais"),
                 QStringList({blanks(12) + "ABC|AREIA MEDIA|M3|1234.50"}));
        // The grid's name is matched as a regular expression. Row 0 shows the same record with the
        // money formatting.
        QCOMPARE(testing::filho<ui::TDBGrid>(*s.listaM, "dbGrid\\w+")->rowTexts(0),
                 QStringList({blanks(12) + "ABC", "AREIA MEDIA", "M3", "R$ 1.234,50"}));
        QCOMPARE(s.listaM->ordenado, registros::Ordem::Chave);
    }

    // R$ 1 bilhão and more is shown and stored whole: the field's limit is for typing only.
    void largeValue() {
        Catalogo s;
        modalHost().scripts.push_back([&](QDialog& d) {
            auto& e = static_cast<materiais::TfDadosMateriais&>(d);
            type(testing::filho<ui::TEditK>(e, "edCodigo"), "G1");
            type(e.edit("edDescricao"), "GUINDASTE");
            // Thirteen digits are typed; the check below shows the value is formatted with every
            // digit kept.
            type(e.edit("edValor"), "1234567890,12");
            leave(e.edit("edValor"));
            QCOMPARE(e.edit("edValor")->text(), QStringLiteral("R$ 1.234.567.890,12"));
            click(testing::filho<ui::TBitBtnK>(e, "btnGravar"));
            QCOMPARE(messages().last().text, QStringLiteral("Material cadastrado com sucesso."));
            e.BitBtnK2Click();
        });
        open(*s.listaM);
        // Stored with every digit and both decimals, not cut to the field's length.
        QCOMPARE(s.column("SELECT valor FROM materiais"), QStringList({"1234567890.12"}));
    }

    // The list as a Brazilian spreadsheet opens it, read back by Python's csv reader: ";"
    // between fields, "," for decimals, texts with ";" and quotes intact, codes as the formula
    // of their text (they stay texts), UTF-8 with a BOM.
    void csvExport() {
        Catalogo s;
        // The description holds both the delimiter ";" and a double quote, so the export must
        // quote it for the reader to get it back intact.
        s.add("materiais", QString(13, ' ') + "12", "TUBO 1/2\"; PVC", 1234.5);
        s.add("materiais", QString(13, ' ') + "13", "CAÇAMBA", 0.1);
        open(*s.listaM);
        QTemporaryDir dir;
        // Answers the save-file dialog with the path in the temporary directory, which is removed
        // when dir goes out of scope.
        testing::ScriptedFiles files;
        files.answers = {dir.filePath("materiais.csv")};
        click(testing::filho<ui::TBitBtnK>(*s.listaM, "btnExportar"));
        QFile raw(dir.filePath("materiais.csv"));
        QVERIFY(raw.open(QIODevice::ReadOnly));
        // The three bytes of the UTF-8 byte order mark.
        QVERIFY(raw.readAll().startsWith("\xEF\xBB\xBF"));
        QProcess py;
        // The utf-8-sig encoding drops the BOM, so the header starts exactly with "Código".
        py.start("/usr/bin/python3",
                 {"-c",
                  "import csv, sys\n"
                  "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
                  "    for row in csv.reader(f, delimiter=';'):\n"
                  "        print('|'.join(row))\n",
                  dir.filePath("materiais.csv")});
        // Waits up to 30 seconds; a missing interpreter makes this fail rather than hang.
        QVERIFY(py.waitForFinished(30000));
        // CAÇAMBA comes before TUBO although its code is higher, so rows follow the list's order,
        // not code order. The value 0.1 is written as 0,10.
        QCOMPARE(QString::fromUtf8(py.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
                 QStringList({"Código|Descrição|Unidade|Valor", "=\"13\"|CAÇAMBA|UN|0,10",
                              "=\"12\"|TUBO 1/2\"; PVC|UN|1234,50"}));
        s.listaM->btnFecharClick();
    }

    // Searches and the lookup: key word anywhere in the description, the code put into its form,
    // inactive materials in red, hidden by the lookup until asked at each showing.
    void materialSearches() {
        Catalogo s;
        s.add("materiais", blanks(13) + "12", "AREIA FINA", 10);
        s.add("materiais", blanks(13) + "20", "CIMENTO", 30);
        s.add("materiais", blanks(13) + "30", "AREIA GROSSA", 12, "I");
        open(*s.listaM);
        type(testing::filho<ui::TEditK>(*s.listaM, "edFiltro"), "AREIA");
        click(testing::filho<ui::TBitBtnK>(*s.listaM, "btnFiltrar"));
        // The key word matches both AREIA rows, the inactive one included; the list does not hide
        // inactive rows.
        QCOMPARE(s.dmM->cds.rowCount(), 2);
        // Row 1 is AREIA GROSSA, the row inserted with ai "I".
        QVERIFY(testing::filho<ui::TDBGrid>(*s.listaM, "dbGrid\\w+")->isRowRed(1));

        s.listaM->radio(registros::Ordem::Codigo)->click();
        type(testing::filho<ui::TEditK>(*s.listaM, "edFiltro"), "20");
        leave(testing::filho<ui::TEditK>(*s.listaM, "edFiltro"));
        // In code order the filter is padded like a code when left.
        QCOMPARE(testing::filho<ui::TEditK>(*s.listaM, "edFiltro")->text(), blanks(13) + "20");
        click(testing::filho<ui::TBitBtnK>(*s.listaM, "btnFiltrar"));
        // A search by code keeps all three rows and only moves the current row to the match, as
        // the next check shows.
        QCOMPARE(s.dmM->cds.rowCount(), 3);
        QCOMPARE(s.dmM->cds.field("DESCRICAO").asString(), QStringLiteral("CIMENTO"));

        open(*s.buscaM);
        QCOMPARE(s.buscaM->windowTitle(), QStringLiteral("Busca de Materiais"));
        // The lookup leaves out the inactive material on showing.
        QCOMPARE(s.dmM->cds.rowCount(), 2);
        // The checkbox is found by either of two name patterns.
        click(testing::filho<ui::TCheckBoxK>(*s.buscaM, "cbInativos|cbMostrarI\\w*"));
        QCOMPARE(s.dmM->cds.rowCount(), 2);  // the box acts at the next search
        click(testing::filho<ui::TBitBtnK>(*s.buscaM, "btnFiltrar"));
        QCOMPARE(s.dmM->cds.rowCount(), 3);
        s.buscaM->btnFecharClick();
        open(*s.buscaM);
        QVERIFY(!testing::filho<ui::TCheckBoxK>(*s.buscaM, "cbInativos|cbMostrarI\\w*")
                     ->isChecked());  // cleared at every showing
        // With the box cleared on reopening, the inactive row is left out again.
        QCOMPARE(s.dmM->cds.rowCount(), 2);
    }

    // A material used by an entry cannot be deleted; a new one made from another screen does not
    // reload the list.
    void materialRules() {
        Catalogo s;
        s.add("materiais", blanks(14) + "1", "TIJOLO", 1);
        // Only one material exists, so row 0 holds its generated id.
        const qint64 id = s.c.query("SELECT id FROM materiais").integer(0, 0);
        s.c.execute("INSERT INTO obras (codigo) VALUES ('000001')");
        // Links the material to an entry of the single work, which is what blocks its deletion.
        s.c.execute(
            "INSERT INTO materiaisobras (idobra, idmaterial, quant, valor) "
            "SELECT id, :id, 1, 1 FROM obras",
            {{"id", id}});
        // The list is put in code order before the editor opens in delete mode.
        s.listaM->escolheModo(registros::Ordem::Codigo);
        s.editorM->operacao = registros::Operacao::Excluir;
        open(*s.editorM);
        click(testing::filho<ui::TBitBtnK>(*s.editorM, "btnGravar"));
        QCOMPARE(messages().last().text,
                 QStringLiteral("O material não pode ser excluído pois está vinculado a um ou mais "
                                "lançamentos de obras."));
        // The refusal leaves the editor open.
        QVERIFY(s.editorM->isVisible());
        s.editorM->BitBtnK2Click();

        // In this creating mode the save goes to the table but the list's dataset is not
        // refreshed.
        s.editorM->operacao = registros::Operacao::NovoFora;
        open(*s.editorM);
        type(testing::filho<ui::TEditK>(*s.editorM, "edCodigo"), "2");
        type(s.editorM->edit("edDescricao"), "TELHA");
        click(testing::filho<ui::TBitBtnK>(*s.editorM, "btnGravar"));
        QCOMPARE(s.dmM->cds.rowCount(), 1);  // not reloaded
        s.editorM->BitBtnK2Click();
        // Both rows are in the table even though the dataset above still shows one.
        QCOMPARE(s.column("SELECT COUNT(*) FROM materiais"), QStringList({"2"}));
    }

    // Services: proposed codes, the generated code on a clash, reload in both creating modes.
    void services() {
        Catalogo s;
        modalHost().scripts.push_back([&](QDialog& d) {
            auto& e = static_cast<servicos::TfDadosServicos&>(d);
            // On an empty table the editor proposes code 000001, and after a save it proposes the
            // next, 000002.
            QCOMPARE(testing::filho<ui::TEditK>(e, "edCodigo")->text(), QStringLiteral("000001"));
            type(e.edit("edDescricao"), "reboco");
            click(testing::filho<ui::TBitBtnK>(e, "btnGravar"));
            QCOMPARE(testing::filho<ui::TEditK>(e, "edCodigo")->text(), QStringLiteral("000002"));
            e.BitBtnK2Click();
        });
        open(*s.listaS);
        // Column 3 of the services grid carries the value, titled differently from the materials
        // grid.
        QCOMPARE(testing::filho<ui::TDBGrid>(*s.listaS, "dbGrid\\w+")
                     ->dataModel()
                     ->headerData(3, Qt::Horizontal, Qt::DisplayRole)
                     .toString(),
                 QStringLiteral("Valor Unitário"));

        s.editorS->operacao = registros::Operacao::NovoFora;
        open(*s.editorS);
        type(s.editorS->edit("edDescricao"), "pintura");
        // Set directly, so the padding and duplicate check made on leaving do not run and the
        // clash is found only at save. "1" is read as 000001, already taken by the earlier
        // service, and the next free code is used.
        testing::filho<ui::TEditK>(*s.editorS, "edCodigo")
            ->setText("1");  // typed over the proposal, saved without leaving it
        click(testing::filho<ui::TBitBtnK>(*s.editorS, "btnGravar"));
        QCOMPARE(messages().last().text,
                 QStringLiteral(
                     "Serviço cadastrado com sucesso, o código 000001 que foi digitado já estava "
                     "sendo utilizado por outro serviço, o sistema gerou automaticamente um novo "
                     "código para o serviço cadastrado, o código 000002."));
        // Unlike materials, services reload the list in this mode as well.
        QCOMPARE(s.dmS->cds.rowCount(), 2);  // reloaded from another screen too
        s.editorS->BitBtnK2Click();

        // Links the first service to a work entry so that deleting it is refused.
        const qint64 id =
            s.c.query("SELECT id FROM servicos WHERE codigo = '000001'").integer(0, 0);
        s.c.execute("INSERT INTO obras (codigo) VALUES ('000001')");
        s.c.execute("INSERT INTO servicosobras (idobra, idservico) SELECT id, :id FROM obras",
                    {{"id", id}});
        s.listaS->escolheModo(registros::Ordem::Codigo);
        s.editorS->operacao = registros::Operacao::Excluir;
        open(*s.editorS);
        click(testing::filho<ui::TBitBtnK>(*s.editorS, "btnGravar"));
        QCOMPARE(messages().last().text,
                 QStringLiteral("O serviço não pode ser excluído pois está vinculado a um ou mais "
                                "lançamentos de serviços em obra."));
        s.editorS->BitBtnK2Click();

        QApplication::setActiveWindow(s.listaS);
        s.listaS->radio(registros::Ordem::Codigo)->click();
        type(testing::filho<ui::TEditK>(*s.listaS, "edFiltro"), "2");
        leave(testing::filho<ui::TEditK>(*s.listaS, "edFiltro"));
        // Service codes are zero-padded to six digits when the filter is left: "2" becomes 000002.
        QCOMPARE(testing::filho<ui::TEditK>(*s.listaS, "edFiltro")->text(),
                 QStringLiteral("000002"));
        click(testing::filho<ui::TBitBtnK>(*s.listaS, "btnFiltrar"));
        // The current row is the service saved under the generated code.
        QCOMPARE(s.dmS->cds.field("DESCRICAO").asString(), QStringLiteral("PINTURA"));
    }
};

TARVENIL_TEST_MAIN(TestCatalogo)
#include "tst_catalogo.moc"
