#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>

namespace db {

class Connection;

// A database as the client library names it: "host:path" or "host/port:path" on a Firebird
// server, or a bare path on this machine (opened by the embedded engine or the local server).
struct DatabaseLocation {
    QString server;  // "host" or "host/port"; empty for this machine
    QString path;    // the file, as the server that opens it sees it

    static DatabaseLocation parse(const QString& connectionString);
    QString connectionString() const;
    // The service manager that serves this database: the server's, or this machine's.
    QString serviceManager() const;
};

// Backup and restore through the Firebird service manager, in the server's own backup format
// (.gbk). The backup file always lives on this machine: its bytes travel through the service
// connection, so a station backs up a database of the server into a file of its own, and no
// utility of the engine ever reads or writes a file, or asks anything on standard input.
//
// Both calls wait for the service to end and throw DbError when anything failed. What they
// guarantee:
// - backup: the file named is either the complete new backup or exactly what it was before (the
//   copy goes to a temporary file beside it, renamed over it only once complete); it is readable
//   by its owner only.
// - restore: the backup is restored to a new file beside the database and checked (the service's
//   own result, then the new database attached: online, every index active, an online
//   validation without errors). Only then is the old database taken offline (refused while
//   anyone uses it) and the new file renamed over it in one step. On any failure the old
//   database is as it was, online, and the new file is gone.
class ServiceManager {
  public:
    ServiceManager(QString library, QString user, QString password)
        : library_(std::move(library)), user_(std::move(user)), password_(std::move(password)) {}

    // The manager a connection's database is served by, as the connection's user and with the
    // wire encryption the connection asks for.
    static ServiceManager forConnection(const Connection& connection);

    // Called at least once a second while a service runs, so that the caller can keep its
    // windows painted.
    void setProgress(std::function<void()> progress) { progress_ = std::move(progress); }
    // The wire encryption asked of a server (see db/wirecrypt.h): with "Required", a server that
    // would talk in the clear is refused with WireCryptRefused. Empty: the client's default
    // (encrypted whenever the server is willing).
    void setWireCrypt(const QString& level) { wireCrypt_ = level; }

    void backup(const DatabaseLocation& database, const QString& backupFile);
    void restore(const QString& backupFile, const DatabaseLocation& database);

    // `database`, made by another user, made again by this manager's user, who then owns it (and
    // may do anything in it): `admin` (the server's administrator, or the old owner) backs it up
    // into a temporary file of this machine, this user restores it beside it and checks it as
    // restore() does, `admin` takes the old database offline (refused while anyone uses it) and
    // the new one takes its name. The old file is kept, offline, under `keptOld` (same folder);
    // on any failure the old database is as it was, online, and nothing new is left. Runs on
    // the machine that holds the file.
    void takeOver(ServiceManager& admin, const DatabaseLocation& database, const QString& keptOld);

  private:
    class Service;

    // Restores `backupFile` into a new file beside `database` and checks it; gives its place.
    // Nothing is left when it fails.
    DatabaseLocation restoreBeside(QFile& backupFile, const DatabaseLocation& database);
    void configure(Connection& c, const DatabaseLocation& database) const;
    void verify(const DatabaseLocation& restored);
    // Full shutdown of the database, refused while anyone is attached. False when there is no
    // file to take offline.
    bool takeOffline(const DatabaseLocation& database);
    void bringOnline(const DatabaseLocation& database) noexcept;
    void drop(const DatabaseLocation& database) noexcept;
    void tick() const {
        if (progress_)
            progress_();
    }

    QString library_;
    QString user_;
    QString password_;
    QString wireCrypt_;
    std::function<void()> progress_;
};

}  // namespace db
