// The program's own user on a real Firebird server, made by the program's --prepare-server: what
// it may do (everything the program does) and what it may not (other databases, other users);
// an older installation's SYSDBA database taken over; and the wire's encryption, required by
// default and optional by a setting.
#include <unistd.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTest>

#include "accounts/contas.h"
#include "app/dmconexao.h"
#include "app/fabertura.h"
#include "app/fconfigbancodados.h"
#include "app/preparaservidor.h"
#include "app/settings.h"
#include "app/sistema.h"
#include "db/clientlibrary.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/servicemanager.h"
#include "db/wirecrypt.h"
#include "entries/lancamentos.h"
#include "entries/tflancamento.h"
#include "registers/cadastros.h"
#include "registers/clientes/clientes.h"
#include "support/fixture.h"
#include "ui/controls.h"
#include "ui/editk.h"
#include "utilities/fbackup.h"

using testing::messages;

namespace {

// What one run of the preparation printed.
struct Preparo {
    int code = -1;
    QString out, err;
};

// A station's settings: the program's user, or the old SYSDBA ones.
app::Settings station(const QString& user, const QString& password,
                      const QString& encryption = {}) {
    app::Settings s;
    s.databaseUser = user;
    s.databasePassword = password;
    if (!encryption.isEmpty())
        s.databaseEncryption = encryption;
    return s;
}

QString context(db::Connection& c, const char* name) {
    return c
        .query(QStringLiteral("SELECT RDB$GET_CONTEXT('SYSTEM', '%1') FROM rdb$database")
                   .arg(QLatin1String(name)))
        .text(0, 0);
}

}  // namespace

