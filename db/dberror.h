#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// An error of the database layer. The text is the database's own message (or ours, for
// failures that happen before the database is asked), ready to be shown to the user.
class DbError : public std::runtime_error {
  public:
    explicit DbError(const QString& message, bool connectionLost = false, long code = 0)
        : std::runtime_error(message.toStdString()),
          message_(message),
          connectionLost_(connectionLost),
          code_(code) {}

    const QString& message() const { return message_; }
    // True when the attachment is gone (server down, network cut): the next operation reconnects.
    bool connectionLost() const { return connectionLost_; }
    // A row would point at one that is not there (a foreign key refused it).
    bool missingReference() const;

  private:
    QString message_;
    bool connectionLost_;
    long code_;  // the database's first error code, 0 for errors of our own
};

}  // namespace db
