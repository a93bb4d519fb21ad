#include "app/deployment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "db/clientlibrary.h"

namespace app {

Deployment::Deployment(const QString& folder) {
    folder_ = QDir::cleanPath(QDir(folder).absolutePath());
    if (!folder_.endsWith(u'/'))
        folder_ += u'/';
}

Deployment Deployment::fromArguments(const QStringList& arguments) {
    const qsizetype i = arguments.indexOf(QStringLiteral("--deploy-dir"));
    if (i >= 0 && i + 1 < arguments.size())
        return Deployment(arguments.at(i + 1));
    const QString env = qEnvironmentVariable("TARVENIL_HOME");
    if (!env.isEmpty())
        return Deployment(env);
    return Deployment(QCoreApplication::applicationDirPath());
}

bool Deployment::hasSingle() const {
    return QFileInfo::exists(singleMarker());
}
bool Deployment::hasConfigIni() const {
    return QFileInfo::exists(configIni());
}

QString Deployment::singleUserClientLibrary() const {
    const QString own = db::ClientLibrary::libraryInFolder(folder_);
    return own.isEmpty() ? db::ClientLibrary::systemLibrary() : own;
}

}  // namespace app
