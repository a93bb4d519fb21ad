#include "app/singleinstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace app {

SingleInstance::SingleInstance(const QString& name) {
    // The user's runtime folder, which only this user can write (Qt makes one, mode 0700, when
    // XDG_RUNTIME_DIR is not set): nobody else can take the lock first and keep the user out.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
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
