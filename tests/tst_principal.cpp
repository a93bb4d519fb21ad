// The main window: its commands, its pages on the web, and the session start against a real
// embedded database; a second copy of the real program started while the first runs.
#include <signal.h>
#include <unistd.h>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QUrlQuery>

#include "app/fprincipal.h"
#include "app/settings.h"
#include "app/singleinstance.h"
#include "app/sistema.h"
#include "db/dberror.h"
#include "support/fixture.h"
#include "ui/desktop.h"
#include "ui/messages.h"
#include "utilities/tdmconfig.h"

using app::TfPrincipal;
using testing::messages;
using ui::MessageKind;

namespace {

// The version this build reports. The row names treat the part after the dash as a date:
// "1.0.0-01012011" counts as earlier, and "0.9.0-01032012" counts as later even though its numbers
// are lower.
const QString kVersao = QStringLiteral("1.0.1-28022012");
// The information text expected whenever the session start replaces an older recorded version with
// kVersao.
const QString kAtualizada = QStringLiteral("Versao atualizada com sucesso.");

// A main window over a fresh embedded database, with its own lock.
struct Session {
    // Members are built in declaration order and destroyed in reverse. So folder, c, settings and
    // lock exist before w uses them, and w goes away before they do.
    testing::TempDeployment folder;
    db::Connection c;
    app::Settings settings;
    // The name carries the test process id, so two test runs at the same time never compete for
    // one single-copy lock.
    app::SingleInstance lock{
        QStringLiteral("tarvenil-test-%1").arg(QCoreApplication::applicationPid())};
    // Built over c, so it must follow c here. The constructor hands it to the window in place of
    // the one the program composes itself.
    utilitarios::TdmConfig dmConfig{c};
    TfPrincipal w{settings, lock};
    // Set by the window's terminate hook, so a refused session start is recorded instead of ending
    // the test process.
    bool terminated = false;
    // Counts calls of the start-up update check. The rows expect 0 whenever the setting is not "S"
    // or the start ends.
    int updateChecks = 0;
    // What the probe hook answers. Only a true answer lets the start-up update check run (see
    // updateCheckNeedsTheProbe).
    bool probeAnswer = true;

    // The database is created and the connection pointed at it before any test inserts rows. The
    // hooks replace everything that would leave the process: ending it, probing and checking for
    // updates.
    Session() {
        folder.createDatabase();
        testing::configureEmbedded(c, folder.databasePath());
        w.dmConfig = &dmConfig;
        w.terminate = [this] { terminated = true; };
        w.probe = [this] { return probeAnswer; };
        w.verificaAtualizacaoInicio = [this] { ++updateChecks; };
    }
    // Runs the window's session start (FormShow). Tests insert their versao and config rows before
    // calling it.
    void start() {
        ui::runHandler([&] { w.FormShow(); });
    }
    // Returns the first column of every row as text. A table with no rows gives an empty list, so
    // tests can tell "no row" from "one empty row".
    QStringList column(const QString& sql) {
        QStringList out;
        const db::RowSet r = c.query(sql);
        for (int i = 0; i < r.rowCount(); ++i)
            out << r.text(i, 0);
        return out;
    }
};

// The real program in a deployment folder of its own, its messages written to a log.
struct RealProgram {
    // Each RealProgram gets its own deployment folder and database, so child processes never share
    // state with the Session tests.
    testing::TempDeployment folder;
    // Given to the child as XDG_RUNTIME_DIR, so its single-copy lock lives here and not in the
    // user's real runtime folder.
    QTemporaryDir runtime;
    // Initialised from folder, which is declared just above and so already exists.
    QString log = folder.file("mensagens.txt");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();

