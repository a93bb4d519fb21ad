#pragma once

#include <QString>
#include <QStringList>

namespace app {

// The program's folder: where `single`, Config.INI, Tarvenil.fdb, the settings and the downloads
// live. `--deploy-dir DIR` or TARVENIL_HOME name it; otherwise a development build uses the
// executable's folder and the packaged build the user's data folder ($XDG_DATA_HOME/tarvenil,
// by default ~/.local/share/tarvenil), since an installed program's folder is not writable.
class Deployment {
  public:
    explicit Deployment(const QString& folder);
    static Deployment fromArguments(const QStringList& arguments, bool packaged = false);
    // The user's data folder of the packaged build.
    static QString userDataFolder();

    // With its trailing separator, as the connection's database path is built from it.
    QString folder() const { return folder_; }
    QString file(const QString& name) const { return folder_ + name; }

    bool hasSingle() const;
    bool hasConfigIni() const;
    QString databaseFile() const { return file(QStringLiteral("Tarvenil.fdb")); }
    // Neither a database nor Config.INI: a first start that never ran, or never finished (a
    // database is only ever made whole, under its name, as its last step).
    bool needsFirstStart() const;
    QString configIni() const { return file(QStringLiteral("Config.INI")); }
    QString settingsFile() const { return file(QStringLiteral("tarvenil.conf")); }
    QString singleMarker() const { return file(QStringLiteral("single")); }
    // The client library of single-user mode: the folder's own copy, else the system's.
    QString singleUserClientLibrary() const;

  private:
    QString folder_;
};

// Makes `folder` (and its parents) readable by its owner only when it is missing; an existing
// folder is left as it is. False when it cannot be made.
bool createPrivateFolder(const QString& folder);

// Makes a missing deployment folder (owner-only) with an empty database in it, and the
// `single` marker when asked. What the installer of a single station did. The marker comes
// first and the database last, so a start cut short anywhere leaves a folder that
// needsFirstStart(). Throws DbError (or std::runtime_error for the folder and the marker) when it
// cannot; an existing database is never touched.
void createDeployment(const Deployment& deployment, const QString& databaseUser,
                      const QString& databasePassword, bool single);

}  // namespace app
