#include "app/settings.h"

#include <QFile>
#include <QFileInfo>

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
    {"Suporte", "Email", &Settings::supportEmail},
    {"Suporte", "Telefone", &Settings::supportPhone},
    {"Empresa", "Nome", &Settings::companyName},
    {"Empresa", "Site", &Settings::webSite},
    {"Empresa", "VersoesAntigas", &Settings::oldVersionsPage},
    {"Atualizacao", "Site", &Settings::updateSite},
    {"Atualizacao", "Sonda", &Settings::probeAddress},
};

constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr auto kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                         QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

}  // namespace

Settings Settings::load(const QString& path) {
    Settings s;
    if (!QFileInfo::exists(path)) {
        s.save(path);
        return s;
    }
    // A file that others could read is closed again before anything is taken from it.
    if (QFile::permissions(path) & kOthers)
        QFile::setPermissions(path, kOwnerOnly);
    const IniFile ini(path);
    for (const Entry& e : kEntries)
        s.*e.member =
            ini.readString(QString::fromLatin1(e.section), QString::fromLatin1(e.key), s.*e.member);
    return s;
}

bool Settings::save(const QString& path) const {
    // Create the file empty and private first, then fill it.
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        f.setPermissions(kOwnerOnly);
    }
    const IniFile ini(path);
    for (const Entry& e : kEntries)
        if (!ini.writeString(QString::fromLatin1(e.section), QString::fromLatin1(e.key),
                             this->*e.member))
            return false;
    return QFile::setPermissions(path, kOwnerOnly);
}

}  // namespace app