    RealProgram() {
        folder.createDatabase();
        folder.writeSingle();
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        // Lets the child run its windows without a display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // The child writes each message it would show as one line, "kind<TAB>caption<TAB>text",
        // which logged() reads back.
        env.insert("TARVENIL_MESSAGES_FILE", log);
    }
    // Opens a connection of its own before any child starts, so the row is committed when the
    // program reads it.
    void recordVersion(const QString& versao) {
        db::Connection c;
        testing::configureEmbedded(c, folder.databasePath());
        c.execute("INSERT INTO versao VALUES (:v)", {{"v", versao}});
    }
    void start(QProcess& p) {
        p.setProcessEnvironment(env);
        p.start(TARVENIL_EXECUTABLE, {"--deploy-dir", folder.folder()});
        // Only confirms the process started. Callers wait on the log or on the exit to know how
        // far it got.
        QVERIFY(p.waitForStarted());
    }
    // A missing log file yields an empty list, so the count is 0 until the child shows its first
    // message. Empty lines are dropped.
    QStringList logged() const {
        QFile f(log);
        return f.open(QIODevice::ReadOnly)
                   ? QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)
                   : QStringList();
    }
    // A new copy starts and keeps running without a message (no lock left behind).
    void expectRunsAgain() {
        // Counted before the new copy starts, so any message it writes shows up as growth in the
        // log.
        const qsizetype before = logged().size();
        QProcess again;
        start(again);
        // Gives a refused copy time to write its message and exit before the state is checked.
        QTest::qWait(2500);
        QCOMPARE(again.state(), QProcess::Running);
        QCOMPARE(logged().size(), before);
        // Ends the copy and waits for it, so it has let go of its lock before the temporary
        // folders are removed.
        again.terminate();
        QVERIFY(again.waitForFinished(15000));
    }
};

}  // namespace

