// Server mode against a real Firebird server on 127.0.0.1, started for this test by the project's
// own script: start-up from Config.INI, and two stations saving the same new client code at once.
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTest>
#include <functional>
#include <future>
#include <thread>

#include "accounts/contas.h"
#include "accounts/relatoriodaprestacao.h"
#include "app/dmconexao.h"
#include "app/fabertura.h"
#include "app/fconfigbancodados.h"
#include "app/settings.h"
#include "app/sistema.h"
#include "db/clientlibrary.h"
#include "db/database.h"
#include "db/dberror.h"
#include "entries/lancamentos.h"
#include "entries/tfetapas.h"
#include "entries/tflancamento.h"
#include "registers/cadastros.h"
#include "registers/clientes/clientes.h"
#include "registers/obras/obras.h"
#include "support/fixture.h"
#include "ui/controls.h"
#include "ui/editk.h"
#include "ui/gravacao.h"
#include "utilities/fbackup.h"
#include "utilities/fcabec.h"

using lancamentos::Tipo;
using testing::messages;

namespace {

// A station's registers and work entries over its own connection.
struct Station {
    app::Sistema sistema;
    registros::Cadastros& r = sistema.cadastros;
    lancamentos::Lancamentos& l = sistema.lancamentos;
    contas::Contas& k = sistema.contas;
    explicit Station(db::Connection& c) : sistema(c) {}
    // The work of `code` loaded in the entries screen, as the user types it.
    void load(const QString& code) {
        testing::open(*l.fLancamentosObras);
        testing::type(testing::filho<ui::TEditK>(*l.fLancamentosObras, "edCodObra"), code);
        testing::leave(testing::filho<ui::TEditK>(*l.fLancamentosObras, "edCodObra"));
    }
    int rows(Tipo t) { return l.dm->lista(t).rowCount(); }
};

// Two stations on the test server, each connected as its settings and Config.INI make it.
struct TwoStations {
    app::TdmConexao a, b;
    TwoStations(const app::Settings& settings, const QString& folder) : a(settings), b(settings) {
        a.configureServer(folder);
        b.configureServer(folder);
    }
};

}  // namespace

