/*
 * Resolves the program's data folder and creates a new one. Deployment keeps the folder absolute,
 * cleaned and ending in '/', so every file path is that folder plus a name. fromArguments picks
 * the folder; createDeployment makes the folder, the optional marker and the database, in that
 * order.
 */
#include "app/deployment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include "db/clientlibrary.h"
#include "db/database.h"
#include "db/dberror.h"
#include "ui/arquivos.h"

namespace app {

Deployment::Deployment(const QString& folder) {
    // cleanPath drops a trailing slash, so one is added back. For example, "/opt/x/" becomes
    // "/opt/x" and then "/opt/x/", while "/" is kept as it is.
    folder_ = QDir::cleanPath(QDir(folder).absolutePath());
    if (!folder_.endsWith(u'/'))
        folder_ += u'/';
}

Deployment Deployment::fromArguments(const QStringList& arguments, bool packaged) {
    // "--deploy-dir" given as the last argument, with no value after it, is ignored and the next
    // source is tried.
    const qsizetype i = arguments.indexOf(QStringLiteral("--deploy-dir"));
    if (i >= 0 && i + 1 < arguments.size())
        return Deployment(arguments.at(i + 1));
    const QString env = qEnvironmentVariable("TARVENIL_HOME");
    if (!env.isEmpty())
        return Deployment(env);
    return Deployment(packaged ? userDataFolder() : QCoreApplication::applicationDirPath());
}

QString Deployment::userDataFolder() {
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))  // a relative one is to be ignored
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/tarvenil");
}

bool createPrivateFolder(const QString& folder) {
    // An existing path is accepted as it is, with its permissions unchanged.
    if (QFileInfo::exists(folder))
        return true;
    // mkpath creates any missing parents; the owner-only permissions are then set on `folder`
    // itself.
    return QDir().mkpath(folder) &&
           QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void createDeployment(const Deployment& deployment, const QString& databaseUser,
                      const QString& databasePassword, bool single) {
    const QString folder = deployment.folder();
    if (!createPrivateFolder(folder))
        throw std::runtime_error(
            QStringLiteral("Não foi possível criar a pasta %1").arg(folder).toStdString());
    // An existing database aborts the whole step before the marker or the database is written.
    if (QFileInfo::exists(deployment.databaseFile()))
        throw db::DbError(QStringLiteral("O arquivo %1 já existe.").arg(deployment.databaseFile()));
    if (single) {
        ui::ArquivoPrivado marker(deployment.singleMarker());
        if (!marker.abre() || !marker.confirma())
            throw std::runtime_error(QStringLiteral("Não foi possível criar %1")
                                         .arg(deployment.singleMarker())
                                         .toStdString());
    }
    db::createDatabase(deployment.singleUserClientLibrary(), deployment.databaseFile(),
                       databaseUser, databasePassword);
}

bool Deployment::hasSingle() const {
    return QFileInfo::exists(singleMarker());
}
bool Deployment::hasConfigIni() const {
    return QFileInfo::exists(configIni());
}
bool Deployment::needsFirstStart() const {
    return !QFileInfo::exists(databaseFile()) && !hasConfigIni();
}

QString Deployment::singleUserClientLibrary() const {
    const QString own = db::ClientLibrary::libraryInFolder(folder_);
    // An empty result from the folder lookup means the folder has no copy of the client library.
    return own.isEmpty() ? db::ClientLibrary::systemLibrary() : own;
}

}  // namespace app