class TestPrincipal : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Qt Test runs init before every test function, so each one sees only the messages it caused.
    void init() { messages().clear(); }

    // Each row fills versao and config (or leaves them empty), then states what the tables,
    // messages, terminate hook and update-check count must be after the session start.
    void sessionStart_data() {
        QTest::addColumn<QString>("recorded");  // "" for an empty table
        QTest::addColumn<QString>("setting");   // "" for an empty table
        QTest::addColumn<QString>("finalVersion");
        QTest::addColumn<QString>("message");  // "" for none; "old" for the refusal
        QTest::addColumn<bool>("ends");
        QTest::addColumn<QString>("finalSetting");
        QTest::addColumn<int>("updateChecks");

        // With both tables empty, kVersao is written, the setting defaults to "S", nothing is
        // shown and one update check runs because the setting is "S".
        QTest::newRow("first start") << ""
                                     << "" << kVersao << "" << false << "S" << 1;
        QTest::newRow("same version") << kVersao << "S" << kVersao << "" << false << "S" << 1;
        // A recorded value padded with blanks still matches kVersao. The stored text keeps its
        // blanks, so no rewrite and no message happen.
        QTest::newRow("blanks around") << "  " + kVersao + " "
                                       << "S"
                                       << "  " + kVersao + " "
                                       << "" << false << "S" << 1;
        // An earlier date is rewritten to kVersao and announced. The setting "N" is kept, and with
        // it the update check is skipped (0).
        QTest::newRow("earlier date") << "1.0.0-01012011"
                                      << "N" << kVersao << kAtualizada << false << "N" << 0;
        // The dates match but the numbers differ, so the row is still rewritten and announced.
        // With "S" the check runs once.
        QTest::newRow("same date, other numbers")
            << "1.2.0-28022012"
            << "S" << kVersao << kAtualizada << false << "S" << 1;
        // A later date wins over lower numbers: the session is refused with the "old" message and
        // terminated. Versao is left as it was and config stays empty.
        QTest::newRow("later date, lower numbers") << "0.9.0-01032012"
                                                   << ""
                                                   << "0.9.0-01032012"
                                                   << "old" << true << "" << 0;
        // A setting other than "S" or "N" is kept as it is, and no update check runs.
        QTest::newRow("other setting") << kVersao << "X" << kVersao << "" << false << "X" << 0;
    }
    void sessionStart() {
        QFETCH(QString, recorded);
        QFETCH(QString, setting);
        QFETCH(QString, finalVersion);
        QFETCH(QString, message);
        QFETCH(bool, ends);
        QFETCH(QString, finalSetting);
        QFETCH(int, updateChecks);

        Session s;
        // An empty column value means no row is inserted, leaving that table empty.
        if (!recorded.isEmpty())
            s.c.execute("INSERT INTO versao VALUES (:v)", {{"v", recorded}});
        if (!setting.isEmpty())
            s.c.execute("INSERT INTO config VALUES (:v)", {{"v", setting}});
        s.start();

        QCOMPARE(s.column("SELECT versao FROM versao"), QStringList({finalVersion}));
        QCOMPARE(s.column("SELECT mostrarnovasversoes FROM config"),
                 finalSetting.isEmpty() ? QStringList() : QStringList({finalSetting}));
        QCOMPARE(s.terminated, ends);
        QCOMPARE(s.updateChecks, updateChecks);
        if (message.isEmpty()) {
            QCOMPARE(messages().texts(), QStringList());
        } else if (message == "old") {
            QCOMPARE(
                messages().texts(),
                QStringList({"Você está tentando acessar o sistema com uma versão menor que a "
                             "versão do seu banco de dados, você precisa da versão 0.9.0-01032012 "
                             "instalada para utilizar o sistema, em nosso site "
                             "http://www.tarvenil.com.br/tarvenilversoesantigas.php temos todas "
                             "as versões já lançadas do sistema disponíveis para download."}));
        } else {
            QCOMPARE(messages().texts(), QStringList({message}));
            QCOMPARE(messages().last().kind, MessageKind::Information);
        }
        // After a session that goes on, the title always carries kVersao, even for the padded row
        // whose stored version keeps its blanks.
        if (!ends)
            QCOMPARE(s.w.windowTitle(), "Tarvenil - Versão:" + kVersao);
    }

    // With the probe answering false, the setting still defaults to "S", but the update check is
    // never called and no message appears.
    void updateCheckNeedsTheProbe() {
        Session s;
        s.probeAnswer = false;
        s.start();
        QCOMPARE(s.w.MostrarNovasVersoes, QStringLiteral("S"));
        QCOMPARE(s.updateChecks, 0);
        QVERIFY(messages().shown.isEmpty());
    }

    // A version that ends in no date stops the session start in the default error box.
    void versionWithoutDate() {
        // The text after the dash has letters where digits are expected, so it cannot be read as a
        // date.
        Session s;
        s.c.execute("INSERT INTO versao VALUES ('1.0.1-2802XX12')");
        s.start();
        // Exactly one box is shown, and it quotes the offending version so the cause can be seen.
        QCOMPARE(messages().shown.size(), 1);
        QCOMPARE(messages().last().kind, MessageKind::DefaultError);
        QVERIFY(messages().last().text.contains("1.0.1-2802XX12"));
        QCOMPARE(s.column("SELECT mostrarnovasversoes FROM config"),
                 QStringList());  // step 5 never ran
        // An error in the version step does not end the program; only a newer database does.
        QVERIFY(!s.terminated);
    }

    // Writes refused by the database: each shows its warning with the database's text, rolls back,
    // and the session start goes on.
    void failingWrites_data() {
        // The SQL trigger event that makes the database refuse one of the session start's writes.
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("recorded");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QStringList>("finalVersion");
        QTest::addColumn<QStringList>("finalSetting");
        // Only this prefix is compared, because the database's own error text follows it.
        const QString versionFail =
            "Não foi possível gravar o número da versão do sistema no banco de "
            "dados, tente novamente, caso o problema persista entre em contato "
            "com o suporte técnico.\rMensagem de erro:  ";
        // The insert into an empty versao fails, so no version row exists, yet the session goes on
        // and config still gets its "S".
        QTest::newRow("insert versao") << "BEFORE INSERT ON versao"
                                       << "" << versionFail << QStringList() << QStringList({"S"});
        // The update of an older version fails and rolls back, so the old value stays, while
        // config is still written.
        QTest::newRow("update versao") << "BEFORE UPDATE ON versao"
                                       << "1.0.0-01012011" << versionFail
                                       << QStringList({"1.0.0-01012011"}) << QStringList({"S"});
        // The version is written but the default config row is refused, so config stays empty.
        QTest::newRow("insert config")
            << "BEFORE INSERT ON config"
            << ""
            << "Não foi possível gerar as configurações padrões do sistema, tente novamente, caso "
               "o "
               "problema persista entre em contato com o suporte técnico.\rMensagem de erro:  "
            << QStringList({kVersao}) << QStringList();
    }
    void failingWrites() {
        QFETCH(QString, trigger);
        QFETCH(QString, recorded);
        QFETCH(QString, warning);
        QFETCH(QStringList, finalVersion);
        QFETCH(QStringList, finalSetting);
        Session s;
        if (!recorded.isEmpty())
            s.c.execute("INSERT INTO versao VALUES (:v)", {{"v", recorded}});
        // A named exception whose text the warning must carry after "Mensagem de erro:".
        s.c.execute("CREATE EXCEPTION escrita_recusada 'escrita recusada pelo banco'");
        // The trigger raises the exception on the chosen event, so only that one write fails.
        s.c.execute("CREATE TRIGGER recusa " + trigger +
                    " AS BEGIN EXCEPTION escrita_recusada; END");
        s.start();

        QCOMPARE(messages().shown.size(), 1);
        QCOMPARE(messages().last().kind, MessageKind::Warning);
        QCOMPARE(messages().last().caption, QStringLiteral("Informação"));
        QVERIFY2(messages().last().text.startsWith(warning), qPrintable(messages().last().text));
        QVERIFY2(messages().last().text.contains("escrita recusada pelo banco"),
                 qPrintable(messages().last().text));
        QCOMPARE(s.column("SELECT versao FROM versao"), finalVersion);
        QCOMPARE(s.column("SELECT mostrarnovasversoes FROM config"), finalSetting);
        // The window's in-memory setting is still "S" even when the config write was refused.
        QCOMPARE(s.w.MostrarNovasVersoes, QStringLiteral("S"));
        // Every failed write must have been rolled back, leaving no transaction open on the shared
        // connection.
        QVERIFY(!s.c.inTransaction());
    }

    void windowLayout() {
        Session s;
        QStringList captions;
        // The order of this list is the order compared in captions below, which is not the order
        // of the object names.
        for (QToolButton* b : {testing::filho<QToolButton>(s.w, "ToolButton2"),
                               testing::filho<QToolButton>(s.w, "ToolButton1"),
                               testing::filho<QToolButton>(s.w, "ToolButton5"),
                               testing::filho<QToolButton>(s.w, "ToolButton6"),
                               testing::filho<QToolButton>(s.w, "btnSugestoes"),
                               testing::filho<QToolButton>(s.w, "btnSuporte"),
                               testing::filho<QToolButton>(s.w, "ToolButton13")}) {
            captions << b->text();
            QCOMPARE(b->size(), QSize(120, 50));
            QCOMPARE(b->iconSize(), QSize(32, 32));
            QVERIFY(!b->icon().pixmap(32).isNull());
            QCOMPARE(b->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
            // The caption must fit within 110 pixels of the button's 120-pixel width, measured in
            // the button's own font.
            QVERIFY2(QFontMetrics(b->font()).horizontalAdvance(b->text()) <= 110, "caption fits");
        }
        QCOMPARE(captions, QStringList({"Obras", "Materiais", "Serviços", "Lançamentos de Obras",
                                        "Sugestões", "Suporte", "Sair do Sistema"}));
        QStringList menu;
        for (QAction* a : testing::filho<QMenuBar>(s.w, "MainMenu1")->actions()) {
            // '&' is stripped from top-level titles only. Submenu texts are compared as they
            // stand, prefixed with two spaces to mark nesting.
            menu << a->text().remove('&');
            if (a->menu())
                for (QAction* item : a->menu()->actions())
                    menu << "  " + item->text();
        }
        QCOMPARE(menu, QStringList({"Cadastros", "  Clientes", "  Prestadores de Serviços",
                                    "  Serviços", "  Materiais", "  Obras", "Lançamentos de Obras",
                                    "Relatórios", "  Resumo das Obras",
                                    "Utilitários", "  Backup", "  Restauração de Backup",
                                    "  Configuração do Cabeçalho dos Relatórios",
                                    "  Atualização do Sistema", "Ajuda", "  Suporte", "  Sugestões",
                                    "Sair do Sistema"}));
        QCOMPARE(testing::filho<QLabel>(s.w, "StatusBar1")->text(),
                 QStringLiteral("Tarvenil Sistemas - http://www.tarvenil.com.br - Telefone: (11) "
                                "4000-1234  "));
        // The status label keeps a fixed minimum width of 430 pixels.
        QVERIFY(testing::filho<QLabel>(s.w, "StatusBar1")->minimumWidth() == 430);
    }

    // A command works once its screen exists; menu item and tool button run the same one.
    void commands() {
        Session s;
        // Both the menu item and the tool button stay disabled until setComando gives the command
        // a handler.
        QVERIFY(!testing::filho<QAction>(s.w, "Obras1")->isEnabled());
        QVERIFY(!testing::filho<QToolButton>(s.w, "ToolButton2")->isEnabled());
        int opened = 0;
        s.w.setComando(TfPrincipal::Comando::Obras, [&] { ++opened; });
        QVERIFY(testing::filho<QToolButton>(s.w, "ToolButton2")->isEnabled());
        testing::filho<QAction>(s.w, "Obras1")->trigger();
        QTest::mouseClick(testing::filho<QToolButton>(s.w, "ToolButton2"), Qt::LeftButton);
        // One trigger plus one click give 2, which shows that both widgets run the same handler
        // once each.
        QCOMPARE(opened, 2);

        s.w.show();
        QVERIFY(s.w.isVisible());
        // The exit button hides the window. Here no session has started, so the terminate hook is
        // not involved.
        QTest::mouseClick(testing::filho<QToolButton>(s.w, "ToolButton13"), Qt::LeftButton);
        QVERIFY(!s.w.isVisible());
    }

    // The program's own composition: each menu item and tool button opens its screen, and the
    // main window's hooks reach the utilities (the start-up setting read through dmConfig).
    void everyCommandOpensItsScreen() {
        Session s;
        // Sistema composes the real screens over the test's connection. liga wires every command
        // and the end callback into the window.
        app::Sistema sistema(s.c);
        bool ended = false;
        sistema.liga(s.w, [&] { ended = true; });
        // After liga, the window reads its start-up setting through Sistema's utilities, not
        // through the Session's own dmConfig.
        QCOMPARE(s.w.dmConfig, sistema.utilitarios.dmConfig.get());
        const QList<std::pair<QObject*, QString>> cases = {
            {testing::filho<QAction>(s.w, "Clientes1"), "TfManutCli"},
            {testing::filho<QAction>(s.w, "PrestadoresdeServios1"), "TfManutPrestadores"},
            {testing::filho<QAction>(s.w, "Servios1"), "TfManutServicos"},
            {testing::filho<QToolButton>(s.w, "ToolButton5"), "TfManutServicos"},
            {testing::filho<QAction>(s.w, "Materiais1"), "TfManutMateriais"},
            {testing::filho<QToolButton>(s.w, "ToolButton1"), "TfManutMateriais"},
            {testing::filho<QAction>(s.w, "Obras1"), "TfManutObras"},
            {testing::filho<QToolButton>(s.w, "ToolButton2"), "TfManutObras"},
            {testing::filho<QAction>(s.w, "LanamentosdeObras1"), "TfLancamentosObras"},
            {testing::filho<QToolButton>(s.w, "ToolButton6"), "TfLancamentosObras"},
            {testing::filho<QAction>(s.w, "ResumodasObras1"), "TfResumoObras"},
            {testing::filho<QAction>(s.w, "Backups1"), "TfBackup"},
            {testing::filho<QAction>(s.w, "RestauraodeBackup1"), "TfRestauraBackup"},
            {testing::filho<QAction>(s.w, "ConfiguraodoCabealhodosRelatrios1"), "TfCabec"},
        };
        for (const auto& [source, screen] : cases) {
            // modalHost records the class name of each dialog opened and answers them from its
            // scripts queue, oldest first.
            testing::modalHost().opened.clear();
            // An empty register's list goes on to its editor; both are left at once.
            for (int i = 0; i < 2; ++i)
                testing::modalHost().scripts.push_back([](QDialog& d) { d.reject(); });
            if (auto* action = qobject_cast<QAction*>(source))
                action->trigger();
            else
                QTest::mouseClick(qobject_cast<QToolButton*>(source), Qt::LeftButton);
            // value(0) gives an empty string when nothing opened, so a missing screen fails the
            // comparison instead of crashing.
            QCOMPARE(testing::modalHost().opened.value(0), screen);
        }
        // Drops rejects left over by single-dialog screens, so later tests do not consume them.
        testing::modalHost().scripts.clear();
        // Ending from the restore-backup screen must reach the end callback given to liga.
        sistema.utilitarios.fRestauraBackup->terminate();
        QVERIFY(ended);
    }

    // The menu bar lets go of the item that opened a screen (the screens are modal): nothing is
    // lit while the screen is up nor after it closes, whether the item was clicked on the bar,
    // chosen in a menu or reached by its Alt key.
    void menuLetsGoOfTheItemWhileTheScreenIsUp() {
        Session s;
        QMenuBar* bar = testing::filho<QMenuBar>(s.w, "MainMenu1");
        QList<QAction*> litWhileUp;
        QMenu* cadastros = bar->actions().first()->menu();
        bool menuShownWhileUp = false;
        // Stands in for a modal screen. While it runs, it records which menu-bar item is lit and
        // whether the Cadastros menu is still open.
        const auto screen = [&] {
            litWhileUp << bar->activeAction();
            menuShownWhileUp = menuShownWhileUp || cadastros->isVisible();
        };
        s.w.setComando(TfPrincipal::Comando::Lancamentos, screen);
        s.w.setComando(TfPrincipal::Comando::Obras, screen);
        s.w.show();
        // The window must be active for clicks on the menu bar and its Alt shortcuts to reach it.
        QApplication::setActiveWindow(&s.w);
        QVERIFY(QTest::qWaitForWindowActive(&s.w));

        const QPoint lancamentos =
            bar->actionGeometry(testing::filho<QAction>(s.w, "LanamentosdeObras1")).center();
        // The pointer is moved before the click, as a user would, so the bar's hover state is also
        // in play.
        QTest::mouseMove(bar, lancamentos);
        QTest::mouseClick(bar, Qt::LeftButton, {}, lancamentos);
        QCOMPARE(bar->activeAction(), nullptr);

        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(cadastros->menuAction()).center());
        // The popup opens asynchronously, so the test polls until it is visible before clicking
        // inside it.
        QTRY_VERIFY(cadastros->isVisible());
        QTest::mouseClick(
            cadastros, Qt::LeftButton, {},
            cadastros->actionGeometry(testing::filho<QAction>(s.w, "Obras1")).center());
        QCOMPARE(bar->activeAction(), nullptr);

        // The third route: Alt+L reaches the Lançamentos item through its keyboard shortcut.
        QTest::keyClick(&s.w, Qt::Key_L, Qt::AltModifier);
        QCOMPARE(bar->activeAction(), nullptr);

        // One entry per route (click on the bar, choice in a menu, Alt key). Each must find
        // nothing lit while its screen was up.
        QCOMPARE(litWhileUp, QList<QAction*>({nullptr, nullptr, nullptr}));
        QVERIFY(!menuShownWhileUp);
    }

    // The pages get the version as a query value, whatever it holds.
    void webPages() {
        Session s;
        QList<QUrl> opened;
        // Replaces the opener, so the URLs are collected instead of reaching a browser. Answering
        // true reports them as opened.
        ui::installUrlOpener([&](const QUrl& u) {
            opened << u;
            return true;
        });
        s.w.Versao = kVersao;
        QTest::mouseClick(testing::filho<QToolButton>(s.w, "btnSugestoes"), Qt::LeftButton);
        testing::filho<QAction>(s.w, "Suporte1")->trigger();
        // A version holding '&', '=' and '#' checks that it is encoded as one query value and
        // cannot add items or a fragment.
        s.w.Versao = "1.0&prog=Outro#x";
        testing::filho<QAction>(s.w, "Sugestes1")->trigger();
        // An empty function puts the default opener back before the checks, so a failing check
        // cannot leave it installed.
        ui::installUrlOpener({});
        QCOMPARE(opened.size(), 3);
        QCOMPARE(opened[0].toString(),
                 "http://www.tarvenil.com.br/sugestao.php?versao=" + kVersao + "&prog=Tarvenil");
        QCOMPARE(opened[1].toString(),
                 "http://www.tarvenil.com.br/contatoprog.php?versao=" + kVersao + "&prog=Tarvenil");
        const QUrlQuery q(opened[2]);
        QCOMPARE(opened[2].path(), QStringLiteral("/sugestao.php"));
        // The fully decoded value round-trips exactly, and "prog" appears once, so the injected
        // "prog=Outro" stayed inside versao.
        QCOMPARE(q.queryItemValue("versao", QUrl::FullyDecoded),
                 QStringLiteral("1.0&prog=Outro#x"));
        QCOMPARE(q.allQueryItemValues("prog"), QStringList({"Tarvenil"}));
    }

    // Two real copies of the program: the second shows only its message and ends; once the first
    // is killed, a new start runs.
    void secondCopy() {
        RealProgram p;
        // An older version makes the first copy rewrite it and log the update message, which shows
        // it has got through its session start.
        p.recordVersion("1.0.0-01012011");
        QProcess first;
        p.start(first);
        QTRY_COMPARE_WITH_TIMEOUT(p.logged(),
                                  QStringList({"information\tInformação\t" + kAtualizada}), 15000);

        QProcess second;
        p.start(second);
        // The second copy finds the lock held, shows only its message and exits with code 0.
        QVERIFY(second.waitForFinished(15000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(p.logged().size(), 2);
        QCOMPARE(p.logged().last(),
                 "information\tInformação\t" + TfPrincipal::mensagemSistemaAberto());
        // The refused copy leaves the first one running.
        QCOMPARE(first.state(), QProcess::Running);

        // kill sends SIGKILL, so the first copy gets no chance to clean up. expectRunsAgain then
        // shows that the lock it held does not block a new start.
        first.kill();
        QVERIFY(first.waitForFinished(5000));
        p.expectRunsAgain();

        // After every copy has ended, the database holds the updated version and the default
        // setting.
        db::Connection c;
        testing::configureEmbedded(c, p.folder.databasePath());
        QCOMPARE(c.query("SELECT versao FROM versao").text(0, 0), kVersao);
        QCOMPARE(c.query("SELECT mostrarnovasversoes FROM config").text(0, 0), QStringLiteral("S"));
    }

    // A database of a newer version: the real program shows the refusal and ends at once.
    void newerDatabaseEndsTheProgram() {
        RealProgram p;
        // The date here is later than kVersao's, so the program must refuse the database and exit
        // on its own.
        p.recordVersion("0.9.0-01032099");
        QProcess program;
        p.start(program);
        QVERIFY(program.waitForFinished(15000));
        // A refusal is a normal exit, not a crash, and it logs exactly the one refusal line.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.logged().size(), 1);
        QVERIFY(p.logged().first().contains("versão menor que a versão do seu banco de dados"));
    }

    // A logout, kill or Ctrl+C ends the real program cleanly: it lets go of the database and the
    // single-copy lock, so the next start runs.
    void signalsEndTheProgram_data() {
        // Signal numbers come from <signal.h> and are passed as int so the row can carry them.
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void signalsEndTheProgram() {
        QFETCH(int, signal);
        RealProgram p;
        p.recordVersion("1.0.0-01012011");
        QProcess program;
        p.start(program);
        // Waiting for the update message makes the signal arrive after the session start, while
        // the database and lock are held.
        QTRY_COMPARE_WITH_TIMEOUT(p.logged().size(), 1, 15000);
        ::kill(pid_t(program.processId()), signal);
        QVERIFY(program.waitForFinished(15000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        // Each signal must lead to a normal exit with code 0 rather than death by the signal.
        QCOMPARE(program.exitCode(), 0);
        p.expectRunsAgain();
    }

    // Without XDG_RUNTIME_DIR the lock still lives in a folder only this user can write.
    void lockFolderIsPrivate() {
        // The variable is unset only while the lock is built, then restored, so later tests keep
        // the caller's environment.
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        qunsetenv("XDG_RUNTIME_DIR");
        const app::SingleInstance lock(QStringLiteral("tarvenil-teste"));
        qputenv("XDG_RUNTIME_DIR", saved);
        const QFileInfo folder(QFileInfo(lock.path()).absolutePath());
        QVERIFY2(folder.absoluteFilePath() != QDir::tempPath(), qPrintable(lock.path()));
        QCOMPARE(folder.ownerId(), ::getuid());
        // In QFileDevice::Permissions, 0x0077 covers the group and other bits, so none may be set
        // on the lock's folder.
        QCOMPARE(folder.permissions() & 0x0077, QFileDevice::Permissions());
    }

    // `--create-database` makes a deployment folder that does not exist yet, owner-only, as
    // a new user would ask for it.
    void createDatabaseInANewFolder() {
        QTemporaryDir root;
        const QString folder = root.filePath("novo/tarvenil");
        QProcess p;
        // "--single" is passed along with the new folder, so the created deployment includes the
        // "single" file checked below.
        p.start(TARVENIL_EXECUTABLE, {"--deploy-dir", folder, "--create-database", "--single"});
        QVERIFY(p.waitForFinished(60000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        // Exactly three entries are expected in the new folder: the database, the "single" file
        // and the configuration file.
        QCOMPARE(testing::filesIn(folder),
                 QStringList({"Tarvenil.fdb", "single", "tarvenil.conf"}));
        // 0x00FF covers every group and other permission bit, leaving the new folder owner-only.
        QCOMPARE(QFileInfo(folder).permissions() & 0x00FF, 0);
    }

    // A prepared report named on the command line (as the desktop opens a .tvr) is shown in a
    // preview of its own, without a deployment folder or a database; a file that is not one is
    // refused with its reason.
    void preparedReportFromTheDesktop_data() {
        // The file's bytes and whether the program should keep a preview up (true) or refuse the
        // file and exit (false).
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("shown");
        QTest::newRow("a prepared report")
            << QByteArray(
                   "{\"formato\": \"tarvenil-relatorio\", \"versao\": 1, \"titulo\": "
                   "\"Obra\", \"papel\": [215.9, 304.8], \"margens\": [10, 10, 10, 10], "
                   "\"paginas\": [[{\"n\": \"t\", \"r\": [20, 20, 100, 8], \"t\": "
                   "\"OBRA\", \"f\": [\"Arial\", 12, true], \"a\": \"e\"}]]}")
            << true;
        QTest::newRow("something else") << QByteArray("{\"formato\": \"outro\"}") << false;
        // Truncated JSON must be refused just like a well-formed file of another format.
        QTest::newRow("cut short") << QByteArray("{\"formato\": \"tarvenil-relat") << false;
    }
    void preparedReportFromTheDesktop() {
        QFETCH(QByteArray, content);
        QFETCH(bool, shown);
        QTemporaryDir root;
        QFile file(root.filePath("Lançamentos de Obra.tvr"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TARVENIL_HOME", root.filePath("pasta"));
        env.insert("TARVENIL_MESSAGES_FILE", root.filePath("mensagens.txt"));
        QProcess p;
        p.setProcessEnvironment(env);
        // Only the file path is passed, with no deployment folder, as the desktop would open the
        // file.
        p.start(TARVENIL_EXECUTABLE, {file.fileName()});
        if (shown) {
            // waitForFinished returning false after 3 seconds means the program is still running
            // and showing the preview.
            QVERIFY(!p.waitForFinished(3000));  // the preview stays up
            p.terminate();
            QVERIFY(p.waitForFinished(15000));
            // A shown preview writes no message at all.
            QVERIFY(!QFile::exists(root.filePath("mensagens.txt")));
        } else {
            QVERIFY(p.waitForFinished(15000));
            // A refused file ends with exit code 1 and a warning that names the file.
            QCOMPARE(p.exitCode(), 1);
            QFile log(root.filePath("mensagens.txt"));
            QVERIFY(log.open(QIODevice::ReadOnly));
            QVERIFY2(
                log.readAll().startsWith(
                    "warning\tInformação\tNão consegui abrir o relatório Lançamentos de Obra.tvr."
                    "\\rMensagem de erro:  "),
                "wrong message");
        }
        // Neither outcome may create the TARVENIL_HOME folder, since no deployment is needed to
        // show a report.
        QVERIFY(!QFileInfo::exists(root.filePath("pasta")));
    }

    // The embedded engine's lock files go to a private folder of the user's, never to the
    // machine's /tmp/firebird, which the Firebird server's package makes its own; a folder
    // named in the environment wins.
    void engineLocksOfTheUser_data() {
        QTest::addColumn<QString>("planted");   // what is in the way at runtime/tarvenil-firebird
        QTest::addColumn<bool>("given");        // FIREBIRD_LOCK set
        QTest::addColumn<QString>("expected");  // where the locks go: runtime, cache or given
        QTest::newRow("runtime folder") << "" << false << "runtime";
        QTest::newRow("a link in the way") << "link" << false << "cache";
        QTest::newRow("a file in the way") << "file" << false << "cache";
        QTest::newRow("named in the environment") << "" << true << "given";
    }
    void engineLocksOfTheUser() {
        QFETCH(QString, planted);
        QFETCH(bool, given);
        QFETCH(QString, expected);
        QTemporaryDir root;
        const QString runtime = root.filePath("runtime"), cache = root.filePath("cache"),
                      named = root.filePath("given"), elsewhere = root.filePath("elsewhere");
        for (const QString& f : {runtime, cache, named, elsewhere})
            QVERIFY(QDir().mkpath(f));
        // The runtime folder is made owner-only, as a user's runtime folder is, so it qualifies as
        // a private place for locks.
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString inTheWay = runtime + "/tarvenil-firebird";
        // A symbolic link at the lock path, pointing elsewhere. The program must not follow it,
        // which the empty check on elsewhere confirms.
        if (planted == "link")
            QVERIFY(QFile::link(elsewhere, inTheWay));
        else if (planted == "file")
            QVERIFY(QFile(inTheWay).open(QIODevice::WriteOnly));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Any inherited value is removed, so only the "given" row names a lock folder.
        env.remove("FIREBIRD_LOCK");
        env.insert("XDG_RUNTIME_DIR", runtime);
        env.insert("XDG_CACHE_HOME", cache);
        if (given)
            env.insert("FIREBIRD_LOCK", named);
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(TARVENIL_EXECUTABLE,
                {"--deploy-dir", root.filePath("pasta"), "--create-database", "--single"});
        QVERIFY(p.waitForFinished(60000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());

        // For example, "a link in the way" expects the locks in cache + "/tarvenil-firebird",
        // while "given" expects them directly in the named folder.
        const QString locks =
            expected == "given" ? named
                                : (expected == "runtime" ? runtime : cache) + "/tarvenil-firebird";
        QVERIFY2(!testing::filesIn(locks).isEmpty(), qPrintable(locks));
        // Only folders the program creates itself must be owner-only; a folder named in the
        // environment keeps its own permissions.
        if (!given)
            QCOMPARE(QFileInfo(locks).permissions() & 0x00FF, 0);
        QVERIFY(testing::filesIn(elsewhere).isEmpty());
        // Only in the "given" row: with the folder named, the program must not create its default
        // folder in runtime at all.
        if (expected != "runtime" && planted.isEmpty())
            QVERIFY(!QFileInfo::exists(inTheWay));
    }
};

TARVENIL_TEST_MAIN(TestPrincipal)
#include "tst_principal.moc"
