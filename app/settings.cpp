#include "app/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include "app/inifile.h"

namespace app {

namespace {

struct Entry {
    const char* section;
    const char* key;
    QString Settings::*member;
};

const Entry kEntries[] = {
    {"Banco", "Usuario", &Settings::databaseUser},
    {"Banco", "Senha", &Settings::databasePassword},
    {"Banco", "Criptografia", &Settings::databaseEncryption},
    {"Suporte", "Email", &Settings::supportEmail},
    {"Suporte", "Telefone", &Settings::supportPhone},
    {"Empresa", "Nome", &Settings::companyName},
    {"Empresa", "Site", &Settings::webSite},
    {"Empresa", "VersoesAntigas", &Settings::oldVersionsPage},
    {"Atualizacao", "Site", &Settings::updateSite},
    {"Atualizacao", "Sonda", &Settings::probeAddress},
    {"Atualizacao", "ChavePublica", &Settings::installerPublicKey},
};

constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

}  // namespace

Settings Settings::load(const QString& path) {
    Settings s;
    // The file is never reached through a link: a link planted in the folder would have the
    // program reveal, chmod or create a file elsewhere. It is left alone, and the defaults used.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            s.save(path);
        else if (errno == ELOOP)
            qWarning("%s é um link simbólico; as configurações padrão serão usadas.",
                     qPrintable(path));
        return s;
    }
    // A file that others could read is closed to them before anything is taken from it.
    struct stat st;
    const bool read = ::fstat(fd, &st) == 0;
    if (read && (st.st_mode & (S_IRWXG | S_IRWXO)))
        ::fchmod(fd, S_IRUSR | S_IWUSR);
    ::close(fd);
    // An empty file was left by a start cut short before it could write one: it gets the
    // defaults, as a missing one does.
    if (read && st.st_size == 0) {
        s.save(path);
        return s;
    }
    const IniFile ini(path);
    for (const Entry& e : kEntries)
        s.*e.member =
            ini.readString(QString::fromLatin1(e.section), QString::fromLatin1(e.key), s.*e.member);
    return s;
}

bool Settings::save(const QString& path) const {
    // Created empty and private first (never through a link), then filled; the INI writer
    // replaces the file by renaming a new one over it, which keeps it private.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    const bool privateFile = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    ::close(fd);
    if (!privateFile)
        return false;
    const IniFile ini(path);
    for (const Entry& e : kEntries)
        if (!ini.writeString(QString::fromLatin1(e.section), QString::fromLatin1(e.key),
                             this->*e.member))
            return false;
    return QFile::setPermissions(path, kOwnerOnly);
}

}  // namespace app
