#pragma once

// The connection's insides, shared by its pieces: the attachment and its transactions
// (connection.cpp), the input message (params.cpp) and the fetch of rows (fetch.cpp). Only
// db/*.cpp include this.

#include <QHash>
#include <QStringList>
#include <list>
#include <vector>

#include "db/connection.h"
#include "db/fbapi.h"
#include "db/fbstatus.h"
#include "db/rowset.h"

namespace db {

struct Connection::Impl {
    Firebird::IMaster* master = nullptr;
    FbStatus status;
    FbRef<Firebird::IProvider> provider;
    FbRef<Firebird::IAttachment> attachment;
    FbRef<Firebird::ITransaction> transaction;  // the explicit one

    // Taken from the parameters when attaching.
    unsigned dialect = 3;
    bool trimChar = false;
    std::vector<unsigned char> tpbWrite;
    std::vector<unsigned char> tpbRead;

    // Statements prepared in this attachment, kept by their text for the next run: preparing
    // costs a round trip to the server and the compilation of the statement there.
    struct Prepared {
        QStringList names;  // the parameter name of each "?"
        FbRef<Firebird::IStatement> stmt;
        unsigned type = 0;  // isc_info_sql_stmt_*
    };
    static constexpr int kMaxPrepared = 100;  // the least recently run ones go past this
    std::list<std::pair<QString, Prepared>> prepared;  // most recently run first
    QHash<QString, std::list<std::pair<QString, Prepared>>::iterator> preparedBySql;
    // Set by check(): the error says the statement's tables changed after it was prepared.
    bool metadataChanged = false;

    // The statement for `sql`, from the cache or prepared now (in `tra`); `reused` tells which.
    // A DDL statement is never kept, and the cached ones are freed before it runs: the server
    // refuses to change a table that a prepared statement of the same attachment holds.
    Prepared& prepare(const QString& sql, Firebird::ITransaction* tra, bool* reused,
                      Prepared& uncached);
    // Frees the cached statement for `sql`, if any.
    void forgetPrepared(const QString& sql) noexcept;
    // Frees every cached statement; with `graceful` false (the server is gone) only lets go.
    void dropPrepared(bool graceful) noexcept;

    explicit Impl(Firebird::IMaster* m) : master(m), status(m), provider(m->getDispatcher()) {}
    ~Impl() {
        dropAttachment(true);
        provider.reset();
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // The status for the next call, cleared.
    Firebird::CheckStatusWrapper* st() { return status(); }
    bool failed() const { return status.failed(); }

    // Throws the database's message; a lost attachment is dropped so the next call reconnects.
    void check();
    // Ends the explicit transaction and the attachment. With `graceful` it rolls back and
    // detaches; otherwise (the server is gone) it only lets go of the handles.
    void dropAttachment(bool graceful) noexcept;

    FbRef<Firebird::ITransaction> start(const std::vector<unsigned char>& tpb);
    void commit(FbRef<Firebird::ITransaction>& t);
    void rollbackQuietly(FbRef<Firebird::ITransaction>& t) noexcept;

    // Runs the prepared SELECT and fetches every row of it, blobs included (fetch.cpp). With
    // `single`, the statement gives one row with its execution (RETURNING, a procedure's
    // outputs), in the same exchange with a server.
    RowSet fetch(Firebird::IStatement* stmt, Firebird::ITransaction* tra,
                 Firebird::IMessageMetadata* inMeta, unsigned char* inBuffer, bool single);

  private:
    void readBlobs(Firebird::ITransaction* tra, RowSet::Data& data, char* row,
                   const std::vector<unsigned>& columns);
};

// The input message of a prepared statement (params.cpp): each "?" takes the type of the value
// bound to its name (`names`, one a "?"), and the database converts it to the column's type.
class InputMessage {
  public:
    // A QByteArray goes as a binary blob, written in `tra` before the statement runs.
    InputMessage(Connection::Impl& d, Firebird::IStatement* stmt, Firebird::ITransaction* tra,
                 const QStringList& names, const Params& params);

    // Both null for a statement without parameters.
    Firebird::IMessageMetadata* meta() const { return meta_.get(); }
    unsigned char* buffer() {
        return buffer_.empty() ? nullptr : reinterpret_cast<unsigned char*>(buffer_.data());
    }

  private:
    FbRef<Firebird::IMessageMetadata> meta_;
    std::vector<char> buffer_;
};

}  // namespace db
