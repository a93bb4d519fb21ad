// The works register: the work editor with its client, the list and the lookup, on the same
// framework, against a real embedded database.
#include <QClipboard>
#include <QTest>

#include "registers/cadastros.h"
#include "registers/clientes/clientes.h"
#include "registers/obras/obras.h"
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

// Each test gets a fresh database, with the register screens built on the connection c. The member
// r is declared before the screen pointers, so it exists when they are taken from it. The database
// holds two clients: ANA, which is active, and BETO, which is marked 'I' and which the tests treat
// as inactive.
struct Obras : testing::TempDatabase {
    registros::Cadastros r{c};
    clientes::TdmClientes* dmC = r.dmClientes.get();
    clientes::TfBuscaClientes* buscaC = r.fBuscaClientes.get();
    clientes::TfDadosCli* dadosC = r.fDadosCli.get();
    obras::TdmObras* dm = r.dmObras.get();
    obras::TfDadosObras* editor = r.fDadosObras.get();
    obras::TfManutObras* lista = r.fManutObras.get();
    obras::TfBuscaObras* busca = r.fBuscaObras.get();

    Obras() {
        c.execute("INSERT INTO clientes (codigo, nome, ai) VALUES ('000001', 'ANA', 'A')");
        c.execute("INSERT INTO clientes (codigo, nome, ai) VALUES ('000002', 'BETO', 'I')");
    }
    // Inserts a work and reads its id back by its code. When idcli is left at its default of 0,
    // the work has no client.
    qint64 addWork(const QString& codigo, const QString& nome, qint64 idcli = 0) {
        c.execute("INSERT INTO obras (codigo, nome, idcli) VALUES (:c, :n, :i)",
                  {{"c", codigo}, {"n", nome}, {"i", idcli}});
        return c.query("SELECT id FROM obras WHERE codigo = :c", {{"c", codigo}}).integer(0, 0);
    }
    qint64 clientId(const QString& codigo) {
        return c.query("SELECT id FROM clientes WHERE codigo = :c", {{"c", codigo}}).integer(0, 0);
    }
};

// Takes the work chosen in the lookup, as the work entries screen does.
class Receiver : public registros::DestinoBusca {
  public:
    QString code;
    // Keeps only the code of the chosen work, which is all the lookup test checks.
    void recebeBusca(const registros::Escolha& e) override { code = e.codigo; }
};

}  // namespace

