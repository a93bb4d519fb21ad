// The registers of clients and service providers, driven through their real screens against a
// real embedded database.
#include <QComboBox>
#include <QElapsedTimer>
#include <QTest>

#include "registers/cadastros.h"
#include "registers/clientes/clientes.h"
#include "registers/prestadores/prestadores.h"
#include "support/fixture.h"
#include "ui/colors.h"
#include "ui/controls.h"
#include "ui/dbgrid.h"
#include "ui/editk.h"
#include "ui/messages.h"
#include "ui/modalhost.h"

using namespace clientes;
using namespace prestadores;
using registros::Operacao;
using registros::Ordem;
using registros::TfDadosRegistro;
using testing::click;
using testing::leave;
using testing::messages;
using testing::modalHost;
using testing::open;
using testing::type;

namespace {

// The register's screens over a fresh database, as the program creates them.
struct Clientes : testing::TempDatabase {
    // Cadastros, built over the fixture's connection c, owns every register's data module and
    // screen. The raw pointers below borrow them through get(), so they are valid only while this
    // fixture lives.
    registros::Cadastros r{c};
    TdmClientes* dm = r.dmClientes.get();
    TfDadosCli* editor = r.fDadosCli.get();
    TfManutCli* lista = r.fManutCli.get();
    TfBuscaClientes* busca = r.fBuscaClientes.get();
    TdmPrestadores* dmP = r.dmPrestadores.get();
    TfDadosPrestadores* editorP = r.fDadosPrestadores.get();
    TfManutPrestadores* listaP = r.fManutPrestadores.get();
    TfBuscaPrestadores* buscaP = r.fBuscaPrestadores.get();

    void add(const QString& tabela, const QString& codigo, const QString& nome,
             const QString& fanta = {}, const QString& ai = "A", const QString& mi = {}) {
        // add writes straight into the table, bypassing the screens, with a fixed registration
        // date of 2024-01-15. Only the table name is spliced into the SQL; the values are bound by
        // name. ai defaults to "A", and the tests pass "I" for an inactive row.
        c.execute("INSERT INTO " + tabela +
                      " (codigo, nome, fanta, ai, mi, dcad) VALUES "
                      "(:c, :n, :f, :ai, :mi, '2024-01-15')",
                  {{"c", codigo}, {"n", nome}, {"f", fanta}, {"ai", ai}, {"mi", mi}});
    }
    // column returns the first column of every row as text, so a test can compare what was stored
    // with a plain string list.
    QStringList column(const QString& sql) {
        QStringList out;
        const db::RowSet r = c.query(sql);
        for (int i = 0; i < r.rowCount(); ++i)
            out << r.text(i, 0);
        return out;
    }
    // Shows a screen as its opener would, without a modal loop.
    void openEditor(registros::Operacao operacao, int listRow = 0) {
        // Ordering by code first makes listRow count rows in code order. The data module's current
        // row is what the editor loads, and operacao must be set before open, because the screen
        // sets itself up for that mode when it is shown.
        lista->escolheModo(registros::Ordem::Codigo);
        dm->cds.setCurrentRow(listRow);
        editor->operacao = operacao;
        open(*editor);
    }
};

// A screen that takes the lookup's choice, as the work editor and the entry dialogs do.
class Receiver : public registros::DestinoBusca {
  public:
    QWidget window;
    // The edit is parented to window, so window deletes it.
    ui::TEditK* code = new ui::TEditK(&window);
    QString name;
    void recebeBusca(const registros::Escolha& e) override {
        code->setText(e.codigo);
        name = e.descricao;
        code->setFocus();
    }
};

}  // namespace

