// Start-up: where the database is, the configuration dialog, the failure messages, the settings.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

#include "app/dmconexao.h"
#include "app/fabertura.h"
#include "app/fconfigbancodados.h"
#include "app/fprincipal.h"
#include "app/inifile.h"
#include "app/programa.h"
#include "app/settings.h"
#include "db/dberror.h"
#include "support/fixture.h"
#include "ui/colors.h"
#include "ui/controls.h"

using testing::messages;
using testing::modalHost;
using ui::MessageKind;

namespace {

// One start-up: a deployment folder, its settings, the connection module, the dialog and the
// opening window, wired as the program wires them.
struct StartUp {
    // Members are built in declaration order, and each later one takes earlier ones by reference:
    // deployment comes from folder, conexao from settings, dialog from both, abertura from all of
    // them. Moving a line above the members it receives would hand it an unconstructed object.
    testing::TempDeployment folder;
    app::Deployment deployment = folder.deployment();
    app::Settings settings;
    app::TdmConexao conexao{settings};
    app::TfConfigBancoDados dialog{deployment, settings, conexao};
    app::TfAbertura abertura{deployment, settings, conexao, dialog};

    // The support email and phone set here are the ones written into kPrefixA and kPrefixB. The
    // exact-text comparisons of the failure messages hold only while these values match those
    // strings.
    StartUp() {
        settings.supportEmail = "ajuda@exemplo.com.br";
        settings.supportPhone = "(11) 5555-0000";
    }
    bool hasConfigIni() const { return deployment.hasConfigIni(); }
    QString iniPath() const {
        return app::IniFile(deployment.configIni()).readString("PASTA", "PATH", "<none>");
    }
};

// Opens an embedded connection to the given path and returns the driver's error text, or an empty
// string if the open succeeds. Expected messages are built as prefix plus this text, so the error
// code part comes from the same driver rather than being hard-coded.
QString openError(const QString& database) {
    db::Connection c;
    testing::configureEmbedded(c, database);
    try {
        c.open();
    } catch (const db::DbError& e) {
        return e.message();
    }
    return {};
}

// Expected prefix when the database path comes from Config.INI: the failed server-mode start and
// the dialog's failed "Gravar" both compare against it. Lines are separated by \r, not \n.
const QString kPrefixB = QStringLiteral(
    "Não Consegui encontrar o Banco de Dados as Possíveis causas podem ser:\r 1 - verifique se o "
    "FireBird está Ativo\r 2 - Verique no arquivo Config.ini se o Path dos Dados está correto\r "
    "Caso "
    "não consiga resolver entre em Contato Através do Email ajuda@exemplo.com.br ou pelo Telefone: "
    "(11) 5555-0000\r E diga o Código de Erro:");

// Expected prefix when the single-user start cannot open the folder's own Tarvenil.fdb. The
// driver's error text is appended after the final colon.
const QString kPrefixA = QStringLiteral(
    "Não Consegui encontrar o Banco de Dados as Possíveis causas podem ser:\r 1 - Verifique se o "
    "arquivo FBCLIENT.DLL está na pasta onde está instalado o programa\r 2 - Verique se o arquivo "
    "TARVENIL.FDB está na mesma pasta onde está instalado o sistema\r Caso não consiga resolver "
    "entre "
    "em Contato Através do Email ajuda@exemplo.com.br ou pelo Telefone: (11) 5555-0000\r E diga o "
    "Código de Erro:");

// Checks that the owner can read and that no group or other read or write bit is set. Execute bits
// are not looked at.
bool ownerOnly(const QString& path) {
    const auto p = QFile::permissions(path);
    return (p & QFile::ReadOwner) &&
           !(p & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
}

using testing::type;

}  // namespace

class TestStartUp : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Runs before every test function. It empties the recorded messages, the queued dialog scripts
    // and the list of opened dialogs, and restores the standard dialogs, so nothing one test
    // leaves behind is counted by the next.
    void init() {
        messages().clear();
        modalHost().scripts.clear();
        modalHost().opened.clear();
        ui::restoreStandardDialogs();
    }