class TestObras : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // The screens are shared through Cadastros in each test, so their state is reset before every
    // test.
    void init() { testing::resetScreens(); }

    // An empty register opens the editor in "Nova"; the client is checked when its field is left.
    void newWorkWithItsClient() {
        Obras s;
        // The script runs when the list opens the editor as a modal dialog. The register is empty,
        // so the list is expected to open the editor in Novo with code 000001.
        modalHost().scripts.push_back([&](QDialog& d) {
            auto& e = static_cast<obras::TfDadosObras&>(d);
            QCOMPARE(e.operacao, registros::Operacao::Novo);
            QCOMPARE(e.windowTitle(), QStringLiteral("Inclusão de Novas Obras"));
            QCOMPARE(testing::filho<ui::TEditK>(e, "edCodigo")->text(), QStringLiteral("000001"));
            type(e.edit("edNome"), "casa da praia");
            type(testing::filho<ui::TEditK>(e, "edCodCli"), "9");
            // The client code is checked when the field is left. Code 9 matches no client, so the
            // field is cleared and a message is shown.
            leave(testing::filho<ui::TEditK>(e, "edCodCli"));
            QCOMPARE(
                messages().last().text,
                QStringLiteral(
                    "Não existe nenhum cliente cadastrado com esse código, tente outro código, "
                    "faça a busca ou cadastre um novo cliente."));
            QCOMPARE(testing::filho<ui::TEditK>(e, "edCodCli")->text(), QString());
            type(testing::filho<ui::TEditK>(e, "edCodCli"), "2");
            // Code 2 is BETO, who is inactive, so the work may not take that client.
            leave(testing::filho<ui::TEditK>(e, "edCodCli"));
            QCOMPARE(messages().last().text,
                     QStringLiteral(
                         "Cliente inativo, um cliente inativo não pode ser vinculado a um obra."));
            type(testing::filho<ui::TEditK>(e, "edCodCli"), "1");
            leave(testing::filho<ui::TEditK>(e, "edCodCli"));
            // The typed "1" is padded to six digits, and the client's name is filled into a
            // read-only field.
            QCOMPARE(testing::filho<ui::TEditK>(e, "edCodCli")->text(), QStringLiteral("000001"));
            QCOMPARE(testing::filho<ui::TEditK>(e, "edNomeCli")->text(), QStringLiteral("ANA"));
            QVERIFY(testing::filho<ui::TEditK>(e, "edNomeCli")->isReadOnly());
            type(e.edit("edResponsavel"), "eng. paulo");
            click(testing::filho<ui::TBitBtnK>(e, "btnGravar"));
            QCOMPARE(messages().last().text, QStringLiteral("Obra cadastrada com sucesso."));
            // After a save the editor stays open for the next work. The code moves on to 000002
            // and the client is cleared.
            QCOMPARE(testing::filho<ui::TEditK>(e, "edCodigo")->text(), QStringLiteral("000002"));
            QCOMPARE(testing::filho<ui::TEditK>(e, "edCodCli")->text(), QString());

            // No client: idcli 0.
            type(e.edit("edNome"), "galpao");
            click(testing::filho<ui::TBitBtnK>(e, "btnGravar"));
            // Closes the editor, which ends the modal call that open(*s.lista) is waiting on.
            e.BitBtnK2Click();
        });
        open(*s.lista);
        QCOMPARE(modalHost().opened, QStringList({"TfDadosObras"}));
        // Names are stored in upper case. The second work was saved with no client, so its idcli
        // is 0.
        QCOMPARE(
            s.column("SELECT codigo || ' ' || nome || ' ' || idcli FROM obras ORDER BY codigo"),
            QStringList({"000001 CASA DA PRAIA " + QString::number(s.clientId("000001")),
                         "000002 GALPAO 0"}));
        QCOMPARE(s.dm->cds.rowCount(), 2);
        QCOMPARE(testing::filho<ui::TDBGrid>(*s.lista, "dbGrid\\w+")->rowTexts(0),
                 QStringList({"000001", "CASA DA PRAIA", "000001", "ANA", "ENG. PAULO", ""}));
        // A work without a client shows blanks in the client columns, and in the last two columns
        // here, instead of a 0.
        QCOMPARE(testing::filho<ui::TDBGrid>(*s.lista, "dbGrid\\w+")->rowTexts(1),
                 QStringList({"000002", "GALPAO", "", "", "", ""}));
    }

    // The budget and the administration fee, below the other fields: exact values stored and
    // shown again; a work saved before they existed shows zero.
    void budgetAndFee() {
        Obras s;
        s.editor->operacao = registros::Operacao::Novo;
        open(*s.editor);
        // A new work shows its fee as 0,00% before anything is typed.
        QCOMPARE(s.editor->edit("edTaxaAdm")->text(), QStringLiteral("0,00%"));
        type(s.editor->edit("edNome"), "reforma");
        type(s.editor->edit("edOrcamento"), "150000,5");
        leave(s.editor->edit("edOrcamento"));
        type(s.editor->edit("edTaxaAdm"), "12,5");
        leave(s.editor->edit("edTaxaAdm"));
        // On leaving the field, "12,5" is shown again as 12,50%. It is stored with two decimals,
        // as "12.50".
        QCOMPARE(s.editor->edit("edTaxaAdm")->text(), QStringLiteral("12,50%"));
        click(testing::filho<ui::TBitBtnK>(*s.editor, "btnGravar"));
        QCOMPARE(s.column("SELECT orcamento || ' ' || taxaadm FROM obras"),
                 QStringList({"150000.50 12.50"}));
        s.editor->BitBtnK2Click();

        // The NULL values stand for a work saved before these columns existed. The editor must
        // show zero for them.
        s.c.execute("UPDATE obras SET orcamento = NULL, taxaadm = NULL");
        s.lista->escolheModo(registros::Ordem::Codigo);
        s.editor->operacao = registros::Operacao::Alterar;
        s.c.execute("UPDATE obras SET orcamento = 150000.5 WHERE codigo = '000001'");
        open(*s.editor);
        // The stored 150000.5 comes back formatted as currency, with a dot between thousands and a
        // comma before the decimals.
        QCOMPARE(s.editor->edit("edOrcamento")->text(), QStringLiteral("R$ 150.000,50"));
        QCOMPARE(s.editor->edit("edTaxaAdm")->text(), QStringLiteral("0,00%"));
        s.editor->BitBtnK2Click();
    }

    // What is typed in the budget and the fee is stored as typed, or refused with its word: an
    // empty budget stays empty, grouped amounts are read, nothing beyond the columns is taken.
    void typedBudgetAndFee_data() {
        QTest::addColumn<QString>("budget");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("message");  // the start of the one word said, if any
        const QString max = QStringLiteral("O valor máximo deste campo é ");
        const QString negative = QStringLiteral("Este campo não aceita valores negativos");
        // An empty budget is stored as NULL, while an empty fee is stored as 0.00.
        QTest::newRow("no budget") << ""
                                   << ""
                                   << "NULL 0.00"
                                   << "";
        QTest::newRow("grouped, pasted") << "1.234.567,89"
                                         << "10"
                                         << "1234567.89 10.00"
                                         << "";
        // Thirteen integer digits and two decimals are the largest budget accepted, and 999,99 is
        // the largest fee accepted.
        QTest::newRow("column's largest") << "9.999.999.999.999,99"
                                          << "999,99"
                                          << "9999999999999.99 999.99"
                                          << "";
        // One integer digit more than the largest budget is refused. The message names the largest
        // value, and the budget is stored as if it were empty.
        QTest::newRow("beyond the budget column") << "99.999.999.999.999,99"
                                                  << ""
                                                  << "NULL 0.00" << max + "R$ 9.999.999.999.999,99";
        QTest::newRow("negative fee") << ""
                                      << "-10"
                                      << "NULL 0.00" << negative;
        QTest::newRow("fee beyond 999,99%") << ""
                                            << "1000"
                                            << "NULL 0.00" << max + "999,99%";
        QTest::newRow("fee of eight nines") << ""
                                            << "99999999"
                                            << "NULL 0.00" << max + "999,99%";
    }
    void typedBudgetAndFee() {
        QFETCH(QString, budget);
        QFETCH(QString, fee);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        Obras s;
        s.editor->operacao = registros::Operacao::Novo;
        open(*s.editor);
        type(s.editor->edit("edNome"), "reforma");
        // The budget is handled first and then the fee. Each field is focused and then left, so
        // the check that runs on leaving a field applies even when nothing is pasted.
        for (auto [field, text] : {std::pair{"edOrcamento", budget}, std::pair{"edTaxaAdm", fee}}) {
            ui::TEditK* e = s.editor->edit(field);
            e->setFocus();
            if (!text.isEmpty()) {
                QGuiApplication::clipboard()->setText(text);  // as pasted from a spreadsheet
                // Selecting everything first makes the paste replace what the field already shows,
                // such as the fee's initial 0,00%.
                e->selectAll();
                QTest::keySequence(e, QKeySequence::Paste);
            }
            leave(e);
        }
        // A refused value gives exactly one message, and an accepted value gives none.
        QCOMPARE(messages().shown.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QVERIFY2(messages().last().text.startsWith(message),
                     qPrintable(messages().last().text));
        click(testing::filho<ui::TBitBtnK>(*s.editor, "btnGravar"));
        // In SQL, joining NULL with text gives NULL, so COALESCE turns an empty budget into the
        // word NULL that the expected string uses.
        QCOMPARE(s.column("SELECT COALESCE(orcamento, 'NULL') || ' ' || taxaadm FROM obras"),
                 QStringList({stored}));
        s.editor->BitBtnK2Click();
    }

    // The client lookup hands back code and name; the new-client button opens the client editor.
    void clientButtons() {
        Obras s;
        s.editor->operacao = registros::Operacao::Novo;
        open(*s.editor);
        modalHost().scripts.push_back([&](QDialog& d) {
            auto& b = static_cast<clientes::TfBuscaClientes&>(d);
            // The lookup must know it was opened for the works editor. Selecting then hands back
            // the current client, which is ANA.
            QVERIFY(b.destino == registros::Destino::Obras);
            click(testing::filho<ui::TBitBtnK>(b, "btnSelecionar"));
        });
        click(testing::filho<ui::TBitBtnK>(*s.editor, "btnBCli"));
        QCOMPARE(testing::filho<ui::TEditK>(*s.editor, "edCodCli")->text(),
                 QStringLiteral("000001"));
        QCOMPARE(testing::filho<ui::TEditK>(*s.editor, "edNomeCli")->text(), QStringLiteral("ANA"));
        // After the lookup, focus goes back to the client code field.
        QCOMPARE(s.editor->focusWidget(), testing::filho<ui::TEditK>(*s.editor, "edCodCli"));

        modalHost().scripts.push_back([&](QDialog& d) {
            // A client editor opened from the works editor is expected in NovoFora, not in Novo.
            QCOMPARE(static_cast<clientes::TfDadosCli&>(d).operacao, registros::Operacao::NovoFora);
            static_cast<clientes::TfDadosCli&>(d).BitBtnK2Click();
        });
        click(testing::filho<ui::TBitBtnK>(*s.editor, "btnNCli"));
        QCOMPARE(modalHost().opened, QStringList({"TfBuscaClientes", "TfDadosCli"}));

        // A client code typed and saved without leaving the field is still looked up.
        s.editor->edit("edNome")->setText("OBRA");
        // setText does not leave the field, so the check on leaving never runs. Saving must look
        // the client up on its own, with 77 padded to 000077, and must refuse the save.
        testing::filho<ui::TEditK>(*s.editor, "edCodCli")->setText("77");
        click(testing::filho<ui::TBitBtnK>(*s.editor, "btnGravar"));
        QCOMPARE(messages().last().text,
                 QStringLiteral(
                     "Não foi possível encontrar o cliente de código 000077 no cadastro, corrija o "
                     "código do cliente e tente novamente."));
        QCOMPARE(s.column("SELECT COUNT(*) FROM obras"), QStringList({"0"}));
        s.editor->BitBtnK2Click();
    }

    // "Consultar_Fora" shows the work the opener chose, read-only.
    void consultFromAnotherScreen() {
        Obras s;
        s.addWork("000001", "PRIMEIRA");
        const qint64 id = s.addWork("000002", "SEGUNDA", s.clientId("000001"));
        s.editor->operacao = registros::Operacao::ConsultarFora;
        s.editor->auxId = id;
        open(*s.editor);
        // After opening, ConsultarFora is expected to have become Consultar. The work shown is the
        // one whose id was placed in auxId, here the second work.
        QCOMPARE(s.editor->operacao, registros::Operacao::Consultar);
        QCOMPARE(s.editor->windowTitle(), QStringLiteral("Consulta de uma Obra"));
        QCOMPARE(s.editor->edit("edNome")->text(), QStringLiteral("SEGUNDA"));
        QCOMPARE(testing::filho<ui::TEditK>(*s.editor, "edNomeCli")->text(), QStringLiteral("ANA"));
        QVERIFY(s.editor->edit("edNome")->isReadOnly());
        QVERIFY(!testing::filho<ui::TBitBtnK>(*s.editor, "btnBCli")->isEnabled());
        QVERIFY(!testing::filho<ui::TBitBtnK>(*s.editor, "btnGravar")->isVisible());
        s.editor->BitBtnK2Click();
    }

    // Altering: emptying the client removes it; deleting takes the entries and the payments
    // along, all or nothing.
    void alterAndDelete() {
        Obras s;
        const qint64 id = s.addWork("000001", "CASA", s.clientId("000001"));
        s.c.execute("INSERT INTO materiais (codigo) VALUES ('1')");
        s.c.execute("INSERT INTO servicos (codigo) VALUES ('1')");
        s.c.execute("INSERT INTO materiaisobras (idobra, idmaterial) SELECT :id, id FROM materiais",
                    {{"id", id}});
        s.c.execute("INSERT INTO servicosobras (idobra, idservico) SELECT :id, id FROM servicos",
                    {{"id", id}});
        s.c.execute("INSERT INTO pagamentos (idobra, data, valor) VALUES (:id, '2024-01-02', 5)",
                    {{"id", id}});
        s.lista->escolheModo(registros::Ordem::Nome);
        s.editor->operacao = registros::Operacao::Alterar;
        open(*s.editor);
        QCOMPARE(testing::filho<ui::TEditK>(*s.editor, "edCodCli")->text(),
                 QStringLiteral("000001"));
        // Clearing both client fields and saving stores idcli as 0, the same value as a work that
        // never had a client.
        testing::filho<ui::TEditK>(*s.editor, "edCodCli")->clear();
        testing::filho<ui::TEditK>(*s.editor, "edNomeCli")->clear();
        click(testing::filho<ui::TBitBtnK>(*s.editor, "btnGravar"));
        QCOMPARE(messages().last().text, QStringLiteral("Obra alterada com sucesso."));
        QCOMPARE(s.column("SELECT idcli FROM obras"), QStringList({"0"}));

        // This exception and trigger make the deletion fail part way, at the service entries. That
        // tests that no table loses its rows.
        s.c.execute("CREATE EXCEPTION recusa 'entrada protegida'");
        s.c.execute(
            "CREATE TRIGGER protege FOR servicosobras BEFORE DELETE AS BEGIN EXCEPTION recusa; "
            "END");
        s.editor->operacao = registros::Operacao::Excluir;
        open(*s.editor);
        click(testing::filho<ui::TBitBtnK>(*s.editor, "btnGravar"));
        // The database failure is shown as a warning, and the exception's text is included in the
        // message.
        QCOMPARE(messages().last().kind, ui::MessageKind::Warning);
        QVERIFY(messages().last().text.contains("entrada protegida"));
        // Each count is a single digit joined to the others. 1111 means the work, its material
        // entry, its service entry and its payment all remain after the failed deletion.
        QCOMPARE(
            s.column(
                "SELECT (SELECT COUNT(*) FROM obras) || (SELECT COUNT(*) FROM materiaisobras) || "
                "(SELECT COUNT(*) FROM servicosobras) || (SELECT COUNT(*) FROM pagamentos) "
                "FROM RDB$DATABASE"),
            QStringList({"1111"}));
        s.c.execute("DROP TRIGGER protege");
        // The editor is still open in Excluir after the failure, so the same button retries the
        // deletion once the trigger is gone.
        click(testing::filho<ui::TBitBtnK>(*s.editor, "btnGravar"));
        QCOMPARE(messages().last().text, QStringLiteral("Obra excluída com sucesso."));
        QCOMPARE(
            s.column(
                "SELECT (SELECT COUNT(*) FROM obras) || (SELECT COUNT(*) FROM materiaisobras) || "
                "(SELECT COUNT(*) FROM servicosobras) || (SELECT COUNT(*) FROM pagamentos) "
                "FROM RDB$DATABASE"),
            QStringList({"0000"}));
        // A successful deletion closes the editor.
        QVERIFY(!s.editor->isVisible());
    }

    // The list finds a row without narrowing; the lookup hands the code to the entries screen.
    void listAndLookup() {
        Obras s;
        s.addWork("000045", "REFORMA CASA AZUL");
        s.addWork("000007", "CASA VERDE");
        s.addWork("000100", "APARTAMENTO");
        open(*s.lista);
        type(testing::filho<ui::TEditK>(*s.lista, "edFiltro"), "CASA");
        click(testing::filho<ui::TBitBtnK>(*s.lista, "btnFiltrar"));
        // Filtering does not narrow the list: all three rows stay, and the current row moves to
        // the work CASA VERDE.
        QCOMPARE(s.dm->cds.rowCount(), 3);
        QCOMPARE(s.dm->cds.field("CODIGO").asString(), QStringLiteral("000007"));
        s.lista->radio(registros::Ordem::Codigo)->click();
        type(testing::filho<ui::TEditK>(*s.lista, "edFiltro"), "45");
        leave(testing::filho<ui::TEditK>(*s.lista, "edFiltro"));
        // In code order, the typed "45" is padded to 000045 when the field is left.
        QCOMPARE(testing::filho<ui::TEditK>(*s.lista, "edFiltro")->text(),
                 QStringLiteral("000045"));
        click(testing::filho<ui::TBitBtnK>(*s.lista, "btnFiltrar"));
        QCOMPARE(s.dm->cds.field("NOME").asString(), QStringLiteral("REFORMA CASA AZUL"));
        QVERIFY(!testing::filho<ui::TDBGrid>(*s.lista, "dbGrid\\w+")->isRowRed(0));

        Receiver entries;
        // The receiver is registered for LancamentosObras, and the lookup is then pointed at that
        // destination, so selecting delivers the choice to it.
        s.busca->registraDestino(registros::Destino::LancamentosObras, &entries);
        s.busca->destino = registros::Destino::LancamentosObras;
        open(*s.busca);
        QVERIFY(!s.busca->findChild<ui::TCheckBoxK*>());  // works have no active flag
        QCOMPARE(s.busca->windowTitle(), QStringLiteral("Busca de Obras"));
        // Row 2 is expected to give 000045. That is the third work in name order (APARTAMENTO,
        // CASA VERDE, REFORMA CASA AZUL). In code order, row 2 would be 000100.
        s.dm->cds.setCurrentRow(2);
        click(testing::filho<ui::TBitBtnK>(*s.busca, "btnSelecionar"));
        QCOMPARE(entries.code, QStringLiteral("000045"));
    }
};

TARVENIL_TEST_MAIN(TestObras)
#include "tst_obras.moc"