class TestRegistros : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // QtTest runs this before every test function.
    void init() { testing::resetScreens(); }

    void editorModes_data() {
        // The action column holds the main button's text, or "" when the button is hidden;
        // readOnly covers the name and note fields and the active/inactive combo.
        QTest::addColumn<Operacao>("operacao");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("action");  // "" when hidden
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("Novo") << Operacao::Novo << "Inclusão de Novos Clientes"
                              << "Gravar" << false;
        QTest::newRow("Novo_Fora") << Operacao::NovoFora << "Inclusão de Novos Clientes"
                                   << "Gravar" << false;
        QTest::newRow("Alterar") << Operacao::Alterar << "Alteração de um Cliente"
                                 << "Gravar" << false;
        QTest::newRow("Excluir") << Operacao::Excluir << "Exclusão de um Cliente"
                                 << "Excluir" << true;
        QTest::newRow("Consultar") << Operacao::Consultar << "Consulta de um Cliente"
                                   << "" << true;
    }
    void editorModes() {
        QFETCH(Operacao, operacao);
        QFETCH(QString, caption);
        QFETCH(QString, action);
        QFETCH(bool, readOnly);
        Clientes s;
        // The seeded client is inactive ("I") with a reason, so the modes that show an existing
        // row can check the combo text and the visible reason field.
        s.add("clientes", "000007", "JOAO", "JJ", "I", "MUDOU-SE");
        s.openEditor(operacao);
        TfDadosRegistro& e = *s.editor;
        QCOMPARE(e.windowTitle(), caption);
        QCOMPARE(testing::filho<ui::TBitBtnK>(e, "btnGravar")->isVisible(), !action.isEmpty());
        if (!action.isEmpty()) {
            QCOMPARE(testing::filho<ui::TBitBtnK>(e, "btnGravar")->text(), action);
            // The button's icon must be the first image for "Gravar" and the second for "Excluir".
            QCOMPARE(testing::filho<ui::TBitBtnK>(e, "btnGravar")->icon().cacheKey(),
                     e.ImageList1[action == "Gravar" ? 0 : 1].cacheKey());
        }
        QCOMPARE(e.edit("edNome")->isReadOnly(), readOnly);
        QCOMPARE(e.memo("edObs")->isReadOnly(), readOnly);
        QCOMPARE(testing::filho<ui::TComboBoxK>(e, "cbAI")->isEnabled(), !readOnly);
        // In the new-client modes the proposed code follows the highest one (000007, so 000008),
        // the date is today's, and the reason field is hidden.
        if (operacao == Operacao::Novo || operacao == Operacao::NovoFora) {
            QCOMPARE(e.auxId, 0);
            QCOMPARE(testing::filho<ui::TEditK>(e, "edCodigo")->text(),
                     QStringLiteral("000008"));  // after the highest code
            QCOMPARE(e.edit("edDCad")->text(), QDate::currentDate().toString("dd/MM/yyyy"));
            QVERIFY(!testing::filho<ui::TEditK>(e, "edMI")->isVisible());
        } else {
            QCOMPARE(testing::filho<ui::TEditK>(e, "edCodigo")->text(), QStringLiteral("000007"));
            QCOMPARE(e.edit("edDCad")->text(), QStringLiteral("15/01/2024"));
            QCOMPARE(testing::filho<ui::TComboBoxK>(e, "cbAI")->currentText(),
                     QStringLiteral("Inativo"));
            QVERIFY(testing::filho<ui::TEditK>(e, "edMI")->isVisible());
            QCOMPARE(testing::filho<ui::TEditK>(e, "edMI")->text(), QStringLiteral("MUDOU-SE"));
        }
        QVERIFY(messages().shown.isEmpty());
        // BitBtnK2Click closes the editor without saving.
        e.BitBtnK2Click();
        QVERIFY(!e.isVisible());
    }

    void newClientFromAnEmptyList() {
        Clientes s;
        // Opening the list on an empty register opens the new-client editor by itself. This lambda
        // is the script the test's modal host runs on that dialog in place of a modal loop.
        modalHost().scripts.push_back([&](QDialog& d) {
            auto& e = static_cast<TfDadosRegistro&>(d);
            QCOMPARE(testing::filho<ui::TEditK>(e, "edCodigo")->text(), QStringLiteral("000001"));
            QCOMPARE(QApplication::focusWidget(), testing::filho<ui::TEditK>(e, "edCodigo"));
            type(e.edit("edNome"), "maria da silva");
            type(e.edit("edCNPJ"), "123.456.789-00");
            type(e.edit("edEmail"), "maria@x.com.br");
            type(e.edit("edFone1"), "(11) 5555-1234");
            e.memo("edObs")->setFocus();
            QTest::keyClicks(e.memo("edObs"), "cliente antiga");
            // Pressing Return in the note adds no line break; the stored note is a single line.
            QTest::keyClick(e.memo("edObs"), Qt::Key_Return);  // no line break in a note
            click(testing::filho<ui::TBitBtnK>(e, "btnGravar"));
            QCOMPARE(messages().last().text, QStringLiteral("Cliente cadastrado com sucesso."));
            // After a successful save in "Novo" mode the editor stays open, clears itself and
            // proposes the next code, and the list data already holds the new row.
            QVERIFY(e.isVisible());  // ready for the next client
            QCOMPARE(testing::filho<ui::TEditK>(e, "edCodigo")->text(), QStringLiteral("000002"));
            QCOMPARE(e.edit("edNome")->text(), QString());
            QCOMPARE(s.dm->cds.rowCount(), 1);  // the list was refreshed
            e.BitBtnK2Click();
        });
        open(*s.lista);
        QCOMPARE(modalHost().opened, QStringList({"TfDadosCli"}));
        // Names are stored in upper case, and the e-mail and note are too, as the query below
        // shows.
        QCOMPARE(testing::filho<ui::TDBGrid>(*s.lista, "dbGrid\\w+")->rowTexts(0).mid(0, 4),
                 QStringList({"000001", "MARIA DA SILVA", "", "123.456.789-00"}));
        QCOMPARE(s.column("SELECT email || '|' || fone1 || '|' || obs || '|' || ai || '|' || mi "
                          "FROM clientes"),
                 QStringList({"MARIA@X.COM.BR|(11) 5555-1234|CLIENTE ANTIGA|A|"}));
        // When the editor closes, focus returns to the list's filter field.
        QCOMPARE(QApplication::focusWidget(), testing::filho<ui::TEditK>(*s.lista, "edFiltro"));
    }

    // Codes: padded on leaving, a taken one replaced by the next free code with its message.
    void codes() {
        Clientes s;
        s.add("clientes", "000012", "ANA");
        s.add("clientes", "000030", "BIA");
        s.editor->operacao = registros::Operacao::Novo;
        open(*s.editor);
        TfDadosRegistro& e = *s.editor;
        // The proposal follows the highest code (000030 gives 000031) and does not fill gaps such
        // as 000005.
        QCOMPARE(testing::filho<ui::TEditK>(e, "edCodigo")->text(), QStringLiteral("000031"));
        type(testing::filho<ui::TEditK>(e, "edCodigo"), "5");
        // Leaving the field pads "5" to 000005. That code is free, so no message appears.
        leave(testing::filho<ui::TEditK>(e, "edCodigo"));
        QCOMPARE(testing::filho<ui::TEditK>(e, "edCodigo")->text(), QStringLiteral("000005"));
        QVERIFY(messages().shown.isEmpty());
        type(testing::filho<ui::TEditK>(e, "edCodigo"), "12");
        leave(testing::filho<ui::TEditK>(e, "edCodigo"));
        QCOMPARE(messages().texts(), QStringList({"O código 000012 já está sendo utilizado para "
                                                  "outro cliente, tente outro código."}));
        // A taken code brings up the message and puts the proposal back, and focus stays in the
        // code field for another try.
        QCOMPARE(testing::filho<ui::TEditK>(e, "edCodigo")->text(), QStringLiteral("000031"));
        QCOMPARE(QApplication::focusWidget(), testing::filho<ui::TEditK>(e, "edCodigo"));

        // The same code saved straight away: a new code is generated and both are named.
        messages().clear();
        // setText skips the padding and checking done on leaving the field, so the taken code
        // reaches the save button as typed.
        testing::filho<ui::TEditK>(e, "edCodigo")->setText("12");
        click(testing::filho<ui::TBitBtnK>(
            e, "btnGravar"));  // no name yet: refused, the generated code stays
        QCOMPARE(
            messages().last().text,
            QStringLiteral("O campo do nome/razão social precisa ser preenchido, preencha o campo "
                           "do nome/razão social e tente novamente."));
        // The refusal for the empty name has already swapped the taken code for the proposal, and
        // focus moves to the name field.
        QCOMPARE(testing::filho<ui::TEditK>(e, "edCodigo")->text(), QStringLiteral("000031"));
        QCOMPARE(QApplication::focusWidget(), e.edit("edNome"));
        testing::filho<ui::TEditK>(e, "edCodigo")->setText("000012");
        e.edit("edNome")->setText("CAIO");
        click(testing::filho<ui::TBitBtnK>(e, "btnGravar"));
        // With a name filled in, the taken 000012 is saved as 000031, and the message names both
        // codes.
        QCOMPARE(messages().last().text,
                 QStringLiteral(
                     "Cliente cadastrado com sucesso, o código 000012 que foi digitado já estava "
                     "sendo utilizado por outro cliente, o sistema gerou automaticamente um novo "
                     "código para o cliente cadastrado, o código 000031."));
        QCOMPARE(s.column("SELECT codigo FROM clientes WHERE nome = 'CAIO'"),
                 QStringList({"000031"}));

        testing::filho<ui::TEditK>(e, "edCodigo")->clear();
        // An empty code is refused by its own check.
        click(testing::filho<ui::TBitBtnK>(e, "btnGravar"));
        QCOMPARE(messages().last().text,
                 QStringLiteral("O campo do código precisa ser preenchido, preencha o campo do "
                                "código e tente novamente."));
        e.BitBtnK2Click();
    }

    // Another station saves codes while this one's editor holds a new client. The proposed code,
    // left as it was, goes to the next free one with a message, past codes the other station is
    // still saving; a typed code is refused. Never a wait on the other station's locks, and after
    // 20 codes in a row taken the usual inclusion warning.
    void codeTakenByAnotherStation_data() {
        // committed rows are inserted and committed by the other connection before the click. held
        // rows are inserted inside its still-open transaction, so they are uncommitted while the
        // save runs.
        QTest::addColumn<QString>("typed");  // empty: the proposal, 000002
        QTest::addColumn<QStringList>("committed");
        QTest::addColumn<QStringList>("held");  // inserted by the other station, not committed
        QTest::addColumn<QString>("message");   // empty: the inclusion warning
        QTest::addColumn<QString>("stored");    // the new client's code; empty: not stored
        QStringList twenty;
        // twenty holds the codes 000002 to 000021, every code from the proposal on.
        for (int i = 2; i <= 21; ++i)
            twenty << QString::number(i).rightJustified(6, u'0');
        const QString moved =
            "O código 000002 foi usado por outra estação; o registro foi "
            "gravado com o código %1.";
        // A proposal found saved when the save checks it: replaced as a typed code is.
        const QString replaced = clientes::registro().textos.cadastradoNovoCodigo;
        QTest::newRow("proposal saved") << QString() << QStringList{"000002"} << QStringList()
                                        << replaced.arg("000002", "000003") << "000003";
        // The committed 000002 is replaced, and the held 000003 and 000004 are skipped, giving
        // 000005.
        QTest::newRow("proposal and the next being saved")
            << QString() << QStringList{"000002"} << QStringList{"000003", "000004"}
            << replaced.arg("000002", "000005") << "000005";
        // Only held, not committed: 000002 gets the "moved" message and the client is stored as
        // 000003.
        QTest::newRow("proposal being saved") << QString() << QStringList() << QStringList{"000002"}
                                              << moved.arg("000003") << "000003";
        // With all twenty codes from the proposal held, nothing is stored and the inclusion
        // warning appears.
        QTest::newRow("twenty codes taken")
            << QString() << QStringList() << twenty << QString() << QString();
        // A typed code the other station holds is refused with the warning instead of being moved.
        QTest::newRow("typed code being saved")
            << "7" << QStringList() << QStringList{"000007"} << QString() << QString();
    }
    void codeTakenByAnotherStation() {
        QFETCH(QString, typed);
        QFETCH(QStringList, committed);
        QFETCH(QStringList, held);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        Clientes s;
        s.add("clientes", "000001", "ANA");
        s.editor->operacao = registros::Operacao::Novo;
        open(*s.editor);
        TfDadosRegistro& e = *s.editor;
        auto* edCodigo = testing::filho<ui::TEditK>(e, "edCodigo");
        QCOMPARE(edCodigo->text(), QStringLiteral("000002"));
        if (!typed.isEmpty()) {
            type(edCodigo, typed);
            leave(edCodigo);
        }
        type(e.edit("edNome"), "NOVO");

        // A second connection to the same database file plays the other station.
        db::Connection other;
        testing::configureEmbedded(other, s.folder.databasePath());
        auto insert = [&](const QString& codigo) {
            other.execute("INSERT INTO clientes (codigo, nome) VALUES (:c, 'OUTRA')",
                          {{"c", codigo}});
        };
        for (const QString& codigo : committed)
            insert(codigo);
        // The transaction stays open across the click, so the held rows are still pending while
        // this editor saves. The rollback afterwards discards them.
        db::Transaction saving(other);
        for (const QString& codigo : held)
            insert(codigo);

        // The click must finish within four seconds, so the save may not wait on the other
        // connection's pending rows.
        QElapsedTimer clock;
        clock.start();
        click(testing::filho<ui::TBitBtnK>(e, "btnGravar"));
        QVERIFY2(clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));
        saving.rollback();

        // Every row expects exactly one message, whether information or warning.
        QCOMPARE(messages().shown.size(), 1);
        if (message.isEmpty()) {
            QCOMPARE(messages().last().kind, ui::MessageKind::Warning);
            QVERIFY2(messages().last().text.startsWith(clientes::registro().textos.falhaInclusao +
                                                       "\rMensagem de erro:  "),
                     qPrintable(messages().last().text));
            QVERIFY2(messages().last().text.contains("UQ_CLIENTES_CODIGO"),
                     qPrintable(messages().last().text));
            // In the warning rows the field keeps what the user had: the proposal 000002, or the
            // typed code padded ("7" becomes held.first(), 000007).
            QCOMPARE(edCodigo->text(), typed.isEmpty() ? QStringLiteral("000002") : held.first());
            QCOMPARE(e.edit("edNome")->text(), QStringLiteral("NOVO"));  // kept to try again
        } else {
            QCOMPARE(messages().last().kind, ui::MessageKind::Information);
            QCOMPARE(messages().last().text, message);
        }
        QCOMPARE(s.column("SELECT codigo FROM clientes WHERE nome = 'NOVO'"),
                 stored.isEmpty() ? QStringList() : QStringList{stored});
        e.BitBtnK2Click();
    }

    // After 999999 the proposal is 1000000, never cut to the field's six characters, and saving
    // it fails with the inclusion warning; nothing is saved under another client's code.
    void codesRunOut() {
        Clientes s;
        s.add("clientes", "999999", "ULTIMO");
        // 100000 is what 1000000 becomes if cut to six characters, so this row shows whether a cut
        // code would overwrite another client's record.
        s.add("clientes", "100000", "CEM MIL");
        s.editor->operacao = registros::Operacao::Novo;
        open(*s.editor);
        QCOMPARE(testing::filho<ui::TEditK>(*s.editor, "edCodigo")->text(),
                 QStringLiteral("1000000"));
        type(s.editor->edit("edNome"), "NOVO");
        click(testing::filho<ui::TBitBtnK>(*s.editor, "btnGravar"));
        QCOMPARE(messages().last().kind, ui::MessageKind::Warning);
        QVERIFY(messages().last().text.startsWith(clientes::registro().textos.falhaInclusao));
        QCOMPARE(testing::filho<ui::TEditK>(*s.editor, "edCodigo")->text(),
                 QStringLiteral("1000000"));
        // Ordered by the text code, "100000" comes before "999999". Only the two seeded rows
        // exist, neither renamed.
        QCOMPARE(s.column("SELECT nome FROM clientes ORDER BY codigo"),
                 QStringList({"CEM MIL", "ULTIMO"}));
        s.editor->BitBtnK2Click();
    }

    // A client deleted by another station while this one alters it: nothing is stored, and the
    // user is told so instead of "alterado com sucesso".
    void alterAClientAnotherStationDeleted() {
        Clientes s;
        s.add("clientes", "000001", "ANA");
        s.openEditor(Operacao::Alterar);
        TfDadosRegistro& e = *s.editor;
        type(e.edit("edNome"), "ANA MARIA");
        // The row is deleted behind the open editor, standing in for another station.
        s.c.execute("DELETE FROM clientes");
        click(testing::filho<ui::TBitBtnK>(e, "btnGravar"));
        QCOMPARE(messages().last().text,
                 QStringLiteral("O registro não foi encontrado, ele pode ter sido excluído por "
                                "outra estação. Nada foi alterado."));
        // The editor closes and nothing is stored; the count stays at zero.
        QVERIFY(!e.isVisible());
        QCOMPARE(s.column("SELECT COUNT(*) FROM clientes"), QStringList({"0"}));
    }

    // A client whose registration date was never stored (an older database, a row from
    // elsewhere) can be altered: the date stays empty, or takes one typed.
    void alterAClientWithoutRegistrationDate() {
        Clientes s;
        s.add("clientes", "000001", "ANA");
        // The fixture always writes a date, so it is nulled here to reach the empty-date case.
        s.c.execute("UPDATE clientes SET dcad = NULL");
        s.openEditor(Operacao::Alterar);
        TfDadosRegistro& e = *s.editor;
        QCOMPARE(e.edit("edDCad")->text(), QString());
        type(e.edit("edNome"), "ANA MARIA");
        // Leaving the empty date field is accepted, and the date is stored as NULL, shown as
        // 'NULL' by the COALESCE.
        leave(e.edit("edDCad"));
        click(testing::filho<ui::TBitBtnK>(e, "btnGravar"));
        QCOMPARE(messages().last().text, QStringLiteral("Cliente alterado com sucesso."));
        QCOMPARE(s.column("SELECT nome || ' ' || COALESCE(dcad, 'NULL') FROM clientes"),
                 QStringList({"ANA MARIA NULL"}));

        s.openEditor(Operacao::Alterar);
        // The date typed as eight digits is stored and read back as 05/03/2020.
        type(e.edit("edDCad"), "05032020");
        click(testing::filho<ui::TBitBtnK>(e, "btnGravar"));
        QCOMPARE(s.column("SELECT dcad FROM clientes"), QStringList({"05/03/2020"}));
    }

    // In "Alterar" the client's own code does not count; another's is replaced.
    void alterClient() {
        Clientes s;
        s.add("clientes", "000001", "ANA", "", "I", "VIAJOU");
        s.add("clientes", "000002", "BIA");
        s.openEditor(Operacao::Alterar);
        TfDadosRegistro& e = *s.editor;
        // Leaving the field with the client's own code shows no message.
        leave(testing::filho<ui::TEditK>(e, "edCodigo"));
        QVERIFY(messages().shown.isEmpty());
        // Back to active: the reason is hidden, emptied and stored empty.
        testing::filho<ui::TComboBoxK>(e, "cbAI")->setFocus();
        // Key_Up moves from "Inativo" to "Ativo", the entry above it. That hides the reason field
        // and empties it.
        QTest::keyClick(testing::filho<ui::TComboBoxK>(e, "cbAI"), Qt::Key_Up);
        QCOMPARE(testing::filho<ui::TComboBoxK>(e, "cbAI")->currentText(), QStringLiteral("Ativo"));
        QVERIFY(!testing::filho<ui::TEditK>(e, "edMI")->isVisible());
        QCOMPARE(testing::filho<ui::TEditK>(e, "edMI")->text(), QString());
        type(e.edit("edNome"), "ANA MARIA");
        // "2" is BIA's code. On save it is padded to 000002, found taken, and replaced by 000003,
        // the next after the highest; then the update goes ahead with its own message.
        testing::filho<ui::TEditK>(e, "edCodigo")->setText("2");
        click(testing::filho<ui::TBitBtnK>(e, "btnGravar"));
        QCOMPARE(
            messages().texts(),
            QStringList(
                {"O código 000002 já está sendo utilizado para outro cliente, tente outro código.",
                 "Cliente alterado com sucesso."}));
        QVERIFY(!e.isVisible());
        // Rows are ordered by id, so ANA comes first with the replaced code, active and with an
        // empty reason.
        QCOMPARE(s.column("SELECT codigo || nome || ai || '[' || mi || ']' FROM clientes WHERE "
                          "fanta IS NOT NULL ORDER BY id"),
                 QStringList({"000003ANA MARIAA[]", "000002BIAA[]"}));
        QCOMPARE(s.dm->cds.rowCount(), 2);
    }

    void deleteClient() {
        Clientes s;
        s.add("clientes", "000001", "ANA");
        s.add("clientes", "000002", "BIA");
        const qint64 ana =
            s.c.query("SELECT id FROM clientes WHERE codigo = '000001'").integer(0, 0);
        // The work links to ANA through idcli, which blocks ANA's deletion.
        s.c.execute("INSERT INTO obras (codigo, nome, idcli) VALUES ('000001', 'CASA', :id)",
                    {{"id", ana}});
        s.openEditor(Operacao::Excluir, 0);
        click(testing::filho<ui::TBitBtnK>(*s.editor, "btnGravar"));
        QCOMPARE(messages().last().text,
                 QStringLiteral(
                     "O cliente não pode ser excluído pois está vinculado a uma ou mais obras."));
        // A refused deletion leaves the editor open.
        QVERIFY(s.editor->isVisible());
        s.editor->BitBtnK2Click();

        // Row 1 in code order is BIA, who has no works.
        s.openEditor(Operacao::Excluir, 1);
        click(testing::filho<ui::TBitBtnK>(*s.editor, "btnGravar"));
        QCOMPARE(messages().last().text, QStringLiteral("Cliente excluído com sucesso."));
        QVERIFY(!s.editor->isVisible());
        QCOMPARE(s.column("SELECT codigo FROM clientes"), QStringList({"000001"}));
        QCOMPARE(s.dm->cds.rowCount(), 1);
    }

    void clientDeletedMeanwhile() {
        Clientes s;
        s.add("clientes", "000001", "ANA");
        // This loads the list with ANA before the row is removed, so the data module still points
        // at a client that no longer exists.
        s.lista->escolheModo(registros::Ordem::Nome);
        s.c.execute("DELETE FROM clientes");
        s.editor->operacao = registros::Operacao::Consultar;
        open(*s.editor);
        // The editor closes by itself after the failed load; QTRY_VERIFY keeps processing events
        // until it is hidden.
        QTRY_VERIFY(!s.editor->isVisible());
        QCOMPARE(
            messages().texts(),
            QStringList(
                {"O cliente não foi encontrado, tente novamente, caso o problema persista entre "
                 "em contato com o suporte técnico."}));
        // The list is reloaded after the failed load, so it is empty.
        QCOMPARE(s.dm->cds.rowCount(), 0);
    }

    void listButtonsNeedARow() {
        Clientes s;
        // The list on an empty register opens the new-client editor; this script closes it
        // straight away.
        modalHost().scripts.push_back(
            [](QDialog& d) { static_cast<TfDadosRegistro&>(d).BitBtnK2Click(); });
        open(*s.lista);
        click(testing::filho<ui::TBitBtnK>(*s.lista, "btnAlterar"));
        click(testing::filho<ui::TBitBtnK>(*s.lista, "btnConsultar"));
        click(testing::filho<ui::TBitBtnK>(*s.lista, "btnExcluir"));
        QCOMPARE(messages().texts(),
                 QStringList({"É necessário selecionar o cliente que deseja alterar.",
                              "É necessário selecionar o cliente que deseja consultar.",
                              "É necessário selecionar o cliente que deseja excluir."}));
        // The three buttons open no editor when no row is selected.
        QCOMPARE(modalHost().opened, QStringList({"TfDadosCli"}));  // only the automatic "Novo"
    }

    void searches_data() {
        QTest::addColumn<Ordem>("modo");
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<QStringList>("codes");  // grid order
        QTest::addColumn<QString>("current");
        // Code, name and trade-name modes keep all four rows in their order and move the current
        // row to the first match. In name order they are ANA (000020), JOSE SILVA (000012), MARIA
        // D'AVILA (000021), PEDRO (000003), so "JO" lands on 000012. With no match the current row
        // stays on the first.
        QTest::newRow("code jumps")
            << Ordem::Codigo << "12" << QStringList({"000003", "000012", "000020", "000021"})
            << "000012";
        QTest::newRow("name jumps")
            << Ordem::Nome << "JO" << QStringList({"000020", "000012", "000021", "000003"})
            << "000012";
        QTest::newRow("no match stays")
            << Ordem::Nome << "ZZ" << QStringList({"000020", "000012", "000021", "000003"})
            << "000020";
        QTest::newRow("trade name")
            << Ordem::Fantasia << "Z" << QStringList({"000012", "000021", "000003", "000020"})
            << "000020";
        // The key-word mode keeps only rows whose name or trade name contains the word. PEDRO
        // matches through "SILVA CONSTRUCOES", and the grid is in name order. The quote in D'AVILA
        // must be matched as text.
        QTest::newRow("key word in name or trade name")
            << Ordem::Chave << "SILVA" << QStringList({"000012", "000003"}) << "000012";
        QTest::newRow("key word with a quote")
            << Ordem::Chave << "D'AVILA" << QStringList({"000021"}) << "000021";
        QTest::newRow("empty key word")
            << Ordem::Chave << "" << QStringList({"000020", "000012", "000021", "000003"})
            << "000020";
    }
    void searches() {
        QFETCH(Ordem, modo);
        QFETCH(QString, filtro);
        QFETCH(QStringList, codes);
        QFETCH(QString, current);
        Clientes s;
        s.add("clientes", "000003", "PEDRO", "SILVA CONSTRUCOES");
        s.add("clientes", "000012", "JOSE SILVA", "JS");
        s.add("clientes", "000020", "ANA", "ZEZINHA", "I");
        s.add("clientes", "000021", "MARIA D'AVILA", "MD");
        open(*s.lista);
        // The list opens in name order. Choosing a mode clears the filter.
        QCOMPARE(s.lista->ordenado, Ordem::Nome);
        s.lista->radio(modo)->click();
        QCOMPARE(testing::filho<ui::TEditK>(*s.lista, "edFiltro")->text(), QString());
        type(testing::filho<ui::TEditK>(*s.lista, "edFiltro"), filtro);
        leave(testing::filho<ui::TEditK>(*s.lista, "edFiltro"));
        // In code mode, leaving the filter pads "12" to 000012.
        if (modo == Ordem::Codigo)
            QCOMPARE(testing::filho<ui::TEditK>(*s.lista, "edFiltro")->text(),
                     QStringLiteral("000012"));
        click(testing::filho<ui::TBitBtnK>(*s.lista, "btnFiltrar"));
        QStringList grid;
        for (int r = 0; r < s.dm->cds.rowCount(); ++r)
            grid << testing::filho<ui::TDBGrid>(*s.lista, "dbGrid\\w+")->rowTexts(r).first();
        QCOMPARE(grid, codes);
        QCOMPARE(s.dm->cds.field("CODIGO").asString(), current);
        // Only the inactive client, 000020, is painted red.
        for (int r = 0; r < codes.size(); ++r)
            QCOMPARE(testing::filho<ui::TDBGrid>(*s.lista, "dbGrid\\w+")->isRowRed(r),
                     codes[r] == "000020");
    }

    // Each mode a register offers orders its own table by a column it has (the key word by the
    // register's key-word column); a mode it does not offer is a programming error.
    void modesOfEveryRegister() {
        Clientes s;
        s.add("clientes", "000001", "ANA");
        s.add("prestadores", "000001", "ANA");
        for (const char* tabela : {"materiais", "servicos"})
            s.c.execute(QStringLiteral("INSERT INTO %1 (codigo, descricao, ai, mi) VALUES "
                                       "('000001', 'AREIA', 'A', '')")
                            .arg(QLatin1String(tabela)));
        s.c.execute("INSERT INTO obras (codigo, nome) VALUES ('000001', 'CASA')");
        registros::Cadastros& r = s.r;
        // Each of the five data modules holds exactly one seeded row for the modes it offers to
        // list.
        const QList<registros::TdmRegistro*> dms{r.dmClientes.get(), r.dmPrestadores.get(),
                                                 r.dmMateriais.get(), r.dmServicos.get(),
                                                 r.dmObras.get()};
        for (registros::TdmRegistro* dm : dms) {
            QList<Ordem> oferecidas;
            for (const registros::ModoBusca& m : dm->registro().modos)
                oferecidas << m.ordem;
            for (Ordem ordem : {Ordem::Codigo, Ordem::Nome, Ordem::Fantasia, Ordem::Cnpj,
                                Ordem::Descricao, Ordem::Chave}) {
                // onde names the module and the mode's number, so a failing check shows which pair
                // broke.
                const QByteArray onde =
                    dm->objectName().toUtf8() + ' ' + QByteArray::number(int(ordem));
                if (oferecidas.contains(ordem)) {
                    dm->abreLista(ordem, {}, dm->registro().temAtivo());
                    QVERIFY2(dm->cds.rowCount() == 1, onde.constData());
                } else {
                    // Asking for a mode the register does not offer must throw std::logic_error
                    // instead of building a query.
                    QVERIFY_THROWS_EXCEPTION(std::logic_error, dm->abreLista(ordem, {}, false));
                }
            }
        }
    }

    void gridBands() {
        Clientes s;
        for (int i = 1; i <= 3; ++i)
            s.add("clientes", QString("00000%1").arg(i), QString("C%1").arg(i));
        open(*s.lista);
        auto bg = [&](int row) {
            return testing::filho<ui::TDBGrid>(*s.lista, "dbGrid\\w+")
                ->model()
                ->index(row, 0)
                .data(Qt::BackgroundRole);
        };
        // Rows alternate: even rows have no background set, and odd rows take the palette's Button
        // colour.
        QVERIFY(!bg(0).isValid());
        QCOMPARE(bg(1).value<QColor>(), QApplication::palette().color(QPalette::Button));
        QVERIFY(!bg(2).isValid());
    }

    // The row indicator marks the current row only, so it fits its narrow column with any
    // number of rows (numbers from 10 up were cut).
    void rowIndicator() {
        Clientes s;
        for (int i = 1; i <= 12; ++i)
            s.add("clientes", QString::number(i).rightJustified(6, '0'), QString("C%1").arg(i));
        open(*s.lista);
        QAbstractItemModel* m = testing::filho<ui::TDBGrid>(*s.lista, "dbGrid\\w+")->model();
        auto marks = [&] {
            QStringList out;
            for (int r = 0; r < m->rowCount(); ++r)
                out << m->headerData(r, Qt::Vertical).toString();
            return out;
        };
        // Twelve rows, of which only the current one is marked, leaves eleven empty headers.
        QCOMPARE(marks().count(QString()), 11);
        s.dm->cds.setCurrentRow(11);
        // Moving the current row to the last one moves the ▸ mark there, and still only one header
        // is marked.
        QCOMPARE(marks().indexOf(QStringLiteral("\u25B8")), 11);
        QCOMPARE(marks().count(QString()), 11);
        s.lista->btnFecharClick();
    }

    // The lookup hides inactive clients until asked, hands code and name back, and closes at once
    // (with its message) when there is nobody to show.
    void clientLookup() {
        Clientes s;
        Receiver receiver;
        receiver.window.show();
        // The lookup hands its choice to whatever screen is registered for its destination; here
        // Obras is tied to receiver.
        s.busca->registraDestino(registros::Destino::Obras, &receiver);
        s.add("clientes", "000001", "ZECA", "", "I");
        s.busca->destino = registros::Destino::Obras;
        open(*s.busca);
        // With only an inactive client and inactive clients hidden, the lookup closes itself with
        // its message; QTRY_VERIFY waits for that.
        QTRY_VERIFY(!s.busca->isVisible());
        QCOMPARE(messages().texts(), QStringList({"Nenhum cliente cadastrado, faça o cadastro do "
                                                  "cliente em Cadastros->Clientes->Novo."}));

        s.add("clientes", "000002", "ANA");
        messages().clear();
        open(*s.busca);
        QVERIFY(s.busca->isVisible());
        QCOMPARE(s.dm->cds.rowCount(), 1);
        // Ticking the box and filtering shows the inactive client as well. ZECA sorts after ANA,
        // so he is row 1, painted red.
        click(testing::filho<ui::TCheckBoxK>(*s.busca, "cbInativos|cbMostrarI\\w*"));
        click(testing::filho<ui::TBitBtnK>(*s.busca, "btnFiltrar"));
        QCOMPARE(s.dm->cds.rowCount(), 2);
        QVERIFY(testing::filho<ui::TDBGrid>(*s.busca, "dbGrid\\w+")->isRowRed(1));
        s.dm->cds.setCurrentRow(1);
        click(testing::filho<ui::TBitBtnK>(*s.busca, "btnSelecionar"));
        QVERIFY(!s.busca->isVisible());
        QCOMPARE(receiver.code->text(), QStringLiteral("000001"));
        QCOMPARE(receiver.name, QStringLiteral("ZECA"));
        // Selecting closes the lookup, fills the receiver with code and name, and puts focus on
        // its code field.
        QCOMPARE(receiver.window.focusWidget(), receiver.code);

        // The check box keeps its state to the next showing; a lookup opened for another
        // screen, or for none, only closes.
        s.busca->destino = registros::Destino::FiltroServicosObras;
        open(*s.busca);
        QVERIFY(testing::filho<ui::TCheckBoxK>(*s.busca, "cbInativos|cbMostrarI\\w*")->isChecked());
        QCOMPARE(s.dm->cds.rowCount(), 2);
        receiver.code->clear();
        click(testing::filho<ui::TBitBtnK>(*s.busca, "btnSelecionar"));
        QVERIFY(!s.busca->isVisible());
        // With no destination at all, selecting also only closes, and the cleared code stays
        // empty.
        s.busca->destino.reset();
        open(*s.busca);
        click(testing::filho<ui::TBitBtnK>(*s.busca, "btnSelecionar"));
        QVERIFY(!s.busca->isVisible());
        QCOMPARE(receiver.code->text(), QString());
        QVERIFY(messages().shown.isEmpty());
    }

    void providers() {
        Clientes s;
        // The list on an empty register opens the editor for the first provider.
        modalHost().scripts.push_back([&](QDialog& d) {
            auto& e = static_cast<TfDadosRegistro&>(d);
            QCOMPARE(e.windowTitle(), QStringLiteral("Inclusão de Novos Prestadores de Serviço"));
            type(e.edit("edNome"), "PEDREIRO JOAO");
            click(testing::filho<ui::TBitBtnK>(e, "btnGravar"));
            e.BitBtnK2Click();
        });
        open(*s.listaP);
        QCOMPARE(modalHost().opened, QStringList({"TfDadosPrestadores"}));
        QCOMPARE(messages().texts(), QStringList({"Prestador de serviço cadastrado com sucesso."}));
        QCOMPARE(s.dmP->cds.rowCount(), 1);
        QCOMPARE(s.listaP->windowTitle(), QStringLiteral("Manutenção de Prestadores de Serviço"));

        // Deletion is refused while a service entry names the provider, whatever works exist.
        const qint64 id = s.c.query("SELECT id FROM prestadores").integer(0, 0);
        // The work gets no client, so only the service entry links to the provider.
        s.c.execute("INSERT INTO obras (codigo) VALUES ('000099')");
        s.c.execute("INSERT INTO servicos (codigo) VALUES ('000001')");
        s.c.execute(
            "INSERT INTO servicosobras (idobra, idservico, idprestador) "
            "SELECT o.id, v.id, :id FROM obras o, servicos v WHERE o.codigo = '000099'",
            {{"id", id}});
        messages().clear();
        s.editorP->operacao = registros::Operacao::Excluir;
        open(*s.editorP);
        click(testing::filho<ui::TBitBtnK>(*s.editorP, "btnGravar"));
        QCOMPARE(
            messages().texts(),
            QStringList(
                {"O prestador de serviço não pode ser excluído pois está vinculado a um ou mais "
                 "lançamentos de serviços."}));
        s.c.execute("DELETE FROM servicosobras");
        // The new work's idcli takes the provider's id. The deletion that follows succeeds, so a
        // work's client link does not block a provider.
        s.c.execute("INSERT INTO obras (codigo, nome, idcli) VALUES ('000001', 'CASA', :id)",
                    {{"id", id}});
        click(testing::filho<ui::TBitBtnK>(*s.editorP, "btnGravar"));
        QCOMPARE(messages().last().text,
                 QStringLiteral("Prestador de serviço excluído com sucesso."));
        QCOMPARE(s.dmP->cds.rowCount(), 0);

        // The lookup opens on an empty grid without a message and hands back an empty code.
        Receiver receiver;
        s.buscaP->registraDestino(registros::Destino::ServicosObras, &receiver);
        s.buscaP->destino = registros::Destino::ServicosObras;
        messages().clear();
        receiver.code->setText("X");
        // Unlike the client lookup, the provider lookup stays open on an empty register and shows
        // no message.
        open(*s.buscaP);
        QVERIFY(s.buscaP->isVisible());
        QVERIFY(messages().shown.isEmpty());
        // The pattern matches either object name, and the provider lookup's box is cbMostrarI.
        QCOMPARE(testing::filho<ui::TCheckBoxK>(*s.buscaP, "cbInativos|cbMostrarI\\w*")->text(),
                 QStringLiteral("Mostrar Prestadores de Serviço Inativos"));
        QCOMPARE(
            testing::filho<ui::TCheckBoxK>(*s.buscaP, "cbInativos|cbMostrarI\\w*")->objectName(),
            QStringLiteral("cbMostrarI"));
        // Selecting on the empty grid writes an empty code, replacing the "X" set above.
        click(testing::filho<ui::TBitBtnK>(*s.buscaP, "btnSelecionar"));
        QCOMPARE(receiver.code->text(), QString());
    }

    // A failed write shows the warning with the database's own text and keeps what was typed.
    void failedInsertKeepsTheFields() {
        Clientes s;
        s.editor->operacao = registros::Operacao::Novo;
        open(*s.editor);
        type(s.editor->edit("edNome"), "ANA");
        // setText skips the field's date check, so an impossible date reaches the insert, which
        // the test expects to fail.
        s.editor->edit("edDCad")->setText("31/02/2024");  // set by code: never checked by the field
        click(testing::filho<ui::TBitBtnK>(*s.editor, "btnGravar"));
        QCOMPARE(messages().last().kind, ui::MessageKind::Warning);
        // The warning is the fixed text, then "\r", then "Mensagem de erro:  " and the database's
        // own text.
        QVERIFY(messages().last().text.startsWith(
            "Não consegui fazer a inclusão do novo cliente, tente novamente, caso o problema "
            "persista "
            "entre em contato com o suporte técnico.\rMensagem de erro:  "));
        // The typed name is kept so the user can try again, and no row is stored.
        QCOMPARE(s.editor->edit("edNome")->text(), QStringLiteral("ANA"));
        QCOMPARE(s.column("SELECT COUNT(*) FROM clientes"), QStringList({"0"}));
        s.editor->BitBtnK2Click();
    }
};

TARVENIL_TEST_MAIN(TestRegistros)
#include "tst_registros.moc"
