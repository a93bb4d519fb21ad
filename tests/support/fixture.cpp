/*
 * Test-support helpers for a throwaway deployment: temporary folders, databases copied from one
 * template made once per run, a size-limited tmpfs, schema rollback and bulk clients, and input
 * helpers that type, tab and click as a user would. One message recorder and one modal host serve
 * the whole run. `prepareApplication` installs them once the application object exists, and
 * `resetScreens` empties them before each screen test. `TempDatabase` builds on `TempDeployment`:
 * its folder gets a copy of the template database, and its connection is configured the way
 * `configureEmbedded` sets it up.
 */
#include "support/fixture.h"

#include <sys/mount.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include "app/inifile.h"
#include "db/clientlibrary.h"
#include "db/database.h"
#include "db/dberror.h"
#include "ui/messages.h"

namespace testing {

namespace {

// Both statics are built on the first call and kept until the program exits, so the creation code
// runs once per test run; every later deployment only copies the file. The password passed is
// empty.
QString templateDatabase() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("template.fdb"));
        db::createDatabase(db::ClientLibrary::systemLibrary(), p, QStringLiteral("SYSDBA"), {});
        return p;
    }();
    return path;
}

}  // namespace

TempDeployment::TempDeployment() {
    Q_ASSERT(dir_.isValid());
}

// `QFile::copy` does not overwrite, so calling this twice on one deployment fails the copy and
// ends the run. The copy is then left readable and writable by its owner only.
void TempDeployment::createDatabase() const {
    if (!QFile::copy(templateDatabase(), databasePath()))
        qFatal("could not copy the template database");
    QFile::setPermissions(databasePath(), QFile::ReadOwner | QFile::WriteOwner);
}

// The marker is the file's presence only: opening it for writing creates it empty, and nothing is
// written.
void TempDeployment::writeSingle() const {
    QFile f(file(QStringLiteral("single")));
    if (!f.open(QIODevice::WriteOnly))
        qFatal("could not write the single marker");
}

// Stores `path` in the folder's Config.INI under the names PASTA and PATH.
void TempDeployment::writeConfigIni(const QString& path) const {
    app::IniFile(file(QStringLiteral("Config.INI")))
        .writeString(QStringLiteral("PASTA"), QStringLiteral("PATH"), path);
}

// The size goes to tmpfs in bytes; for example, 65536 becomes "size=65536". Without the right to
// mount, `mounted_` stays false and the folder is a plain temporary directory.
SmallDisk::SmallDisk(qint64 bytes) {
    const QByteArray options = "size=" + QByteArray::number(bytes);
    mounted_ = ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0,
                       options.constData()) == 0;
}

// A detached unmount does not wait for files still open on the disk. `dir_` is removed only after
// this body, once the mount is gone.
SmallDisk::~SmallDisk() {
    if (mounted_)
        ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
}

// Constraints are dropped before the columns and tables they point to. Any statement that fails
// ends the run, naming that statement.
void removeNewObjects(db::Connection& c) {
    for (const char* ddl :
         {"ALTER TABLE materiaisobras DROP CONSTRAINT FK_MATERIAISOBRAS_OBRA, "
          "DROP CONSTRAINT FK_MATERIAISOBRAS_MATERIAL, DROP CONSTRAINT FK_MATERIAISOBRAS_ETAPA",
          "ALTER TABLE materiaisobras DROP idetapa",
          "ALTER TABLE servicosobras DROP CONSTRAINT FK_SERVICOSOBRAS_OBRA, "
          "DROP CONSTRAINT FK_SERVICOSOBRAS_SERVICO, DROP CONSTRAINT FK_SERVICOSOBRAS_ETAPA",
          "ALTER TABLE servicosobras DROP idetapa", "DROP TABLE etapas", "DROP TABLE modeloetapas",
          "DROP INDEX IX_CLIENTES_CODIGO_DESC", "DROP INDEX IX_PRESTADORES_CODIGO_DESC",
          "DROP INDEX IX_MATERIAIS_CODIGO_DESC", "DROP INDEX IX_SERVICOS_CODIGO_DESC",
          "DROP INDEX IX_OBRAS_CODIGO_DESC", "DROP TABLE pagamentos",
          "ALTER TABLE obras DROP orcamento, DROP taxaadm"})
        try {
            c.execute(QString::fromLatin1(ddl));
        } catch (const db::DbError& e) {
            qFatal("%s: %s", ddl, qPrintable(e.message()));
        }
    c.close();  // the metadata cache of this attachment goes with it
}

