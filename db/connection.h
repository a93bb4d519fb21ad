#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "db/params.h"
#include "db/rowset.h"
#include "db/writes.h"  // the write helpers come with the connection

namespace Firebird {
class IMaster;
class IAttachment;
}  // namespace Firebird

namespace db {

// The one database connection. It is configured with a list of "Name=Value" parameters, kept in
// the order given, and opens itself on demand: any statement or transaction on a closed
// connection first attaches with the current parameters.
//
// Parameters understood (names case-insensitive): User_Name, Password, Database, RoleName,
// ServerCharSet (WIN1252 only), SQLDialect, "Interbase TransIsolation" (ReadCommited,
// RepeatableRead), WaitOnLocks, "Trim Char", WireCrypt (Required or Enabled: the encryption
// asked of a server). The others are kept for param() and change nothing: text blobs are always
// read whole (BlobSize), and a commit always ends its transaction (CommitRetain).
class Connection {
  public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Configuration. Changing it does not touch an open attachment; close first.
    void setClientLibrary(const QString& library);
    QString clientLibrary() const { return library_; }
    void setConnectionName(const QString& name) { name_ = name; }
    QString connectionName() const { return name_; }
    void clearParams() { params_.clear(); }
    void addParam(const QString& nameEqualsValue) { params_ << nameEqualsValue; }
    // The value of a parameter by name, case-insensitively; empty when absent.
    QString param(const QString& name) const;

    // Throws DbError with the database's own message when the attachment fails.
    void open();
    void close() noexcept;
    bool isOpen() const;
    // Deletes the database this connection names (attaching first, if needed).
    void dropDatabase();

    // Explicit transaction. While one is active, every statement runs in it; otherwise each
    // statement runs in a short transaction of its own that is committed at once.
    void startTransaction();
    // The same, but a statement that meets a lock fails at once instead of waiting for it
    // (for work that may as well be left for later, such as schema upgrades).
    void startTransactionNoWait();
    void commit();
    void rollback();
    bool inTransaction() const;

    // A SELECT's rows; or the one row of an INSERT, UPDATE or DELETE with RETURNING (its values
    // NULL when it changed no row), which comes back with the execution, where execute() asks
    // the server again for the count of rows changed.
    RowSet query(const QString& sql, const Params& params = {});
    // Runs a statement that returns no rows; gives the number of rows it changed.
    qint64 execute(const QString& sql, const Params& params = {});

    // For database creation and measurements: the loaded client and the live attachment.
    Firebird::IMaster* master();
    Firebird::IAttachment* attachment();

    struct Impl;  // db/connection_p.h; public only so the layer's own pieces can name it

  private:
    qint64 run(const QString& sql, const Params& params, RowSet* out);

    std::unique_ptr<Impl> d_;
    QString library_;
    QString name_;
    QStringList params_;
};

// Commits on `commit()`, rolls back if left without it: `Transaction t(conn); ...; t.commit();`
class Transaction {
  public:
    enum class Locks { Wait, NoWait };
    explicit Transaction(Connection& c, Locks locks = Locks::Wait) : c_(c) {
        if (locks == Locks::Wait)
            c_.startTransaction();
        else
            c_.startTransactionNoWait();
    }
    ~Transaction() {
        if (active_)
            try {
                c_.rollback();
            } catch (...) {
            }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit() {
        c_.commit();
        active_ = false;
    }
    void rollback() {
        active_ = false;
        c_.rollback();
    }

  private:
    Connection& c_;
    bool active_ = true;
};

}  // namespace db
