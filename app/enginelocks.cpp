#include "app/enginelocks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace app {

namespace {

// Makes `folder` owner-only. False when something else is there already (a file, a link,
// another user's folder) or it can't be made.
bool makeOwnFolder(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder);
    if (!QDir().mkpath(QFileInfo(folder).absolutePath()))
        return false;
    if (::mkdir(path.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return false;
    // Whatever was there already must be a real folder of this user's, and becomes private.
    struct stat st;
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    return (st.st_mode & 0777) == S_IRWXU || ::chmod(path.constData(), S_IRWXU) == 0;
}

}  // namespace

QString useOwnEngineLockFolder() {
    const QByteArray given = qgetenv("FIREBIRD_LOCK");
    if (!given.isEmpty())
        return QFile::decodeName(given);
    const QString folder = ownLockFolder(QStringLiteral("tarvenil-firebird"));
    if (!folder.isEmpty())
        qputenv("FIREBIRD_LOCK", QFile::encodeName(folder));
    return folder;
}

QString ownLockFolder(const QString& name) {
    const QString candidates[] = {
        QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation),
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation),
    };
    for (const QString& base : candidates) {
        if (base.isEmpty())
            continue;
        const QString folder = base + u'/' + name;
        if (makeOwnFolder(folder))
            return folder;
    }
    return {};
}

}  // namespace app
