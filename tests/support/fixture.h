#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include "app/deployment.h"
#include "db/connection.h"
#include "support/recorders.h"
#include "ui/application.h"

namespace testing {

// A fresh deployment folder in a temporary directory, removed afterwards.
class TempDeployment {
  public:
    TempDeployment();

    QString folder() const { return dir_.path(); }
    app::Deployment deployment() const { return app::Deployment(dir_.path()); }
    QString databasePath() const { return dir_.filePath(QStringLiteral("Tarvenil.fdb")); }

    // Tarvenil.fdb made by the program's own creation code (once per test run, then copied).
    void createDatabase() const;
    void writeSingle() const;
    void writeConfigIni(const QString& path) const;
    QString file(const QString& name) const { return dir_.filePath(name); }

  private:
    QTemporaryDir dir_;
};

// A real small file system (tmpfs) mounted on a temporary folder, for tests of a full disk.
// Mounting needs root; `mounted()` says whether it worked.
class SmallDisk {
  public:
    explicit SmallDisk(qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return mounted_; }
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

  private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

// Takes out of a database what the schema upgrade adds: it becomes one that an older program
// made.
void removeNewObjects(db::Connection& c);

// Adds `count` clients (codes 000001 up) in one statement.
void addClients(db::Connection& c, int count);
// The files of a folder, hidden ones included.
QStringList filesIn(const QString& folder);
// What a reader program (pdftotext, pdfimages, python3...) prints, trimmed; "(did not finish)"
// when it takes over 30 seconds.
QString run(const QString& program, const QStringList& args);

// A fresh embedded database and the connection to it, as the program configures it.
struct TempDatabase {
    TempDeployment folder;
    db::Connection c;
    TempDatabase();
    QStringList column(const QString& sql);
};

// Empties the message recorder and the modal host's scripts, and sets the Portuguese captions:
// every test of a screen starts so.
void resetScreens();

// A screen's control, found by its object name as a user finds it by its place: the screens keep
// their controls to themselves. `nome` may list names apart by "|" (one of them, for a dialog
// of either kind). Exactly one control of those names and that type must be there; any other
// count ends the test run at once, naming the control.
template <class T>
T* filho(const QObject& tela, const char* nome) {
    const QList<T*> achados = tela.findChildren<T*>(
        QRegularExpression(QRegularExpression::anchoredPattern(QLatin1String(nome))));
    if (achados.size() != 1)
        qFatal("%s: %d controls named %s", qPrintable(tela.objectName()), int(achados.size()),
               nome);
    return achados.front();
}

// Replaces a field's text by typing, as a user would: focus, select all, keys.
void type(QLineEdit* field, const QString& text);
// Leaves a field with Tab, as a user would.
void leave(QWidget* w);
void click(QAbstractButton* button);
// Shows a screen as its opener would, but without a modal loop, and makes it the active window.
void open(QDialog& screen);
// The first column of every row a query returns, as text.
QStringList column(db::Connection& c, const QString& sql);

// Configures `c` as the program does for an embedded database at `databasePath`.
void configureEmbedded(db::Connection& c, const QString& databasePath);

// The message recorder installed for the whole test run, and the modal host that drives screens.
RecordingMessages& messages();
ScriptedModalHost& modalHost();

void prepareApplication();

}  // namespace testing

// Two suites in one program (sharing its fixtures), each run in turn.
namespace testing {
template <class Test>
int exec(int argc, char** argv) {
    Test t;
    return QTest::qExec(&t, argc, argv);
}
// Runs every test class in turn; fails when any of them failed.
template <class... Tests>
int execAll(int argc, char** argv) {
    return (exec<Tests>(argc, argv) | ...);
}
}  // namespace testing

#define TARVENIL_TEST_MAINS(...)                          \
    int main(int argc, char** argv) {                     \
        ui::Application application(argc, argv);          \
        testing::prepareApplication();                    \
        return testing::execAll<__VA_ARGS__>(argc, argv); \
    }

#define TARVENIL_TEST_MAIN(TestClass)            \
    int main(int argc, char** argv) {            \
        ui::Application application(argc, argv); \
        testing::prepareApplication();           \
        TestClass test;                          \
        return QTest::qExec(&test, argc, argv);  \
    }
