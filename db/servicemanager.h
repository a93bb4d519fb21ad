#pragma once

#include <QString>

namespace db {

// Backup and restore through the Firebird service manager of this machine, which writes and
// reads the server's own backup format (.gbk). Both calls wait for the service to finish and
// throw DbError when it failed, so a backup is never reported before it exists.
class ServiceManager {
  public:
    ServiceManager(QString library, QString user, QString password)
        : library_(std::move(library)), user_(std::move(user)), password_(std::move(password)) {}

    void backup(const QString& database, const QString& backupFile);
    // Creates the database from the backup, replacing an existing file. A backup that cannot be
    // restored leaves the database as it was.
    void restore(const QString& backupFile, const QString& database);

  private:
    // Starts the action and reads the service's output to its end; returns the output.
    QString run(const QByteArray& startBlock);

    QString library_;
    QString user_;
    QString password_;
};

}  // namespace db
