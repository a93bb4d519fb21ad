#pragma once

#include <QString>
#include <cstdint>

#include "db/dberror.h"
#include "db/fbapi.h"
#include "db/fbstatus.h"

namespace db {

// Wire encryption of a connection to a Firebird server, as firebird.conf names its levels:
// "Required" refuses a server that would talk in the clear, "Enabled" encrypts when the server
// is willing to. The level travels in the attachment's own configuration block, so it holds for
// that connection only.
inline QString wireCryptConfig(const QString& level) {
    return QStringLiteral("WireCrypt = ") + level;
}

// The connection asked for encryption and the server would not (or could not) give it: its
// WireCrypt is Disabled, or it authenticated the user by a method that makes no key. The text is
// ours, in Portuguese; the server's own is kept for the details.
class WireCryptRefused : public DbError {
  public:
    explicit WireCryptRefused(const QString& serverText)
        : DbError(QStringLiteral("O servidor do banco de dados não aceita conexões "
                                 "criptografadas, e os dados passariam pela rede sem proteção: "
                                 "a conexão foi recusada."),
                  false, isc_wirecrypt_incompatible),
          serverText_(serverText) {}
    const QString& serverText() const { return serverText_; }

  private:
    QString serverText_;
};

// True when a status vector tells of a refused or missing wire encryption.
inline bool isWireCryptRefusal(const intptr_t* v) {
    return statusHas(v, {isc_wirecrypt_incompatible, isc_miss_wirecrypt, isc_wirecrypt_key,
                         isc_wirecrypt_plugin});
}

}  // namespace db