    // The single marker and a database are both present, so the connection uses the folder's
    // Tarvenil.fdb under the name "Tarvenil" with CommitRetain "False". No message is shown and no
    // dialog is opened.
    void singleUserOpensTheFoldersDatabase() {
        StartUp s;
        s.folder.createDatabase();
        s.folder.writeSingle();
        s.folder.writeConfigIni("/nowhere");  // ignored: single-user wins
        QVERIFY(s.abertura.FormShow());
        QVERIFY(s.conexao.SQLCTarvenil.isOpen());
        QCOMPARE(s.conexao.SQLCTarvenil.connectionName(), QStringLiteral("Tarvenil"));
        QCOMPARE(s.conexao.SQLCTarvenil.param("database"), s.deployment.folder() + "/Tarvenil.fdb");
        QCOMPARE(s.conexao.SQLCTarvenil.param("CommitRetain"), QStringLiteral("False"));
        QVERIFY(messages().shown.isEmpty());
        QVERIFY(modalHost().opened.isEmpty());
    }

    // Single-user mode loads the client library the folder holds, when it holds one.
    void clientLibraryOfTheFolder() {
        StartUp s;
        s.folder.createDatabase();
        s.folder.writeSingle();
        const QString own = s.folder.file("libfbclient.so");
        // The link points at the canonical path of the system client, so the folder holds a real
        // library. The check below expects clientLibrary() to report the link's own path, not its
        // resolved target.
        QVERIFY(QFile::link(
            QFileInfo("/usr/lib/x86_64-linux-gnu/libfbclient.so.2").canonicalFilePath(), own));
        QVERIFY(s.abertura.FormShow());
        QCOMPARE(s.conexao.SQLCTarvenil.clientLibrary(), own);

        // A second, separate temporary folder. Messages are not cleared between the two halves, so
        // only the last message is checked.
        StartUp broken;
        broken.folder.createDatabase();
        broken.folder.writeSingle();
        QFile junk(broken.folder.file("libfbclient.so"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a library");
        junk.close();
        // A file that is not a library makes start-up fail with an error message instead of
        // falling back to another client.
        QVERIFY(!broken.abertura.FormShow());
        QCOMPARE(messages().last().kind, MessageKind::Error);
        QVERIFY2(messages().last().text.contains(
                     "Não foi possível carregar a biblioteca cliente do Firebird"),
                 qPrintable(messages().last().text));
    }

    // With the single marker but no database, exactly one error is shown. Its text is kPrefixA
    // followed by the driver's message for the same path.
    void singleUserWithoutDatabaseShowsMessageA() {
        StartUp s;
        s.folder.writeSingle();
        QVERIFY(!s.abertura.FormShow());
        QCOMPARE(messages().shown.size(), 1);
        QCOMPARE(messages().last().kind, MessageKind::Error);
        QCOMPARE(messages().last().caption, QStringLiteral("Error"));  // before the main window
        QCOMPARE(messages().last().text,
                 kPrefixA + openError(s.deployment.folder() + "/Tarvenil.fdb"));
    }

    // With Config.INI and no single marker, the connection is named "HD" and its database is the
    // PATH folder plus "/Tarvenil.fdb".
    void serverModeFromConfigIni() {
        StartUp s;
        s.folder.createDatabase();
        s.folder.writeConfigIni(s.folder.folder());
        QVERIFY(s.abertura.FormShow());
        QCOMPARE(s.conexao.SQLCTarvenil.connectionName(), QStringLiteral("HD"));
        QCOMPARE(s.conexao.SQLCTarvenil.param("Database"), s.folder.folder() + "/Tarvenil.fdb");
    }

    // "wrong folder" points PATH at a nonexistent subfolder. "no PATH key" writes only an
    // unrelated section, so the folder read is empty.
    void failedStartUpKeepsConfigIni_data() {
        QTest::addColumn<bool>("withKey");
        QTest::newRow("wrong folder") << true;
        QTest::newRow("no PATH key") << false;
    }
    void failedStartUpKeepsConfigIni() {
        QFETCH(bool, withKey);
        StartUp s;
        if (withKey) {
            s.folder.writeConfigIni(s.folder.file("nada"));
        } else {
            app::IniFile(s.deployment.configIni()).writeString("OUTRA", "CHAVE", "x");
        }
        // A failed start leaves Config.INI in place and shows message B once, without opening the
        // configuration dialog.
        QVERIFY(!s.abertura.FormShow());
        QVERIFY(s.hasConfigIni());
        // Worked example: with no key the folder is empty, so the database is "" + "/Tarvenil.fdb"
        // = "/Tarvenil.fdb".
        const QString database =
            withKey ? s.folder.file("nada") + "/Tarvenil.fdb" : "/Tarvenil.fdb";
        QCOMPARE(s.conexao.SQLCTarvenil.param("database"), database);
        QCOMPARE(messages().shown.size(), 1);
        QCOMPARE(messages().last().kind, MessageKind::Error);
        QCOMPARE(messages().last().text, kPrefixB + openError(database));
        QVERIFY(modalHost().opened.isEmpty());
    }

    // Neither file: the dialog asks; "Gravar" on a good folder writes Config.INI and start-up
    // opens the connection again from the file.
    void dialogGravarSucceeds() {
        StartUp s;
        s.folder.createDatabase();
        // Queued scripts run when start-up shows the dialog modally. This one checks the offered
        // folder, types the temp folder and clicks "Gravar". The dialog must then be hidden, which
        // lets FormShow continue.
        modalHost().scripts.push_back([&](QDialog& d) {
            auto& dlg = static_cast<app::TfConfigBancoDados&>(d);
            QCOMPARE(testing::filho<QLineEdit>(dlg, "edPathDados")->text(),
                     s.deployment.folder());  // the offered folder
            type(testing::filho<QLineEdit>(dlg, "edPathDados"), s.folder.folder());
            QTest::mouseClick(testing::filho<ui::TBitBtnK>(dlg, "btnSalvar_Dados"), Qt::LeftButton);
            QVERIFY(!dlg.isVisible());
        });
        QVERIFY(s.abertura.FormShow());
        // The dialog is recorded once, by class name. After "Gravar" the connection is reopened as
        // "HD" from the file just written.
        QCOMPARE(modalHost().opened, QStringList({"TfConfigBancoDados"}));
        QCOMPARE(s.iniPath(), s.folder.folder());
        QVERIFY(messages().shown.isEmpty());
        QCOMPARE(s.conexao.SQLCTarvenil.connectionName(), QStringLiteral("HD"));
        QVERIFY(s.conexao.SQLCTarvenil.isOpen());
    }

    // "Testar" succeeds (no file written), "Gravar" on a bad folder then fails: message B, the
    // file is deleted, the field emptied, the dialog stays; "Sair do Programa" ends start-up.
    void dialogTestarThenGravarFails() {
        StartUp s;
        s.folder.createDatabase();
        modalHost().scripts.push_back([&](QDialog& d) {
            auto& dlg = static_cast<app::TfConfigBancoDados&>(d);
            // "Testar" opens a connection named "TARVENIL" with CommitRetain "TRUE" and reports
            // success, but writes no Config.INI.
            type(testing::filho<QLineEdit>(dlg, "edPathDados"), s.folder.folder());
            QTest::mouseClick(testing::filho<ui::TBitBtnK>(dlg, "btnTestar"), Qt::LeftButton);
            QCOMPARE(messages().last().text, QStringLiteral("Banco de Dados Encontrado"));
            QCOMPARE(messages().last().caption, QStringLiteral("Information"));
            QVERIFY(!s.hasConfigIni());
            QCOMPARE(s.conexao.SQLCTarvenil.connectionName(), QStringLiteral("TARVENIL"));
            QCOMPARE(s.conexao.SQLCTarvenil.param("CommitRetain"), QStringLiteral("TRUE"));
            QVERIFY(s.conexao.SQLCTarvenil.isOpen());

            // "Gravar" on a bad folder keeps the dialog open. It deletes the file, empties the
            // field, gives it focus and shows message B built from that folder.
            type(testing::filho<QLineEdit>(dlg, "edPathDados"), s.folder.file("errada"));
            QTest::mouseClick(testing::filho<ui::TBitBtnK>(dlg, "btnSalvar_Dados"), Qt::LeftButton);
            QVERIFY(dlg.isVisible());
            QVERIFY(!s.hasConfigIni());
            QCOMPARE(testing::filho<QLineEdit>(dlg, "edPathDados")->text(), QString());
            QCOMPARE(QApplication::focusWidget(), testing::filho<QLineEdit>(dlg, "edPathDados"));
            QCOMPARE(messages().last().kind, MessageKind::Error);
            QCOMPARE(messages().last().text,
                     kPrefixB + openError(s.folder.file("errada") + "/Tarvenil.fdb"));

            QTest::mouseClick(testing::filho<ui::TBitBtnK>(dlg, "btnSair"), Qt::LeftButton);
        });
        // "Sair" makes FormShow return false.
        QVERIFY(!s.abertura.FormShow());
        QVERIFY(!s.hasConfigIni());
        // Two messages: the information from "Testar" and the error from "Gravar". "Sair" adds
        // none.
        QCOMPARE(messages().shown.size(), 2);
    }

    // A failed "Testar" deletes a Config.INI that exists; an empty "Gravar" is written, then
    // deleted.
    void dialogTestarFailsDeletesConfigIni() {
        StartUp s;
        // The dialog is shown directly, without the opening window. Config.INI is written
        // afterwards, so this checks that a failed "Testar" removes a file that already exists,
        // whatever it holds.
        s.dialog.show();
        s.folder.writeConfigIni("c:\\antigo");
        type(testing::filho<QLineEdit>(s.dialog, "edPathDados"), s.folder.file("errada"));
        QTest::mouseClick(testing::filho<ui::TBitBtnK>(s.dialog, "btnTestar"), Qt::LeftButton);
        QVERIFY(!s.hasConfigIni());
        QCOMPARE(messages().last().kind, MessageKind::Error);

        // "Gravar" with an empty field still builds the path: "" + "/Tarvenil.fdb". The open
        // fails, so the file is removed again and the dialog stays.
        testing::filho<QLineEdit>(s.dialog, "edPathDados")->clear();
        QTest::mouseClick(testing::filho<ui::TBitBtnK>(s.dialog, "btnSalvar_Dados"),
                          Qt::LeftButton);
        QCOMPARE(s.conexao.SQLCTarvenil.param("Database"), QStringLiteral("/Tarvenil.fdb"));
        QVERIFY(!s.hasConfigIni());
        QVERIFY(s.dialog.isVisible());
        QTest::keyClick(&s.dialog, Qt::Key_Escape);  // only the buttons leave the dialog
        QVERIFY(s.dialog.isVisible());
    }

    void dialogSairWritesNothing() {
        StartUp s;
        // Clicking "Sair" straight away leaves no Config.INI and no message, and start-up returns
        // false.
        modalHost().scripts.push_back([](QDialog& d) {
            QTest::mouseClick(testing::filho<ui::TBitBtnK>(d, "btnSair"), Qt::LeftButton);
        });
        QVERIFY(!s.abertura.FormShow());
        QVERIFY(!s.hasConfigIni());
        QVERIFY(messages().shown.isEmpty());
    }

    void pathFieldColours() {
        StartUp s;
        s.dialog.show();
        // Focus is only delivered to a widget in an active window, so the test waits before moving
        // focus and checking colours.
        QVERIFY(QTest::qWaitForWindowActive(&s.dialog));
        testing::filho<QLineEdit>(s.dialog, "edPathDados")->setFocus();
        // The path field shows clInfoBk while it has focus and returns to clWindow once focus
        // moves to a button.
        QCOMPARE(ui::background(testing::filho<QLineEdit>(s.dialog, "edPathDados")),
                 ui::clInfoBk());
        testing::filho<ui::TBitBtnK>(s.dialog, "btnTestar")->setFocus();
        QCOMPARE(ui::background(testing::filho<QLineEdit>(s.dialog, "edPathDados")),
                 ui::clWindow());
    }

    // The whole entry: screens are created only after a connection; the main window then carries
    // the Portuguese captions.
    void programEntry() {
        {
            // This block is scoped so its folder and Programa are destroyed before the successful
            // run. A marker with no database makes start() fail and leaves no main window.
            testing::TempDeployment folder;
            folder.writeSingle();
            app::Programa p(folder.deployment(), app::Settings{});
            QVERIFY(!p.start());
            QVERIFY(!p.fPrincipal());
            QCOMPARE(messages().last().kind, MessageKind::Error);
        }
        testing::TempDeployment folder;
        folder.createDatabase();
        folder.writeSingle();
        app::Programa p(folder.deployment(), app::Settings{});
        QVERIFY(p.start());
        QVERIFY(p.fPrincipal());
        // After a successful start, warnings carry the caption "Informação" and the default locale
        // formats 1234.5 as "1.234,50": dot for thousands, comma for decimals.
        QCOMPARE(ui::captionFor(MessageKind::Warning), QStringLiteral("Informação"));
        QCOMPARE(QLocale().toString(1234.5, 'f', 2), QStringLiteral("1.234,50"));
    }

    void settingsFile() {
        testing::TempDeployment folder;
        const QString path = folder.deployment().settingsFile();
        // Loading a file that does not yet exist writes it with the defaults: user SYSDBA, empty
        // password, owner-only permissions.
        app::Settings defaults = app::Settings::load(path);  // written with the defaults
        QCOMPARE(defaults.databaseUser, QStringLiteral("SYSDBA"));
        QCOMPARE(defaults.databasePassword, QString());
        QVERIFY(ownerOnly(path));

        defaults.databasePassword = "s3nh4";
        defaults.supportPhone = "(21) 9999-9999";
        QVERIFY(defaults.save(path));
        // Group and other read bits are added before reloading. The following ownerOnly check then
        // shows that load narrows the permissions again.
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ReadOther | QFile::ReadGroup);
        const app::Settings read = app::Settings::load(path);
        QCOMPARE(read.databasePassword, QStringLiteral("s3nh4"));
        QCOMPARE(read.supportPhone, QStringLiteral("(21) 9999-9999"));
        QVERIFY(ownerOnly(path));

        // An empty file, as a start cut short leaves it, is written with the defaults.
        QFile(path).resize(0);
        // A truncated file is treated like a missing one. The defaults are returned and written
        // back, so reading Suporte/Telefone directly gives the default phone.
        QCOMPARE(app::Settings::load(path).supportPhone, app::Settings().supportPhone);
        QVERIFY(app::IniFile(path).readString("Suporte", "Telefone") ==
                app::Settings().supportPhone);
    }

    // A link in place of the settings file is never followed: its target is neither read,
    // chmodded nor created, and the defaults are used.
    void settingsFileLinkRefused_data() {
        // In the dangling row the target is never created.
        QTest::addColumn<bool>("dangling");
        QTest::newRow("link to a file") << false;
        QTest::newRow("dangling link") << true;
    }
    void settingsFileLinkRefused() {
        QFETCH(bool, dangling);
        testing::TempDeployment folder, elsewhere;
        const QString target = elsewhere.file("alvo.conf");
        if (!dangling) {
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The target holds a password under [Banco]. The load must not pick it up, so the
            // password stays empty.
            f.write("[Banco]\r\nSenha=de-outro\r\n");
            f.close();
            // ReadOther is set on the target so the test can see that load did not narrow its
            // permissions.
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
        }
        const QString path = folder.deployment().settingsFile();
        QVERIFY(QFile::link(target, path));
        const app::Settings s = app::Settings::load(path);
        QCOMPARE(s.databasePassword, QString());
        QCOMPARE(QFile::exists(target), !dangling);
        if (!dangling)
            QVERIFY(QFile::permissions(target) & QFile::ReadOther);
        // Saving through the link fails, and in the dangling row the target still does not exist
        // afterwards.
        QVERIFY(!app::Settings{}.save(path));
        QCOMPARE(QFile::exists(target), !dangling);
    }

    // Config.INI as Windows writes it: Windows-1252 text, values in quotes.
    void configIniFromWindows_data() {
        // readString must give the same text for UTF-8 and Windows-1252 bytes. Surrounding quotes
        // are removed only as a pair: a lone opening quote stays in the value.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("path");
        QTest::newRow("utf-8") << QByteArray("[PASTA]\r\nPATH=/srv/constru\xc3\xa7\xc3\xa3o\r\n")
                               << QStringLiteral("/srv/construção");
        QTest::newRow("windows-1252") << QByteArray("[PASTA]\r\nPATH=c:\\constru\xe7\xe3o\r\n")
                                      << QStringLiteral("c:\\construção");
        QTest::newRow("quoted") << QByteArray("[PASTA]\r\nPATH=\"192.168.0.2:c:\\tarvenil\"\r\n")
                                << QStringLiteral("192.168.0.2:c:\\tarvenil");
        QTest::newRow("one quote is kept")
            << QByteArray("[PASTA]\r\nPATH=\"/srv/x\r\n") << QStringLiteral("\"/srv/x");
    }
    void configIniFromWindows() {
        QFETCH(QByteArray, content);
        QFETCH(QString, path);
        testing::TempDeployment folder;
        QFile f(folder.file("Config.INI"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        QCOMPARE(app::IniFile(f.fileName()).readString("PASTA", "PATH"), path);
    }

    // The password reaches the database and no message.
    void passwordNeverInMessages() {
        // No database, so start-up fails. The password is passed as the Password parameter but
        // must not appear in any shown message.
        StartUp s;
        s.settings.databasePassword = "segredo-123";
        s.folder.writeSingle();
        QVERIFY(!s.abertura.FormShow());
        QCOMPARE(s.conexao.SQLCTarvenil.param("Password"), QStringLiteral("segredo-123"));
        for (const auto& m : messages().shown)
            QVERIFY(!m.text.contains("segredo-123"));
    }

    void deploymentFolderChoice() {
        // Precedence for the folder: --deploy-dir, then TARVENIL_HOME, then the application's
        // directory. Every result ends with "/".
        QCOMPARE(app::Deployment::fromArguments({"x", "--deploy-dir", "/tmp/abc"}).folder(),
                 QStringLiteral("/tmp/abc/"));
        // Environment changes affect the whole process, so each variable is unset before the next
        // case and before later tests.
        qputenv("TARVENIL_HOME", "/tmp/def");
        QCOMPARE(app::Deployment::fromArguments({"x"}).folder(), QStringLiteral("/tmp/def/"));
        qunsetenv("TARVENIL_HOME");
        QCOMPARE(app::Deployment::fromArguments({"x"}).folder(),
                 QCoreApplication::applicationDirPath() + "/");
        // The packaged build: the user's data folder, as the XDG rules name it.
        qputenv("XDG_DATA_HOME", "/tmp/dados");
        // In the packaged build an absolute XDG_DATA_HOME gives <value>/tarvenil/. A relative one
        // is ignored in favour of ~/.local/share/tarvenil/, and --deploy-dir still wins over both.
        QCOMPARE(app::Deployment::fromArguments({"x"}, true).folder(),
                 QStringLiteral("/tmp/dados/tarvenil/"));
        qputenv("XDG_DATA_HOME", "relativo");
        QCOMPARE(app::Deployment::fromArguments({"x"}, true).folder(),
                 QDir::homePath() + "/.local/share/tarvenil/");
        qunsetenv("XDG_DATA_HOME");
        QCOMPARE(app::Deployment::fromArguments({"x", "--deploy-dir", "/tmp/abc"}, true).folder(),
                 QStringLiteral("/tmp/abc/"));
    }

    // A station's first start in its own folder: the folder (owner-only, parents too), an
    // empty database and the single-user marker; the start-up then opens that database.
    void firstStartCreatesTheFolder() {
        QTemporaryDir home;
        // The folder lies two levels below the temporary directory, so createDeployment must
        // create the missing parents as well.
        const app::Deployment d(home.filePath("share/tarvenil"));
        app::createDeployment(d, "SYSDBA", {}, true);
        // The folder holds exactly the database and the single marker, nothing else.
        QCOMPARE(testing::filesIn(d.folder()), QStringList({"Tarvenil.fdb", "single"}));
        const auto perms = QFileInfo(d.folder()).permissions();
        // In Qt's permission flags, the low byte holds the group and other bits, so this mask is
        // zero only if neither has any access. ExeOwner is what lets the owner enter the
        // directory.
        QCOMPARE(perms & 0x00FF, 0);  // nothing for the group or the others
        QVERIFY(perms & QFile::ExeOwner);
        QVERIFY(d.hasSingle());
    }

    // A first start cut short leaves a folder without a database: it is a first start again,
    // whatever else the folder holds. A folder with a database or Config.INI is not, and a
    // database is never touched.
    void firstStartAgain_data() {
        // The folder counts as a first start while it has neither a database nor Config.INI, even
        // if it holds the settings file or the marker.
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("first");
        QTest::newRow("nothing yet") << QStringList() << true;
        QTest::newRow("only the settings") << QStringList{"tarvenil.conf"} << true;
        QTest::newRow("the marker, no database") << QStringList{"single", "tarvenil.conf"} << true;
        QTest::newRow("a station's Config.INI") << QStringList{"Config.INI"} << false;
        QTest::newRow("a database, no marker") << QStringList{"Tarvenil.fdb"} << false;
    }
    void firstStartAgain() {
        QFETCH(QStringList, files);
        QFETCH(bool, first);
        testing::TempDeployment t;
        // Every file gets the same text, so in the database row Tarvenil.fdb is a plain file, not
        // a database.
        for (const QString& f : files) {
            QFile file(t.file(f));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("conteúdo");
        }
        const app::Deployment d = t.deployment();
        QCOMPARE(d.needsFirstStart(), first);
        if (first) {
            // After the first start the marker exists, needsFirstStart() turns false, and the new
            // database's cabec table holds one row.
            app::createDeployment(d, "SYSDBA", {}, true);
            QVERIFY(d.hasSingle());
            QVERIFY(!d.needsFirstStart());
            db::Connection c;
            testing::configureEmbedded(c, d.databaseFile());
            QCOMPARE(testing::column(c, "SELECT COUNT(*) FROM cabec"), QStringList{"1"});
        } else if (files.contains("Tarvenil.fdb")) {
            // An existing file in the database's place makes createDeployment throw DbError. Its
            // bytes stay unchanged and no marker is created. The Config.INI row checks only the
            // detection and the loop below.
            QVERIFY_THROWS_EXCEPTION(db::DbError, app::createDeployment(d, "SYSDBA", {}, true));
            QFile kept(d.databaseFile());
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), QByteArray("conteúdo"));
            QVERIFY(!d.hasSingle());  // the folder is left exactly as it was
        }
        // Nothing half-made beside the database.
        for (const QString& f : testing::filesIn(t.folder()))
            QVERIFY2(!f.contains("criando"), qPrintable(f));
    }
};

TARVENIL_TEST_MAIN(TestStartUp)
#include "tst_startup.moc"
