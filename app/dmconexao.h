#pragma once

#include <QString>

#include "app/settings.h"
#include "db/connection.h"

namespace app {

class Deployment;

// Holds the program's one database connection and knows the three ways it is configured.
class TdmConexao {
  public:
    explicit TdmConexao(const Settings& settings) : settings_(settings) {}

    db::Connection SQLCTarvenil;

    // Each closes the connection, sets its parameters and opens it again; throws DbError with
    // the database's own text when the attachment fails. In server mode the connection asks for
    // wire encryption, and refuses a server without it (db::WireCryptRefused) unless the
    // settings make it optional.
    void configureSingleUser(const Deployment& deployment);
    void configureServer(const QString& folder);  // the PATH of Config.INI
    void configureDialog(const QString& folder);  // typed in the configuration dialog

    static QString databaseFileName() { return QStringLiteral("Tarvenil.fdb"); }

  private:
    void configure(const QString& connectionName, const QString& library, const QString& database,
                   bool commitRetain, bool server);

    const Settings& settings_;
};

// The two start-up failure messages; the database's text follows the last word directly.
QString mensagemFalhaSingle(const Settings& settings, const QString& error);
QString mensagemFalhaServidor(const Settings& settings, const QString& error);
// The server would talk in the clear and the settings require encryption.
QString mensagemSemCriptografia(const Settings& settings);

}  // namespace app