class TestServidor : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> root_;
    QString script_ = QStringLiteral(TARVENIL_SOURCE_DIR "/scripts/fbserver.sh");
    QString folder_;  // the PATH a station's Config.INI holds: server, port and folder
    app::Settings settings_;

    // Starts a server of this run's own in folder `name` of the root, with an empty database
    // folder `dados` beside it: gives that folder's PATH as a station's Config.INI holds it, and
    // the server's SYSDBA password in `password`. Empty when the server did not start.
    QString startServer(const QString& name, const QString& dados, QString& password) {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0))
            return {};
        const QString port = QString::number(probe.serverPort());
        probe.close();
        QProcess start;
        start.start(script_, {"start", root_->filePath(name), port});
        if (!start.waitForFinished(30000) || start.exitCode() != 0) {
            qWarning("%s", start.readAllStandardError().constData());
            return {};
        }
        password = QString::fromUtf8(start.readAllStandardOutput()).trimmed();
        QDir(root_->path()).mkdir(dados);
        return "127.0.0.1/" + port + ":" + root_->filePath(dados);
    }

  private Q_SLOTS:
    void initTestCase() {
        QDir().mkpath(TARVENIL_TEST_SERVERS);
        root_ = std::make_unique<QTemporaryDir>(TARVENIL_TEST_SERVERS "/servidor-XXXXXX");
        QVERIFY(root_->isValid());
        folder_ = startServer("server", "dados", settings_.databasePassword);
        QVERIFY(!folder_.isEmpty());
        QVERIFY(!settings_.databasePassword.isEmpty());
        try {
            db::createDatabase(db::ClientLibrary::systemLibrary(), folder_ + "/Tarvenil.fdb",
                               "SYSDBA", settings_.databasePassword);
        } catch (const db::DbError& e) {
            QFAIL(qPrintable(e.message()));
        }
    }
    void cleanupTestCase() {
        QProcess::execute(script_, {"stop", root_->filePath("server")});
        QVERIFY(!QFile::exists(root_->filePath("server/server.pid")));
    }
    void init() {
        messages().clear();
        ui::TraduzDialogos();
    }

    void startUpInServerMode() {
        testing::TempDeployment station;
        station.writeConfigIni(folder_);
        app::TdmConexao conexao(settings_);
        app::TfConfigBancoDados dialog(station.deployment(), settings_, conexao);
        const app::Deployment deployment = station.deployment();
        app::TfAbertura abertura(deployment, settings_, conexao, dialog);
        QVERIFY(abertura.FormShow());
        QCOMPARE(conexao.SQLCTarvenil.query("SELECT COUNT(*) FROM cabec").integer(0, 0), 1);

        app::Settings wrong = settings_;
        wrong.databasePassword = "errada";
        app::TdmConexao refused(wrong);
        app::TfAbertura again(deployment, wrong, refused, dialog);
        QVERIFY(!again.FormShow());
        QCOMPARE(messages().last().kind, ui::MessageKind::Error);
        QVERIFY2(messages().last().text.contains("user name and password are not defined"),
                 qPrintable(messages().last().text));
        QVERIFY(!messages().last().text.contains("errada"));
        QVERIFY(!messages().last().text.contains(settings_.databasePassword));
    }

    // The README's recipe for an office: a database made by the program's --create-database
    // (or a single-user one) copied into the server's folder, and a station folder that holds
    // only Config.INI and tarvenil.conf with the server's user and password. The real program
    // started there reaches its main window, whose session start writes to the server's database.
    void stationsAsTheReadmeSaysSetThemUp() {
        QTemporaryDir made;
        QProcess create;
        create.start(TARVENIL_EXECUTABLE,
                     {"--deploy-dir", made.filePath("novo"), "--create-database", "--single"});
        QVERIFY(create.waitForFinished(60000));
        QVERIFY2(create.exitCode() == 0, create.readAllStandardError().constData());
        const QString serverFolder = root_->filePath("receita");
        QVERIFY(QDir().mkpath(serverFolder));
        QVERIFY(QFile::copy(made.filePath("novo/Tarvenil.fdb"), serverFolder + "/Tarvenil.fdb"));

        testing::TempDeployment station;
        const QString path = folder_.section(':', 0, 0) + ':' + serverFolder;
        station.writeConfigIni(path);
        app::Settings settings;
        settings.databasePassword = settings_.databasePassword;
        QVERIFY(settings.save(station.deployment().settingsFile()));
        QCOMPARE(testing::filesIn(station.folder()), QStringList({"Config.INI", "tarvenil.conf"}));

        QTemporaryDir runtime;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("FIREBIRD_LOCK");
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TARVENIL_MESSAGES_FILE", station.file("mensagens.txt"));
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(TARVENIL_EXECUTABLE, {"--deploy-dir", station.folder()});
        QVERIFY(program.waitForStarted());
        app::TdmConexao server(settings_);
        server.configureServer(path);
        const auto recorded = [&] {
            return server.SQLCTarvenil.query("SELECT COUNT(*) FROM versao").integer(0, 0);
        };
        QTRY_COMPARE_WITH_TIMEOUT(recorded(), 1, 20000);
        QCOMPARE(program.state(), QProcess::Running);
        QVERIFY(!QFile::exists(station.file("mensagens.txt")));
        program.terminate();
        QVERIFY(program.waitForFinished(15000));
        server.SQLCTarvenil.close();
    }

    // Station B is saving code 000001 (its insert not yet committed) while station A's editor
    // saves the same code, proposed and left as it was: A never waits on B's lock, saves under
    // 000002 at once and says so. One row per client, nothing lost.
    void twoStationsSaveTheSameCode() {
        app::TdmConexao stationA(settings_), stationB(settings_);
        stationA.configureServer(folder_);
        stationB.configureServer(folder_);
        clientes::TdmClientes dm(stationA.SQLCTarvenil);
        clientes::TfDadosCli editor(dm);
        editor.operacao = registros::Operacao::Novo;
        editor.show();
        QCOMPARE(testing::filho<ui::TEditK>(editor, "edCodigo")->text(), QStringLiteral("000001"));
        editor.edit("edNome")->setText("CLIENTE DA ESTACAO A");

        // B holds its row for 5 s: a save that waited for it would take that long.
        std::promise<void> inserted;
        std::thread b([&] {
            db::Connection& c = stationB.SQLCTarvenil;
            c.startTransaction();
            c.execute(
                "INSERT INTO clientes (codigo, nome, ai, mi) VALUES ('000001', 'CLIENTE DA ESTACAO "
                "B', 'A', '')");
            inserted.set_value();
            std::this_thread::sleep_for(std::chrono::seconds(5));
            c.commit();
        });
        inserted.get_future().wait();
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(testing::filho<ui::TBitBtnK>(editor, "btnGravar"), Qt::LeftButton);
        const qint64 elapsed = clock.elapsed();
        b.join();

        QVERIFY2(elapsed < 2500, qPrintable(QString::number(elapsed)));
        QCOMPARE(messages().texts(),
                 QStringList({"O código 000001 foi usado por outra estação; o registro foi "
                              "gravado com o código 000002."}));
        QCOMPARE(messages().last().kind, ui::MessageKind::Information);
        QCOMPARE(testing::filho<ui::TEditK>(editor, "edCodigo")->text(), QStringLiteral("000003"));
        const db::RowSet rows =
            stationB.SQLCTarvenil.query("SELECT codigo, nome FROM clientes ORDER BY codigo");
        QCOMPARE(rows.rowCount(), 2);
        QCOMPARE(rows.text(0, 0) + rows.text(0, 1), QStringLiteral("000001CLIENTE DA ESTACAO B"));
        QCOMPARE(rows.text(1, 0) + rows.text(1, 1), QStringLiteral("000002CLIENTE DA ESTACAO A"));
        editor.BitBtnK2Click();
    }

    // Station A shows a work while station B adds and deletes its entries, each through the
    // real screens: A sees B's entries after its next reload; A altering an entry that B deleted
    // gets the not-found message, before and after opening it, and the totals of the rows it
    // shows; nothing is lost or doubled. Then B records a payment, which A's received total and
    // statement show after A reloads.
    void twoStationsKeepOneLedger() {
        TwoStations two(settings_, folder_);
        app::TdmConexao &conA = two.a, &conB = two.b;
        db::Connection& b = conB.SQLCTarvenil;
        b.execute("INSERT INTO obras (codigo, nome) VALUES ('000050', 'GALPAO')");
        b.execute(
            "INSERT INTO materiais (codigo, descricao, unidade, valor, ai) VALUES "
            "('            900', 'TELHA', 'UN', 12.5, 'A')");
        b.execute(
            "INSERT INTO servicos (codigo, descricao, unidade, valor, ai) VALUES "
            "('000900', 'COBERTURA', 'M2', 40, 'A')");
        Station a(conA.SQLCTarvenil), sb(b);
        a.load("50");
        sb.load("50");
        QCOMPARE(a.rows(Tipo::Materiais), 0);

        // B records a material and a service.
        for (lancamentos::TfLancamentoObra* d :
             {static_cast<lancamentos::TfLancamentoObra*>(sb.l.fMateriaisObras.get()),
              static_cast<lancamentos::TfLancamentoObra*>(sb.l.fServicosObras.get())}) {
            d->operacao = registros::Operacao::Novo;
            testing::open(*d);
            testing::type(testing::filho<ui::TEditK>(*d, "edCodMaterial|edCodServico"), "900");
            testing::leave(testing::filho<ui::TEditK>(*d, "edCodMaterial|edCodServico"));
            testing::type(testing::filho<ui::TEditK>(*d, "edQuantidade"), "2");
            testing::leave(testing::filho<ui::TEditK>(*d, "edQuantidade"));
            QTest::mouseClick(testing::filho<ui::TBitBtnK>(*d, "btnGravar"), Qt::LeftButton);
            d->btnFecharClick();
        }
        QCOMPARE(sb.rows(Tipo::Materiais), 1);
        QCOMPARE(a.rows(Tipo::Materiais), 0);  // not before A reloads
        a.load("50");
        QCOMPARE(a.rows(Tipo::Materiais), 1);
        QCOMPARE(a.rows(Tipo::Servicos), 1);
        QCOMPARE(testing::filho<ui::TLabelK>(*a.l.fLancamentosObras, "lbTotal")->text(),
                 QStringLiteral("Valor total de materiais + serviços:R$ 105,00"));

        // B deletes the material A has selected; A's "Alterar Lançamento" finds it gone.
        messages().clear();
        messages().answers = {true};
        QTest::mouseClick(
            testing::filho<ui::TBitBtnK>(*sb.l.fLancamentosObras, "btnExcluirMaterial"),
            Qt::LeftButton);
        const QString notFound =
            "O lançamento não foi encontrado, tente novamente, caso o problema persista entre em "
            "contato com o suporte técnico.";
        auto& dialogA = *a.l.fMateriaisObras;
        dialogA.operacao = registros::Operacao::Alterar;
        testing::open(dialogA);
        QTRY_VERIFY(!dialogA.isVisible());
        QCOMPARE(messages().last().text, notFound);
        QCOMPARE(a.rows(Tipo::Materiais), 0);
        QCOMPARE(testing::filho<ui::TLabelK>(*a.l.fLancamentosObras, "lbTotalMateriais")->text(),
                 QStringLiteral("Valor total de materiais: R$ 0,00"));
        QCOMPARE(testing::filho<ui::TLabelK>(*a.l.fLancamentosObras, "lbTotal")->text(),
                 QStringLiteral("Valor total de materiais + serviços:R$ 80,00"));

        // A opens the service; B deletes it meanwhile; A's save changes nothing and says so.
        auto& servicoA = *a.l.fServicosObras;
        servicoA.operacao = registros::Operacao::Alterar;
        testing::open(servicoA);
        QCOMPARE(testing::filho<ui::TEditK>(servicoA, "edCodServico")->text(),
                 QStringLiteral("000900"));
        testing::open(*sb.l.fLancamentosObras);
        QTest::mouseClick(
            testing::filho<ui::TBitBtnK>(*sb.l.fLancamentosObras, "btnExcluirServico"),
            Qt::LeftButton);
        QCOMPARE(messages().last().text, QStringLiteral("Lançamento excluído com sucesso."));
        testing::open(servicoA);
        QTest::mouseClick(testing::filho<ui::TBitBtnK>(servicoA, "btnGravar"), Qt::LeftButton);
        QCOMPARE(messages().last().text, notFound);
        QVERIFY(!servicoA.isVisible());
        QCOMPARE(b.query("SELECT COUNT(*) FROM materiaisobras").integer(0, 0), 0);
        QCOMPARE(b.query("SELECT COUNT(*) FROM servicosobras").integer(0, 0), 0);
        QCOMPARE(testing::filho<ui::TLabelK>(*a.l.fLancamentosObras, "lbTotal")->text(),
                 QStringLiteral("Valor total de materiais + serviços:R$ 0,00"));

        // B records a client payment through its dialog; A's received total and statement
        // show it after A's next reload.
        auto& pagamentoB = *sb.k.fPagamentoObra;
        pagamentoB.operacao = registros::Operacao::Novo;
        testing::open(pagamentoB);
        testing::type(testing::filho<ui::TEditK>(pagamentoB, "edValor"), "1500,25");
        testing::leave(testing::filho<ui::TEditK>(pagamentoB, "edValor"));
        QTest::mouseClick(testing::filho<ui::TBitBtnK>(pagamentoB, "btnGravar"), Qt::LeftButton);
        QCOMPARE(messages().last().text, QStringLiteral("Pagamento registrado com sucesso."));
        pagamentoB.btnFecharClick();
        a.l.aberta->recarrega();
        QCOMPARE(testing::filho<ui::TLabelK>(*a.l.fLancamentosObras, "lbTotalRecebido")->text(),
                 QStringLiteral("Valor recebido do cliente: R$ 1.500,25"));
        QCOMPARE(contas::dadosDaPrestacao(*a.l.aberta, *a.k.dmPagamentos, {}, {}, {}).valores.pago,
                 (db::Numeric{150025, -2}));
    }

    // Stages on two stations: stages one station adds and an entry it moves to another stage
    // show on the other after a reload; a stage the other station uses while this one is
    // deleting it stays, with its entry, and the user is told why.
    void stagesAcrossStations() {
        TwoStations two(settings_, folder_);
        db::Connection& b = two.b.SQLCTarvenil;
        b.execute("INSERT INTO obras (codigo, nome) VALUES ('000060', 'SOBRADO')");
        b.execute(
            "INSERT INTO materiais (codigo, descricao, unidade, valor, ai) VALUES "
            "('            960', 'TIJOLO', 'UN', 1.5, 'A')");
        Station a(two.a.SQLCTarvenil), sb(b);
        a.load("60");
        sb.load("60");
        testing::open(*sb.l.fEtapas);
        QTest::mouseClick(testing::filho<ui::TBitBtnK>(*sb.l.fEtapas, "btnModelo"),
                          Qt::LeftButton);
        sb.l.fEtapas->fecha();
        QCOMPARE(sb.l.aberta->etapas().size(), 9);

        auto& dialogA = *a.l.fMateriaisObras;
        auto* etapaA = testing::filho<ui::TComboBoxK>(dialogA, "cbEtapa");
        dialogA.operacao = registros::Operacao::Novo;
        testing::open(dialogA);
        QCOMPARE(etapaA->count(), 1);  // not before A reloads
        dialogA.btnFecharClick();
        a.load("60");
        testing::open(dialogA);
        QCOMPARE(etapaA->count(), 10);
        testing::type(testing::filho<ui::TEditK>(dialogA, "edCodMaterial"), "960");
        testing::leave(testing::filho<ui::TEditK>(dialogA, "edCodMaterial"));
        etapaA->setFocus();
        QTest::keyClick(etapaA, Qt::Key_3);
        QTest::mouseClick(testing::filho<ui::TBitBtnK>(dialogA, "btnGravar"), Qt::LeftButton);
        QCOMPARE(messages().last().text, QStringLiteral("Material lançado com sucesso."));
        dialogA.btnFecharClick();

        // B moves A's entry to the foundation; A sees it there after its reload.
        const auto etapaDaLinha = [](Station& st) {
            return st.l.dm->lista(Tipo::Materiais).value(0, QStringLiteral("ETAPA")).toString();
        };
        sb.l.aberta->recarrega();
        QCOMPARE(etapaDaLinha(sb), QStringLiteral("ESTRUTURA"));
        auto& dialogB = *sb.l.fMateriaisObras;
        dialogB.operacao = registros::Operacao::Alterar;
        testing::open(dialogB);
        testing::filho<ui::TComboBoxK>(dialogB, "cbEtapa")->setCurrentIndex(2);
        QTest::mouseClick(testing::filho<ui::TBitBtnK>(dialogB, "btnGravar"), Qt::LeftButton);
        QCOMPARE(etapaDaLinha(sb), QStringLiteral("FUNDAÇÃO"));
        QCOMPARE(etapaDaLinha(a), QStringLiteral("ESTRUTURA"));
        a.l.aberta->recarrega();
        QCOMPARE(etapaDaLinha(a), QStringLiteral("FUNDAÇÃO"));

        // A deletes "ALVENARIA", which has no entries, while B records one in it.
        lancamentos::TfEtapas& etapasA = *a.l.fEtapas;
        testing::open(etapasA);
        const qint64 alvenaria = a.l.aberta->etapas().at(3).id;
        a.l.dm->etapas().cdsEtapas.setCurrentRow(3);
        messages().clear();
        messages().answers = {true};
        messages().onShow = [&](const testing::RecordingMessages::Shown& m) {
            if (m.text.startsWith(QStringLiteral("Deseja realmente excluir a etapa ALVENARIA")))
                b.execute(QStringLiteral("INSERT INTO materiaisobras (idobra, data, idmaterial, "
                                         "quant, valor, obs, idetapa) SELECT idobra, data, "
                                         "idmaterial, 1, 1.5, '', %1 FROM materiaisobras")
                              .arg(alvenaria));
        };
        QTest::mouseClick(testing::filho<ui::TBitBtnK>(etapasA, "btnExcluir"), Qt::LeftButton);
        messages().onShow = nullptr;
        QCOMPARE(messages().last().text,
                 QStringLiteral("Outra estação acabou de lançar nesta etapa, a etapa não foi "
                                "excluída. Confira os lançamentos e tente novamente."));
        QCOMPARE(b.query(QStringLiteral("SELECT COUNT(*) FROM materiaisobras WHERE idetapa = %1")
                             .arg(alvenaria))
                     .integer(0, 0),
                 1);
        QCOMPARE(a.l.aberta->etapas().size(), 9);
        QCOMPARE(a.rows(Tipo::Materiais), 2);  // A's screen reloaded: B's entry shows
        etapasA.fecha();
    }

    // Two stations alter the same record: the later save is refused and says so, shows what
    // the other stored, and goes in when saved again. No change is lost without a word.
    void laterSaveOfARecordAnotherStationChanged() {
        TwoStations two(settings_, folder_);
        app::TdmConexao &conA = two.a, &conB = two.b;
        db::Connection& b = conB.SQLCTarvenil;
        b.execute(
            "INSERT INTO clientes (codigo, nome, ai, dcad) VALUES "
            "('000071', 'ANA', 'A', '2024-01-15')");
        b.execute("INSERT INTO obras (codigo, nome) VALUES ('000071', 'CASA')");
        b.execute(
            "INSERT INTO materiais (codigo, descricao, unidade, valor, ai) VALUES "
            "('            971', 'CAL', 'SC', 9, 'A')");
        const qint64 obra = b.query("SELECT id FROM obras WHERE codigo = '000071'").integer(0, 0);
        b.execute(
            "INSERT INTO materiaisobras (idobra, data, idmaterial, quant, valor, obs) "
            "SELECT :o, '2024-03-01', id, 1, 9, 'A' FROM materiais WHERE codigo LIKE '%971'",
            {{"o", obra}});
        b.execute(
            "INSERT INTO pagamentos (idobra, data, valor, obs) VALUES "
            "(:o, '2024-03-01', 100, 'A')",
            {{"o", obra}});
        Station station(conA.SQLCTarvenil);
        registros::Cadastros& r = station.r;
        lancamentos::Lancamentos& a = station.l;
        contas::Contas& k = station.k;
        station.load("71");

        struct Case {
            const char* name;
            std::function<QDialog&()> open;  // A's editor on the record, as the user opens it
            std::function<ui::TEditK*()> field;
            std::function<QAbstractButton*()> save;
            QString table, column, saved;
            QString key = QStringLiteral("idobra = :o");  // this test's row, among others'
        };
        const auto editor = [&](registros::TfManutRegistro& list, db::DataSet& rows,
                                registros::TfDadosRegistro& e) -> QDialog& {
            list.escolheModo(registros::Ordem::Codigo);
            rows.locatePrefix("CODIGO", "000071");
            e.operacao = registros::Operacao::Alterar;
            testing::open(e);
            return e;
        };
        const std::vector<Case> cases{
            {"client",
             [&]() -> QDialog& { return editor(*r.fManutCli, r.dmClientes->cds, *r.fDadosCli); },
             [&] { return r.fDadosCli->edit("edNome"); },
             [&] { return testing::filho<ui::TBitBtnK>(*r.fDadosCli, "btnGravar"); }, "clientes",
             "nome", "Cliente alterado com sucesso.", "codigo = '000071'"},
            {"work",
             [&]() -> QDialog& { return editor(*r.fManutObras, r.dmObras->cds, *r.fDadosObras); },
             [&] { return r.fDadosObras->edit("edNome"); },
             [&] { return testing::filho<ui::TBitBtnK>(*r.fDadosObras, "btnGravar"); }, "obras",
             "nome", "Obra alterada com sucesso.", "codigo = '000071'"},
            {"entry",
             [&]() -> QDialog& {
                 a.fMateriaisObras->operacao = registros::Operacao::Alterar;
                 testing::open(*a.fMateriaisObras);
                 return *a.fMateriaisObras;
             },
             [&] { return testing::filho<ui::TEditK>(*a.fMateriaisObras, "edObs"); },
             [&] { return testing::filho<ui::TBitBtnK>(*a.fMateriaisObras, "btnGravar"); },
             "materiaisobras", "obs", "Lançamento de material alterado com sucesso."},
            {"payment",
             [&]() -> QDialog& {
                 testing::open(*k.fPagamentosObra);
                 k.fPagamentoObra->operacao = registros::Operacao::Alterar;
                 testing::open(*k.fPagamentoObra);
                 return *k.fPagamentoObra;
             },
             [&] { return testing::filho<ui::TEditK>(*k.fPagamentoObra, "edObs"); },
             [&] { return testing::filho<ui::TBitBtnK>(*k.fPagamentoObra, "btnGravar"); },
             "pagamentos", "obs", "Pagamento alterado com sucesso."},
        };
        for (const Case& c : cases) {
            const QString stored =
                QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(c.column, c.table, c.key);
            QDialog& d = c.open();
            testing::type(c.field(), "DE A");
            b.execute(
                QStringLiteral("UPDATE %1 SET %2 = 'DE B' WHERE %3").arg(c.table, c.column, c.key),
                db::paramsUsedBy(c.key, {{"o", obra}}));
            QTest::mouseClick(c.save(), Qt::LeftButton);
            QCOMPARE(messages().last().text, ui::mudouEmOutraEstacao());
            QVERIFY2(d.isVisible(), c.name);  // open still, for the user to decide again
            QCOMPARE(b.query(stored, db::paramsUsedBy(c.key, {{"o", obra}})).text(0, 0),
                     QStringLiteral("DE B"));
            QCOMPARE(c.field()->text(), QStringLiteral("DE B"));  // what is stored now

            testing::type(c.field(), "DE A DE NOVO");
            QTest::mouseClick(c.save(), Qt::LeftButton);
            QCOMPARE(messages().last().text, c.saved);
            QCOMPARE(b.query(stored, db::paramsUsedBy(c.key, {{"o", obra}})).text(0, 0),
                     QStringLiteral("DE A DE NOVO"));
            if (d.isVisible())
                d.close();
        }
        if (k.fPagamentosObra->isVisible())
            k.fPagamentosObra->close();
        for (const char* sql :
             {"DELETE FROM materiaisobras WHERE idobra = :o",
              "DELETE FROM pagamentos WHERE idobra = :o", "DELETE FROM obras WHERE id = :o"})
            b.execute(sql, {{"o", obra}});
        b.execute("DELETE FROM materiais WHERE codigo LIKE '%971'");
        b.execute("DELETE FROM clientes WHERE codigo = '000071'");
    }

    // Station A has a new material entry, service entry or payment typed for a work that station
    // B deletes before A saves: A is told the work is gone, and nothing is stored for it.
    void nothingStoredForAWorkAnotherStationDeleted() {
        TwoStations two(settings_, folder_);
        app::TdmConexao &conA = two.a, &conB = two.b;
        db::Connection& b = conB.SQLCTarvenil;
        b.execute(
            "INSERT INTO materiais (codigo, descricao, unidade, valor, ai) VALUES "
            "('            901', 'CAL', 'SC', 9, 'A')");
        b.execute(
            "INSERT INTO servicos (codigo, descricao, unidade, valor, ai) VALUES "
            "('000901', 'REBOCO', 'M2', 30, 'A')");
        Station station(conA.SQLCTarvenil);
        lancamentos::Lancamentos& a = station.l;
        contas::Contas& k = station.k;
        const auto deleteTheWork = [&] {  // as B's works register deletes one
            db::Transaction t(b);
            for (const char* sql :
                 {"DELETE FROM materiaisobras WHERE idobra = :id",
                  "DELETE FROM servicosobras WHERE idobra = :id",
                  "DELETE FROM pagamentos WHERE idobra = :id", "DELETE FROM obras WHERE id = :id"})
                b.execute(sql, {{"id", a.aberta->id()}});
            t.commit();
        };
        const QString goneEntry =
            "A obra ou o item do lançamento não foi encontrado, ele pode ter sido excluído por "
            "outra estação. O lançamento não foi gravado.";
        for (lancamentos::TfLancamentoObra* d :
             {static_cast<lancamentos::TfLancamentoObra*>(a.fMateriaisObras.get()),
              static_cast<lancamentos::TfLancamentoObra*>(a.fServicosObras.get())}) {
            b.execute("INSERT INTO obras (codigo, nome) VALUES ('000051', 'MURO')");
            station.load("51");
            d->operacao = registros::Operacao::Novo;
            testing::open(*d);
            testing::type(testing::filho<ui::TEditK>(*d, "edCodMaterial|edCodServico"), "901");
            testing::leave(testing::filho<ui::TEditK>(*d, "edCodMaterial|edCodServico"));
            testing::type(testing::filho<ui::TEditK>(*d, "edQuantidade"), "3");
            testing::leave(testing::filho<ui::TEditK>(*d, "edQuantidade"));
            deleteTheWork();
            QTest::mouseClick(testing::filho<ui::TBitBtnK>(*d, "btnGravar"), Qt::LeftButton);
            QCOMPARE(messages().last().text, goneEntry);
            QVERIFY(!d->isVisible());
        }
        b.execute("INSERT INTO obras (codigo, nome) VALUES ('000051', 'MURO')");
        station.load("51");
        auto& pagamento = *k.fPagamentoObra;
        pagamento.operacao = registros::Operacao::Novo;
        testing::open(pagamento);
        testing::type(testing::filho<ui::TEditK>(pagamento, "edValor"), "700");
        testing::leave(testing::filho<ui::TEditK>(pagamento, "edValor"));
        deleteTheWork();
        QTest::mouseClick(testing::filho<ui::TBitBtnK>(pagamento, "btnGravar"), Qt::LeftButton);
        QCOMPARE(messages().last().text,
                 QStringLiteral("A obra não foi encontrada, ela pode ter sido excluída por outra "
                                "estação. O pagamento não foi registrado."));
        // Not a row without its work.
        for (const char* table : {"materiaisobras", "servicosobras", "pagamentos"})
            QCOMPARE(b.query(QStringLiteral("SELECT COUNT(*) FROM %1 t WHERE NOT EXISTS (SELECT 1 "
                                            "FROM obras o WHERE o.id = t.idobra)")
                                 .arg(table))
                         .integer(0, 0),
                     0);
    }

    // A material no entry uses, deleted on station B while station A saves an entry for it:
    // whichever commits first wins, the other is told in the house's words, and no entry is
    // left pointing at nothing. B loses when A's entry is in the middle of its save (committed
    // while B's deletion waits on it); A loses when B's deletion is.
    void deletedMaterialRacesAnEntryForIt() {
        TwoStations two(settings_, folder_);
        app::TdmConexao &conA = two.a, &conB = two.b;
        db::Connection& a = conA.SQLCTarvenil;
        db::Connection& b = conB.SQLCTarvenil;
        a.execute("INSERT INTO obras (codigo, nome) VALUES ('000081', 'GALPAO')");
        Station sa(a), sb(b);
        const auto material = [&](const char* code) {
            b.execute(
                "INSERT INTO materiais (codigo, descricao, unidade, valor, ai) VALUES "
                "(:c, 'AREIA', 'M3', 80, 'A')",
                {{"c", QString(12, u' ') + code}});
            return b
                .query("SELECT id FROM materiais WHERE codigo = :c",
                       {{"c", QString(12, u' ') + code}})
                .integer(0, 0);
        };
        const auto orphans = [&] {
            return b
                .query(
                    "SELECT COUNT(*) FROM materiaisobras e WHERE NOT EXISTS (SELECT 1 FROM "
                    "materiais m WHERE m.id = e.idmaterial)")
                .integer(0, 0);
        };
        const auto later = [](db::Connection& c) {  // commits while the other one waits on it
            return std::thread([&c] {
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                c.commit();
            });
        };

        // B's register deletes it while A's entry is being saved.
        const qint64 m1 = material("981");
        a.startTransaction();
        a.execute(
            "INSERT INTO materiaisobras (idobra, data, idmaterial, quant, valor, obs) "
            "SELECT id, '2024-05-02', :m, 2, 80, '' FROM obras WHERE codigo = '000081'",
            {{"m", m1}});
        auto& lista = *sb.r.fManutMateriais;
        auto& editor = *sb.r.fDadosMateriais;
        lista.escolheModo(registros::Ordem::Codigo);
        QVERIFY(sb.r.dmMateriais->cds.locatePrefix("CODIGO", QString(12, u' ') + "981"));
        editor.operacao = registros::Operacao::Excluir;
        testing::open(editor);
        std::thread commitA = later(a);
        QTest::mouseClick(testing::filho<ui::TBitBtnK>(editor, "btnGravar"), Qt::LeftButton);
        commitA.join();
        QCOMPARE(messages().last().text,
                 QStringLiteral("O material não pode ser excluído pois está vinculado a um ou "
                                "mais lançamentos de obras."));
        editor.BitBtnK2Click();
        QCOMPARE(b.query("SELECT COUNT(*) FROM materiais WHERE id = :m", {{"m", m1}}).integer(0, 0),
                 1);

        // A's entry screen saves one while B's deletion is being committed.
        const qint64 m2 = material("982");
        sa.load("81");
        auto& d = *sa.l.fMateriaisObras;
        d.operacao = registros::Operacao::Novo;
        testing::open(d);
        testing::type(testing::filho<ui::TEditK>(d, "edCodMaterial|edCodServico"), "982");
        testing::leave(testing::filho<ui::TEditK>(d, "edCodMaterial|edCodServico"));
        testing::type(testing::filho<ui::TEditK>(d, "edQuantidade"), "1");
        testing::leave(testing::filho<ui::TEditK>(d, "edQuantidade"));
        b.startTransaction();
        b.execute("DELETE FROM materiais WHERE id = :m", {{"m", m2}});
        std::thread commitB = later(b);
        QTest::mouseClick(testing::filho<ui::TBitBtnK>(d, "btnGravar"), Qt::LeftButton);
        commitB.join();
        QCOMPARE(messages().last().text,
                 QStringLiteral("Material não cadastrado, tente outro código, faça a busca de um "
                                "material já cadastrado ou cadastre um novo material."));
        QCOMPARE(orphans(), 0);
        QCOMPARE(b.query("SELECT COUNT(*) FROM materiaisobras WHERE idmaterial = :m", {{"m", m1}})
                     .integer(0, 0),
                 1);
    }

    // Two stations start at once on a database an older program made: each upgrades what it
    // can without waiting for the other; no step is made twice, the next start completes
    // whatever a clash left, and then nothing remains to do.
    void twoStationsUpgradeAtOnce() {
        app::TdmConexao a(settings_), b(settings_);
        a.configureServer(folder_);
        b.configureServer(folder_);
        testing::removeNewObjects(a.SQLCTarvenil);
        std::promise<void> go;
        std::shared_future<void> ready = go.get_future().share();
        QStringList madeA, madeB;
        std::thread ta([&] {
            ready.wait();
            madeA = db::atualizaEsquema(a.SQLCTarvenil);
        });
        std::thread tb([&] {
            ready.wait();
            madeB = db::atualizaEsquema(b.SQLCTarvenil);
        });
        go.set_value();
        ta.join();
        tb.join();
        QStringList both = madeA + madeB;
        both.removeDuplicates();
        QCOMPARE(both.size(), madeA.size() + madeB.size());  // nothing made twice
        a.SQLCTarvenil.close();
        const QStringList rest = db::atualizaEsquema(a.SQLCTarvenil);
        QCOMPARE((both + rest).size(), 21);
        QCOMPARE(db::atualizaEsquema(a.SQLCTarvenil), QStringList());
        QCOMPARE(b.SQLCTarvenil.query("SELECT COUNT(*) FROM pagamentos").integer(0, 0), 0);
    }

    // A station backs the server's database up into a file of its own; on the server (the
    // program's folder is the database's folder) a restore is refused while another station is
    // attached, and replaces the database once nobody is.
    void backupAndRestore() {
        app::TdmConexao station(settings_), other(settings_);
        station.configureServer(folder_);
        db::Connection& c = station.SQLCTarvenil;
        c.execute("UPDATE cabec SET cabec1 = 'ANTES'");
        testing::TempDeployment local;
        testing::ScriptedFiles files;
        files.answers = {local.file("servidor.gbk")};
        utilitarios::TfBackup backup(c);
        QTest::mouseClick(testing::filho<ui::TBitBtnK>(backup, "btnBackup"), Qt::LeftButton);
        QCOMPARE(messages().last().text,
                 "Backup feito com sucesso, o backup foi salvo em:" + local.file("servidor.gbk"));
        QVERIFY(QFileInfo(local.file("servidor.gbk")).size() > 0);
        c.execute("UPDATE cabec SET cabec1 = 'DEPOIS'");

        other.configureServer(folder_);
        QCOMPARE(other.SQLCTarvenil.query("SELECT cabec1 FROM cabec").text(0, 0), "DEPOIS");
        utilitarios::TfRestauraBackup restore(c, root_->filePath("dados") + "/");
        bool ended = false;
        restore.terminate = [&] { ended = true; };
        files.answers = {local.file("servidor.gbk"), local.file("servidor.gbk")};
        QTest::mouseClick(testing::filho<ui::TBitBtnK>(restore, "btnRestaura"), Qt::LeftButton);
        QCOMPARE(messages().last().text,
                 QStringLiteral("Não foi possível fazer o restauração do backup, tente novamente, "
                                "caso o problema persista, entre em contato com o suporte "
                                "técnico."));
        QVERIFY(!ended);
        QCOMPARE(other.SQLCTarvenil.query("SELECT cabec1 FROM cabec").text(0, 0), "DEPOIS");
        QCOMPARE(QDir(root_->filePath("dados")).entryList(QDir::Files),
                 QStringList({"Tarvenil.fdb"}));

        other.SQLCTarvenil.close();
        QTest::mouseClick(testing::filho<ui::TBitBtnK>(restore, "btnRestaura"), Qt::LeftButton);
        QCOMPARE(messages().last().text,
                 QStringLiteral("Restauração efetuada com sucesso, para concluir o processo de "
                                "restauração do backup o sistema precisa vai ser fechado."));
        QVERIFY(ended);
        QCOMPARE(QDir(root_->filePath("dados")).entryList(QDir::Files),
                 QStringList({"Tarvenil.fdb"}));
        other.configureServer(folder_);
        QCOMPARE(other.SQLCTarvenil.query("SELECT cabec1 FROM cabec").text(0, 0), "ANTES");
        QCOMPARE(other.SQLCTarvenil.query("SELECT COUNT(*) FROM clientes").integer(0, 0), 2);
    }

    // The server goes away under an open station (stopped, as a shutdown or a power cut ends
    // it): the next action, whose connection breaks, and the one after it, whose new connection
    // is refused, each say in Portuguese that the server cannot be reached, with the database's
    // own text as the details.
    void serverGoneUnderAStation() {
        QString password;
        const QString folder = startServer("parado", "parado-dados", password);
        QVERIFY(!folder.isEmpty());
        app::Settings settings = settings_;
        settings.databasePassword = password;
        app::TdmConexao conexao(settings);
        try {
            db::createDatabase(db::ClientLibrary::systemLibrary(), folder + "/Tarvenil.fdb",
                               "SYSDBA", password);
            conexao.configureServer(folder);
        } catch (const db::DbError& e) {
            QFAIL(qPrintable(e.message()));
        }
        conexao.SQLCTarvenil.execute("INSERT INTO obras (codigo, nome) VALUES ('000060', 'PONTE')");
        Station station(conexao.SQLCTarvenil);
        station.load("60");
        QCOMPARE(testing::filho<ui::TEditK>(*station.l.fLancamentosObras, "edNomeObra")->text(),
                 QStringLiteral("PONTE"));

        QProcess::execute(script_, {"stop", root_->filePath("parado")});
        messages().clear();
        station.load("60");
        station.load("60");
        QCOMPARE(messages().shown.size(), 2);
        for (const auto& m : messages().shown) {
            QCOMPARE(m.kind, ui::MessageKind::Error);
            QCOMPARE(m.caption, QStringLiteral("Erro"));
            QCOMPARE(m.text,
                     QStringLiteral("Não consegui me comunicar com o servidor do banco de dados, "
                                    "verifique se o servidor está ligado e se a rede está "
                                    "conectada e tente novamente, caso o problema persista entre "
                                    "em contato com o suporte técnico."));
        }
        QCOMPARE(messages().shown.at(0).details,
                 QStringLiteral("Error reading data from the connection."));
        QVERIFY2(messages().shown.at(1).details.startsWith(
                     "Unable to complete network request to host \"127.0.0.1\"."),
                 qPrintable(messages().shown.at(1).details));
    }
};

TARVENIL_TEST_MAIN(TestServidor)
#include "tst_servidor.moc"