// ROW_NUMBER over the system table joined with itself numbers the rows, and ROWS keeps the first
// `count`; for example, n = 42 gives code "000042". No more clients can be added than that join
// has rows.
void addClients(db::Connection& c, int count) {
    c.execute(QStringLiteral(
                  "INSERT INTO clientes (codigo, nome, ai, mi) "
                  "SELECT LPAD(n, 6, '0'), 'CLIENTE DE TESTE NUMERO ' || n, 'A', '' FROM "
                  "(SELECT ROW_NUMBER() OVER () AS n FROM rdb$fields a CROSS JOIN rdb$fields b "
                  "ROWS %1)")
                  .arg(count));
}

// `waitForFinished` also returns false when the program could not start, so that case gives "(did
// not finish)" too. Only standard output is returned; standard error is dropped.
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000))
        return QStringLiteral("(did not finish)");
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Directories and the dot entries are left out, and names are sorted. A folder that does not exist
// gives an empty list.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// `folder` is declared before `c`, so it exists before this body runs. The database file is copied
// in before the connection is pointed at it.
TempDatabase::TempDatabase() {
    folder.createDatabase();
    configureEmbedded(c, folder.databasePath());
}

QStringList TempDatabase::column(const QString& sql) {
    return testing::column(c, sql);
}

// Only the recorded messages are cleared: queued confirmation answers, the `onShow` hook and
// `waitVisible` carry over from test to test.
void resetScreens() {
    messages().clear();
    modalHost().scripts.clear();
    modalHost().opened.clear();
    ui::TraduzDialogos();
}

// Selecting everything first makes the first typed character replace the old text.
void type(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    for (QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClicks(field, QString(c));
        } else {  // QTest maps only ASCII to keys; other letters come as text
            QTest::sendKeyEvent(QTest::Press, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

void leave(QWidget* w) {
    QTest::keyClick(w, Qt::Key_Tab);
}

void click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

// Processing events lets the show and the activation take effect before the test starts to act.
void open(QDialog& screen) {
    screen.show();
    QApplication::setActiveWindow(&screen);
    QApplication::processEvents();
}

QStringList column(db::Connection& c, const QString& sql) {
    QStringList out;
    const db::RowSet r = c.query(sql);
    for (int i = 0; i < r.rowCount(); ++i)
        out << r.text(i, 0);
    return out;
}

// Closing and clearing first means no earlier attachment or parameter outlives the
// reconfiguration. The password parameter is left empty.
void configureEmbedded(db::Connection& c, const QString& databasePath) {
    c.close();
    c.clearParams();
    c.setClientLibrary(db::ClientLibrary::systemLibrary());
    for (const QString& p :
         {QStringLiteral("User_Name=SYSDBA"), QStringLiteral("Password="),
          QStringLiteral("Database=") + databasePath, QStringLiteral("ServerCharSet=WIN1252"),
          QStringLiteral("SQLDialect=3"), QStringLiteral("Interbase TransIsolation=ReadCommited"),
          QStringLiteral("WaitOnLocks=True"), QStringLiteral("Trim Char=False")})
        c.addParam(p);
}

// Function-local statics give one object for the whole run, alive until exit, which the program's
// message service keeps pointing at.
RecordingMessages& messages() {
    static RecordingMessages recorder;
    return recorder;
}

ScriptedModalHost& modalHost() {
    static ScriptedModalHost host;
    return host;
}

void prepareApplication() {
    // The embedded engine keeps its lock files in a machine-wide folder, where one killed test
    // could leave a lock that hangs every later run. This run, and the program copies it starts,
    // use a folder of their own.
    static QTemporaryDir lockFolder;
    // This is set before any database is attached, and processes started later inherit it.
    qputenv("FIREBIRD_LOCK", QFile::encodeName(lockFolder.path()));
    QApplication::setApplicationName(QStringLiteral("Tarvenil"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    ui::installMessageService(&messages());
    ui::installModalHost(&modalHost());
}

}  // namespace testing
