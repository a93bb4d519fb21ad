#include "app/singleinstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <QDir>
#include <QFile>

#include "app/enginelocks.h"

namespace app {

SingleInstance::SingleInstance(const QString& name) {
    // A folder only this user can write, whatever folder the program starts from: nobody else
    // can take the lock first and keep the user out, and every copy finds the same lock.
    QString folder = ownLockFolder(QStringLiteral("tarvenil"));
    if (folder.isEmpty())  // no private folder at all: the home, never the working directory
        folder = QDir::homePath();
    path_ = QDir(folder).filePath(QStringLiteral("%1-%2.lock").arg(name).arg(getuid()));
}

SingleInstance::~SingleInstance() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool SingleInstance::acquire() {
    if (fd_ >= 0)
        return true;
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // A folder where no lock can be made must not keep the user out of the program.
    if (fd < 0)
        return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

}  // namespace app
