#pragma once

#include <QString>

namespace app {

// The program's own settings, kept in a file of the deployment folder that only its owner can
// read. Every setting has a default compiled in except the database password (the embedded
// engine needs none). The password is never logged, shown or put into a message.
struct Settings {
    QString databaseUser = QStringLiteral("SYSDBA");
    QString databasePassword;
    // Wire encryption to the server: "Obrigatoria" (any other value means the same) refuses a
    // server that would talk in the clear; "Opcional" accepts one, for an old server.
    QString databaseEncryption = QStringLiteral("Obrigatoria");
    QString supportEmail = QStringLiteral("suporte@tarvenil.com.br");
    QString supportPhone = QStringLiteral("(11) 4000-1234");
    QString companyName = QStringLiteral("Tarvenil Sistemas");
    QString webSite = QStringLiteral("http://www.tarvenil.com.br");
    QString oldVersionsPage =
        QStringLiteral("http://www.tarvenil.com.br/tarvenilversoesantigas.php");
    QString probeAddress = QStringLiteral("http://www.google.com");
    QString updateSite = QStringLiteral("http://www.tarvenil.com.br");
    // The Ed25519 public key (base64 of its DER form) that signs the installers of updates.
    QString installerPublicKey =
        QStringLiteral("MCowBQYDK2VwAyEA4etg2W0fsZKjVEH7c9xaOx1SridwhX7zZzicGACyhk0=");

    bool encryptionRequired() const {
        return databaseEncryption.compare(u"Opcional", Qt::CaseInsensitive) != 0;
    }

    // Reads the file; a missing file is written with the defaults so an installation can edit it.
    static Settings load(const QString& path);
    bool save(const QString& path) const;
};

}  // namespace app
