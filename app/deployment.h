#pragma once

#include <QString>
#include <QStringList>

namespace app {

// The program's folder: where `single`, Config.INI, Tarvenil.fdb, the settings and the downloads
// live. It is the executable's folder unless `--deploy-dir DIR` or TARVENIL_HOME names another.
class Deployment {
  public:
    explicit Deployment(const QString& folder);
    static Deployment fromArguments(const QStringList& arguments);

    // With its trailing separator, as the connection's database path is built from it.
    QString folder() const { return folder_; }
    QString file(const QString& name) const { return folder_ + name; }

    bool hasSingle() const;
    bool hasConfigIni() const;
    QString configIni() const { return file(QStringLiteral("Config.INI")); }
    QString settingsFile() const { return file(QStringLiteral("tarvenil.conf")); }
    QString singleMarker() const { return file(QStringLiteral("single")); }
    // The client library of single-user mode: the folder's own copy, else the system's.
    QString singleUserClientLibrary() const;

  private:
    QString folder_;
};

}  // namespace app