class TestDireitos : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> root_;
    QString script_ = QStringLiteral(TARVENIL_SOURCE_DIR "/scripts/fbserver.sh");
    QString server_;  // "127.0.0.1/port" of the server with Firebird's default configuration
    QString admin_;   // its SYSDBA password
    const QString senha_ = QStringLiteral("Obra's 2026 senha");

    // Starts a server of this run in folder `name`; gives "127.0.0.1/port", empty on failure.
    QString startServer(const QString& name, QString& password, const QString& wireCrypt = {}) {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0))
            return {};
        const QString port = QString::number(probe.serverPort());
        probe.close();
        QStringList args = {"start", root_->filePath(name), port};
        if (!wireCrypt.isEmpty())
            args << wireCrypt;
        QProcess start;
        start.start(script_, args);
        if (!start.waitForFinished(30000) || start.exitCode() != 0) {
            qWarning("%s", start.readAllStandardError().constData());
            return {};
        }
        password = QString::fromUtf8(start.readAllStandardOutput()).trimmed();
        return "127.0.0.1/" + port;
    }
    // A folder of the servers' root, made empty.
    QString folder(const QString& name) {
        QDir(root_->path()).mkpath(name);
        return root_->filePath(name);
    }
    // The program's --prepare-server, its passwords typed on standard input.
    Preparo prepare(const QStringList& args, const QString& input, const QString& adminPassword) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ISC_USER", "SYSDBA");
        env.insert("ISC_PASSWORD", adminPassword);
        p.setProcessEnvironment(env);
        p.start(TARVENIL_EXECUTABLE, QStringList{"--prepare-server"} + args);
        p.write(input.toUtf8());
        p.closeWriteChannel();
        Preparo r;
        if (!p.waitForFinished(120000))
            return r;
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }
    QString twice(const QString& s) const { return s + '\n' + s + '\n'; }
    // SYSDBA's own connection to a database of the default server.
    void asAdmin(db::Connection& c, const QString& database) {
        c.setClientLibrary(db::ClientLibrary::systemLibrary());
        c.addParam("User_Name=SYSDBA");
        c.addParam("Password=" + admin_);
        c.addParam("Database=" + database);
        c.addParam("ServerCharSet=WIN1252");
    }

  private Q_SLOTS:
    void initTestCase() {
        QDir().mkpath(TARVENIL_TEST_SERVERS);
        root_ = std::make_unique<QTemporaryDir>(TARVENIL_TEST_SERVERS "/direitos-XXXXXX");
        QVERIFY(root_->isValid());
        server_ = startServer("server", admin_);
        QVERIFY(!server_.isEmpty());
    }
    void cleanupTestCase() {
        for (const char* s : {"server", "sem-criptografia"})
            QProcess::execute(script_, {"stop", root_->filePath(s)});
    }
    void init() {
        messages().clear();
        ui::TraduzDialogos();
    }

    // Options and passwords the preparation refuses before it asks the server anything.
    void refusedBeforeTheServer_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no server")
            << QStringList{"--prepare-server", "/srv/tarvenil"} << "Indique o servidor";
        QTest::newRow("no folder")
            << QStringList{"--prepare-server", "servidor:dados"} << "Indique o servidor";
        QTest::newRow("quote in the name")
            << QStringList{"--prepare-server", "srv:/x", "--user", "A'B"} << "O nome do usuário";
        QTest::newRow("name too long")
            << QStringList{"--prepare-server", "srv:/x", "--user", QString(32, 'A')}
            << "O nome do usuário";
        QTest::newRow("the administrator")
            << QStringList{"--prepare-server", "srv:/x", "--user", "sysdba"}
            << "não pode ser o administrador";
        QTest::newRow("password on the command line")
            << QStringList{"--prepare-server", "srv:/x", "--password", "x"} << "Opção desconhecida";
    }
    void refusedBeforeTheServer() {
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        QString erro;
        app::PreparaServidor::fromArguments(QStringList{"tarvenil"} + args, &erro);
        QVERIFY2(erro.contains(expected), qPrintable(erro));
    }
    void passwordsThatCannotBeKept_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("kept");
        QTest::newRow("plain") << "Obra's 2026 senha" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("accent") << "construção" << false;
        QTest::newRow("tab") << "a\tb" << false;
        QTest::newRow("leading space") << " abc" << false;
        QTest::newRow("quoted") << "\"abc\"" << false;
    }
    void passwordsThatCannotBeKept() {
        QFETCH(QString, password);
        QFETCH(bool, kept);
        QCOMPARE(app::senhaRecusada(password).isEmpty(), kept);
    }

    // The preparation of a new server: the user, its database, the stations' lines (never the
    // password); nothing of the preparation's own is left in the folder. A second run with that
    // user refuses, changing nothing, unless asked to change its password.
    void preparesANewServer() {
        const QString dados = folder("dados");
        const QString path = server_ + ':' + dados;
        const Preparo r = prepare({path}, twice(senha_), admin_);
        QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
        QVERIFY2(r.out.contains("[PASTA]\nPATH=" + path + "\n"), qPrintable(r.out));
        QVERIFY2(r.out.contains("[Banco]\nUsuario=TARVENIL\n"), qPrintable(r.out));
        QVERIFY(!r.out.contains(senha_) && !r.err.contains(senha_));
        QCOMPARE(testing::filesIn(dados), QStringList{"Tarvenil.fdb"});

        const app::Settings settings = station("TARVENIL", senha_);
        app::TdmConexao conexao(settings);
        conexao.configureServer(path);
        db::Connection& c = conexao.SQLCTarvenil;
        QCOMPARE(c.query("SELECT mon$owner FROM mon$database").text(0, 0).trimmed(), "TARVENIL");
        QCOMPARE(c.query("SELECT COUNT(*) FROM cabec").integer(0, 0), 1);
        QCOMPARE(context(c, "WIRE_ENCRYPTED"), "TRUE");
        c.close();

        Preparo again = prepare({path}, twice("outra senha"), admin_);
        QCOMPARE(again.code, 1);
        QVERIFY2(again.err.contains("O usuário TARVENIL já existe neste servidor; nada foi mudado"),
                 qPrintable(again.err));
        conexao.configureServer(path);  // the password is still the first one
        conexao.SQLCTarvenil.close();

        again = prepare({path, "--change-password"}, twice("outra senha"), admin_);
        QVERIFY2(again.code == 0, qPrintable(again.err));
        QVERIFY2(again.out.contains("já pertence ao usuário TARVENIL"), qPrintable(again.out));
        QVERIFY_THROWS_EXCEPTION(db::DbError, conexao.configureServer(path));
        const app::Settings changed = station("TARVENIL", "outra senha");
        app::TdmConexao novo(changed);
        novo.configureServer(path);
        novo.SQLCTarvenil.close();
        QCOMPARE(prepare({path, "--change-password"}, twice(senha_), admin_).code, 0);

        // Wrong administrator password, and passwords that differ: nothing made.
        QVERIFY(
            prepare({server_ + ':' + folder("nada"), "--user", "NINGUEM"}, twice(senha_), "errada")
                .err.contains("Não foi possível preparar o servidor"));
        QVERIFY(
            prepare({server_ + ':' + folder("nada"), "--user", "NINGUEM"}, senha_ + "\nx\n", admin_)
                .err.contains("As senhas não são iguais."));
        QCOMPARE(testing::filesIn(folder("nada")), QStringList());
        db::Connection adm;
        asAdmin(adm, path + "/Tarvenil.fdb");
        QCOMPARE(adm.query("SELECT COUNT(*) FROM sec$users WHERE sec$user_name = 'NINGUEM'")
                     .integer(0, 0),
                 0);
    }

    // A technician at a station, as an ordinary user with a login's bare environment (no ISC_*
    // variables, no Qt or Firebird settings), prepares the server from there: every answer is
    // asked, and the database is made, owned by the new user.
    void anOrdinaryUserPreparesFromAStation() {
        if (::geteuid() != 0)
            QSKIP("needs root, to run the program as another user");
        const QString runuser = QStandardPaths::findExecutable("runuser");
        if (runuser.isEmpty())
            QSKIP("runuser is not installed");
        // The program in a folder any user may read, wherever the build lies.
        QTemporaryDir bin(QDir::tempPath() + "/tarvenil-bin-XXXXXX");
        QVERIFY(bin.isValid());
        const QString program = bin.filePath("tarvenil");
        QVERIFY(QFile::copy(TARVENIL_EXECUTABLE, program));
        QVERIFY(QFile::setPermissions(bin.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                      QFile::ExeOwner | QFile::ReadOther |
                                                      QFile::ExeOther | QFile::ReadGroup |
                                                      QFile::ExeGroup));

        const QString dados = folder("estacao");
        const QString path = server_ + ':' + dados;
        QProcess p;
        p.start(runuser, {"-u", "nobody", "--", "env", "-i", "HOME=/nonexistent",
                          "PATH=/usr/bin:/bin", "LANG=C.UTF-8", program, "--prepare-server", path,
                          "--user", "ESTACAO"});
        p.write((admin_ + '\n' + twice(senha_)).toUtf8());
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(120000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, qPrintable(out + err));
        QVERIFY2(err.contains("Senha do administrador do servidor (SYSDBA): "), qPrintable(err));
        QVERIFY2(out.contains("[Banco]\nUsuario=ESTACAO\n"), qPrintable(out));
        QVERIFY(!out.contains(senha_) && !err.contains(senha_) && !err.contains(admin_));

        app::TdmConexao conexao(station("ESTACAO", senha_));
        conexao.configureServer(path);
        QCOMPARE(conexao.SQLCTarvenil.query("SELECT mon$owner FROM mon$database").text(0, 0)
                     .trimmed(),
                 "ESTACAO");
        conexao.SQLCTarvenil.close();
    }

    // The program's user does what the program does, through its own screens and services: a
    // register, an entry, a payment, a backup to a station's file and a restore on the server.
    // It can neither read nor change a database SYSDBA made on the same server, nor make users.
    void theProgramsUserDoesWhatTheProgramDoes() {
        const QString dados = folder("dados");
        const QString path = server_ + ':' + dados;
        if (!QFile::exists(dados + "/Tarvenil.fdb"))
            QCOMPARE(prepare({path}, twice(senha_), admin_).code, 0);
        const app::Settings settings = station("TARVENIL", senha_);
        app::TdmConexao conexao(settings);
        conexao.configureServer(path);
        db::Connection& c = conexao.SQLCTarvenil;
        QCOMPARE(db::atualizaEsquema(c), QStringList());

        clientes::TdmClientes dm(c);
        clientes::TfDadosCli editor(dm);
        editor.operacao = registros::Operacao::Novo;
        editor.show();
        editor.edit("edNome")->setText("CLIENTE DO ESCRITORIO");
        QTest::mouseClick(testing::filho<ui::TBitBtnK>(editor, "btnGravar"), Qt::LeftButton);
        editor.BitBtnK2Click();
        QCOMPARE(c.query("SELECT nome FROM clientes").text(0, 0), "CLIENTE DO ESCRITORIO");

        c.execute("INSERT INTO obras (codigo, nome) VALUES ('000070', 'ESCOLA')");
        c.execute(
            "INSERT INTO materiais (codigo, descricao, unidade, valor, ai) VALUES "
            "('            700', 'AREIA', 'M3', 90, 'A')");
        app::Sistema sistema(c);
        testing::open(*sistema.lancamentos.fLancamentosObras);
        auto* obra =
            testing::filho<ui::TEditK>(*sistema.lancamentos.fLancamentosObras, "edCodObra");
        testing::type(obra, "70");
        testing::leave(obra);
        auto& material = *sistema.lancamentos.fMateriaisObras;
        material.operacao = registros::Operacao::Novo;
        testing::open(material);
        testing::type(testing::filho<ui::TEditK>(material, "edCodMaterial"), "700");
        testing::leave(testing::filho<ui::TEditK>(material, "edCodMaterial"));
        testing::type(testing::filho<ui::TEditK>(material, "edQuantidade"), "3");
        testing::leave(testing::filho<ui::TEditK>(material, "edQuantidade"));
        QTest::mouseClick(testing::filho<ui::TBitBtnK>(material, "btnGravar"), Qt::LeftButton);
        material.btnFecharClick();
        QCOMPARE(c.query("SELECT COUNT(*) FROM materiaisobras").integer(0, 0), 1);
        auto& pagamento = *sistema.contas.fPagamentoObra;
        pagamento.operacao = registros::Operacao::Novo;
        testing::open(pagamento);
        testing::type(testing::filho<ui::TEditK>(pagamento, "edValor"), "270,00");
        testing::leave(testing::filho<ui::TEditK>(pagamento, "edValor"));
        QTest::mouseClick(testing::filho<ui::TBitBtnK>(pagamento, "btnGravar"), Qt::LeftButton);
        QCOMPARE(messages().last().text, QStringLiteral("Pagamento registrado com sucesso."));
        pagamento.btnFecharClick();

        testing::TempDeployment local;
        testing::ScriptedFiles files;
        files.answers = {local.file("escritorio.gbk")};
        utilitarios::TfBackup backup(c);
        QTest::mouseClick(testing::filho<ui::TBitBtnK>(backup, "btnBackup"), Qt::LeftButton);
        QCOMPARE(messages().last().text,
                 "Backup feito com sucesso, o backup foi salvo em:" + local.file("escritorio.gbk"));
        c.execute("DELETE FROM pagamentos");
        utilitarios::TfRestauraBackup restore(c, dados + "/");
        bool ended = false;
        restore.terminate = [&] { ended = true; };
        files.answers = {local.file("escritorio.gbk"), local.file("escritorio.gbk")};
        QTest::mouseClick(testing::filho<ui::TBitBtnK>(restore, "btnRestaura"), Qt::LeftButton);
        QCOMPARE(messages().last().text,
                 QStringLiteral("Restauração efetuada com sucesso, para concluir o processo de "
                                "restauração do backup o sistema precisa vai ser fechado."));
        QVERIFY(ended);
        conexao.configureServer(path);
        QCOMPARE(c.query("SELECT COUNT(*) FROM pagamentos").integer(0, 0), 1);
        QCOMPARE(c.query("SELECT mon$owner FROM mon$database").text(0, 0).trimmed(), "TARVENIL");
        c.close();

        // SYSDBA's database beside it, with a table and a row.
        const QString outro = server_ + ':' + folder("outro") + "/Outro.fdb";
        db::createEmptyDatabase(db::ClientLibrary::systemLibrary(), outro, "SYSDBA", admin_);
        db::Connection adm;
        asAdmin(adm, outro);
        adm.execute("CREATE TABLE segredo (texto VARCHAR(20))");
        adm.execute("INSERT INTO segredo VALUES ('do outro')");
        db::Connection intruso;
        intruso.setClientLibrary(db::ClientLibrary::systemLibrary());
        for (const QString& p :
             QStringList{"User_Name=TARVENIL", "Password=" + senha_, "Database=" + outro})
            intruso.addParam(p);
        const QStringList refused = {"SELECT texto FROM segredo",
                                     "UPDATE segredo SET texto = 'mudado'", "DROP TABLE segredo",
                                     "CREATE USER INTRUSO PASSWORD 'x'",
                                     "GRANT CREATE DATABASE TO USER TARVENIL2"};
        for (const QString& sql : refused) {
            try {
                if (sql.startsWith("SELECT"))
                    intruso.query(sql);
                else
                    intruso.execute(sql);
                QFAIL(qPrintable("allowed: " + sql));
            } catch (const db::DbError& e) {
                QVERIFY2(e.message().contains("no permission") ||
                             e.message().contains("unsuccessful metadata update"),
                         qPrintable(sql + ": " + e.message()));
            }
        }
        intruso.close();
        QCOMPARE(adm.query("SELECT texto FROM segredo").text(0, 0), "do outro");
        QCOMPARE(adm.query("SELECT COUNT(*) FROM sec$users WHERE sec$user_name = 'INTRUSO'")
                     .integer(0, 0),
                 0);
        adm.dropDatabase();
    }

    // An older installation: a database an older program made, owned by SYSDBA, with data. The
    // preparation refuses to take it over while a station is on it, leaving it as it was; once
    // nobody is, the new user owns it with every record, brings its schema up to date, and a
    // station with the old SYSDBA settings still works. The old file is kept aside, offline.
    void takesOverAnOlderSysdbaDatabase() {
        const QString antigo = folder("antigo");
        const QString path = server_ + ':' + antigo;
        db::createDatabase(db::ClientLibrary::systemLibrary(), path + "/Tarvenil.fdb", "SYSDBA",
                           admin_);
        const app::Settings old = station("SYSDBA", admin_);
        app::TdmConexao sysdba(old);
        sysdba.configureServer(path);
        testing::removeNewObjects(sysdba.SQLCTarvenil);
        sysdba.SQLCTarvenil.execute("INSERT INTO obras (codigo, nome) VALUES ('000001', 'CASA')");

        const QStringList args = {path, "--user", "ESCRITORIO"};
        Preparo r = prepare(args, twice(senha_), admin_);
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("Não foi possível preparar o servidor"), qPrintable(r.err));
        QCOMPARE(testing::filesIn(antigo), QStringList{"Tarvenil.fdb"});
        QCOMPARE(sysdba.SQLCTarvenil.query("SELECT nome FROM obras").text(0, 0), "CASA");
        sysdba.SQLCTarvenil.close();

        r = prepare(args + QStringList{"--change-password"}, twice(senha_), admin_);
        QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
        QVERIFY2(r.out.contains("passou a pertencer ao usuário ESCRITORIO"), qPrintable(r.out));
        const QStringList files = testing::filesIn(antigo);
        QCOMPARE(files.size(), 2);
        QVERIFY2(files.at(1).startsWith("Tarvenil.fdb.SYSDBA-"), qPrintable(files.join(',')));

        const app::Settings settings = station("ESCRITORIO", senha_);
        app::TdmConexao conexao(settings);
        conexao.configureServer(path);
        db::Connection& c = conexao.SQLCTarvenil;
        QCOMPARE(c.query("SELECT mon$owner FROM mon$database").text(0, 0).trimmed(), "ESCRITORIO");
        QCOMPARE(c.query("SELECT nome FROM obras").text(0, 0), "CASA");
        QCOMPARE(db::atualizaEsquema(c).size(), 21);
        c.execute("INSERT INTO obras (codigo, nome) VALUES ('000002', 'PREDIO')");
        c.close();
        sysdba.configureServer(path);
        QCOMPARE(sysdba.SQLCTarvenil.query("SELECT COUNT(*) FROM obras").integer(0, 0), 2);
        sysdba.SQLCTarvenil.close();
    }

    // A server whose WireCrypt is Disabled: a station with the default settings refuses it with
    // the house message, as do a backup and the preparation; the setting for an old server lets
    // the station in (the wire then in the clear, as the server wants it).
    void aServerInTheClear() {
        QString password;
        const QString server = startServer("sem-criptografia", password, "Disabled");
        QVERIFY(!server.isEmpty());
        const QString path = server + ':' + folder("claro");
        db::createDatabase(db::ClientLibrary::systemLibrary(), path + "/Tarvenil.fdb", "SYSDBA",
                           password);

        testing::TempDeployment estacao;
        estacao.writeConfigIni(path);
        const app::Settings required = station("SYSDBA", password);
        app::TdmConexao conexao(required);
        app::TfConfigBancoDados dialog(estacao.deployment(), required, conexao);
        const app::Deployment deployment = estacao.deployment();
        app::TfAbertura abertura(deployment, required, conexao, dialog);
        QVERIFY(!abertura.FormShow());
        QCOMPARE(messages().last().kind, ui::MessageKind::Error);
        QCOMPARE(messages().last().text, app::mensagemSemCriptografia(required));
        QVERIFY2(messages().last().text.startsWith(
                     "O servidor do banco de dados não aceita conexões criptografadas"),
                 qPrintable(messages().last().text));
        QCOMPARE(messages().last().details,
                 QStringLiteral("Incompatible wire encryption levels requested on client and "
                                "server"));

        // The station's service manager asks what its connection asks.
        db::ServiceManager sm = db::ServiceManager::forConnection(conexao.SQLCTarvenil);
        QVERIFY_THROWS_EXCEPTION(
            db::WireCryptRefused,
            sm.backup(db::DatabaseLocation::parse(path + "/Tarvenil.fdb"), estacao.file("c.gbk")));
        QVERIFY(!QFile::exists(estacao.file("c.gbk")));
        const Preparo r = prepare({server + ':' + folder("claro2")}, twice(senha_), password);
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("não aceita conexões criptografadas"), qPrintable(r.err));
        QCOMPARE(testing::filesIn(folder("claro2")), QStringList());

        // The setting as a station's tarvenil.conf holds it.
        app::Settings written = required;
        written.databaseEncryption = "Opcional";
        QVERIFY(written.save(estacao.deployment().settingsFile()));
        const app::Settings optional = app::Settings::load(estacao.deployment().settingsFile());
        QVERIFY(!optional.encryptionRequired());
        app::TdmConexao aceita(optional);
        app::TfAbertura again(deployment, optional, aceita, dialog);
        QVERIFY(again.FormShow());
        QCOMPARE(context(aceita.SQLCTarvenil, "WIRE_ENCRYPTED"), "FALSE");
        aceita.SQLCTarvenil.close();

        // The same optional setting on the default server still gets an encrypted wire.
        const app::Settings optionalHere = station("SYSDBA", admin_, "Opcional");
        app::TdmConexao here(optionalHere);
        db::createEmptyDatabase(db::ClientLibrary::systemLibrary(),
                                server_ + ':' + folder("cifrado") + "/Tarvenil.fdb", "SYSDBA",
                                admin_);
        here.configureServer(server_ + ':' + folder("cifrado"));
        QCOMPARE(context(here.SQLCTarvenil, "WIRE_ENCRYPTED"), "TRUE");
        here.SQLCTarvenil.close();
        QProcess::execute(script_, {"stop", root_->filePath("sem-criptografia")});
    }
};

TARVENIL_TEST_MAIN(TestDireitos)
#include "tst_direitos.moc"
