/*
 * Configures the single database connection for its three uses and builds the messages shown when
 * it fails. Each public configure method passes a connection name, a client library, a database
 * path and two flags to configure. Only the dialog path keeps CommitRetain on, and only the server
 * and dialog paths add a WireCrypt setting.
 */
#include "app/dmconexao.h"

#include "app/deployment.h"
#include "db/clientlibrary.h"

namespace app {

void TdmConexao::configure(const QString& connectionName, const QString& library,
                           const QString& database, bool commitRetain, bool server) {
    // Closing and clearing first means a reconfiguration never inherits parameters from the
    // previous mode.
    SQLCTarvenil.close();
    SQLCTarvenil.clearParams();
    SQLCTarvenil.setConnectionName(connectionName);
    SQLCTarvenil.setClientLibrary(library);
    // The credentials are read from settings_ on every configure call, so later changes to the
    // Settings are picked up. That Settings object must outlive this connection holder.
    SQLCTarvenil.addParam(QStringLiteral("User_Name=") + settings_.databaseUser);
    SQLCTarvenil.addParam(QStringLiteral("Password=") + settings_.databasePassword);
    SQLCTarvenil.addParam(QStringLiteral("Database=") + database);
    SQLCTarvenil.addParam(QStringLiteral("BlobSize=-1"));
    SQLCTarvenil.addParam(commitRetain ? QStringLiteral("CommitRetain=TRUE")
                                       : QStringLiteral("CommitRetain=False"));
    SQLCTarvenil.addParam(QStringLiteral("ErrorResourceFile="));
    SQLCTarvenil.addParam(QStringLiteral("LocaleCode=0000"));
    SQLCTarvenil.addParam(QStringLiteral("RoleName=RoleName"));
    SQLCTarvenil.addParam(QStringLiteral("ServerCharSet=WIN1252"));
    SQLCTarvenil.addParam(QStringLiteral("SQLDialect=3"));
    SQLCTarvenil.addParam(QStringLiteral("Interbase TransIsolation=ReadCommited"));
    SQLCTarvenil.addParam(QStringLiteral("WaitOnLocks=True"));
    SQLCTarvenil.addParam(QStringLiteral("Trim Char=False"));
    // Required makes the attachment fail against a server without encryption; Enabled allows it
    // when encryptionRequired() is false.
    if (server)
        SQLCTarvenil.addParam(settings_.encryptionRequired() ? QStringLiteral("WireCrypt=Required")
                                                             : QStringLiteral("WireCrypt=Enabled"));
    SQLCTarvenil.open();
}

void TdmConexao::configureSingleUser(const Deployment& deployment) {
    // The folder keeps its trailing separator; the doubled one before the file name is harmless.
    configure(QStringLiteral("Tarvenil"), deployment.singleUserClientLibrary(),
              deployment.folder() + u'/' + databaseFileName(), false, false);
}

void TdmConexao::configureServer(const QString& folder) {
    // The folder comes from Config.INI; the system client library is used because the server holds
    // the file.
    configure(QStringLiteral("HD"), db::ClientLibrary::systemLibrary(),
              folder + u'/' + databaseFileName(), false, true);
}

void TdmConexao::configureDialog(const QString& folder) {
    configure(QStringLiteral("TARVENIL"), db::ClientLibrary::systemLibrary(),
              folder + u'/' + databaseFileName(), true, true);
}

// The causes text and the support contact sit between fixed sentences separated by carriage
// returns, and `error` is appended straight after "Erro:".
static QString failureMessage(const QString& causes, const Settings& s, const QString& error) {
    return QStringLiteral(
               "Não Consegui encontrar o Banco de Dados as Possíveis causas podem ser:\r") +
           causes +
           QStringLiteral("\r Caso não consiga resolver entre em Contato Através do Email ") +
           s.supportEmail + QStringLiteral(" ou pelo Telefone: ") + s.supportPhone +
           QStringLiteral("\r E diga o Código de Erro:") + error;
}

QString mensagemFalhaSingle(const Settings& settings, const QString& error) {
    return failureMessage(
        QStringLiteral(
            " 1 - Verifique se o arquivo FBCLIENT.DLL está na pasta onde está instalado o "
            "programa\r 2 - Verique se o arquivo TARVENIL.FDB está na mesma pasta onde "
            "está instalado o sistema"),
        settings, error);
}

QString mensagemFalhaServidor(const Settings& settings, const QString& error) {
    return failureMessage(
        QStringLiteral(
            " 1 - verifique se o FireBird está Ativo\r 2 - Verique no arquivo Config.ini "
            "se o Path dos Dados está correto"),
        settings, error);
}

QString mensagemSemCriptografia(const Settings& s) {
    return QStringLiteral(
               "O servidor do banco de dados não aceita conexões criptografadas, e os dados "
               "passariam pela rede sem proteção, por isso o sistema não se conectou a ele.\r "
               "Peça ao técnico responsável pelo servidor que ative a criptografia "
               "(WireCrypt = Required no firebird.conf).\r Caso não consiga resolver entre em "
               "Contato Através do Email ") +
           s.supportEmail + QStringLiteral(" ou pelo Telefone: ") + s.supportPhone;
}

}  // namespace app
