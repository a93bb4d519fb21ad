#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// An error of the database layer. The text is the database's own message (or ours, for
// failures that happen before the database is asked), ready to be shown to the user.
class DbError : public std::runtime_error {
  public:
    explicit DbError(const QString& message, bool connectionLost = false, long code = 0,
                     bool keyTaken = false)
        : std::runtime_error(message.toStdString()),
          message_(message),
          connectionLost_(connectionLost),
          code_(code),
          keyTaken_(keyTaken) {}

    const QString& message() const { return message_; }
    // True when the attachment is gone (server down, network cut): the next operation reconnects.
    bool connectionLost() const { return connectionLost_; }
    // A row would point at one that is not there (a foreign key refused it).
    bool missingReference() const;
    // A unique key is taken: by a stored row, or by another transaction's row not yet committed
    // (which a NO WAIT transaction meets at once, as a lock conflict, instead of waiting for it).
    bool keyTaken() const { return keyTaken_; }
    // The server cannot be reached: the connection to it broke, or a new one was refused.
    bool serverUnreachable() const;

  private:
    QString message_;
    bool connectionLost_;
    long code_;  // the database's first error code, 0 for errors of our own
    bool keyTaken_;
};

inline bool DbError::serverUnreachable() const {
    // Firebird's codes, as iberror.h names them.
    switch (code_) {
        case 335544648:  // isc_conn_lost
        case 335544721:  // isc_network_error
        case 335544722:  // isc_net_connect_err
        case 335544726:  // isc_net_read_err
        case 335544727:  // isc_net_write_err
        case 335544741:  // isc_lost_db_connection
            return true;
        default:
            return false;
    }
}

}  // namespace db
