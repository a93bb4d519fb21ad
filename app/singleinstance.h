#pragma once

#include <QString>

namespace app {

// The system-wide lock that keeps a second copy of the program from running. It is a lock on a
// file in the user's runtime folder, so the system drops it when a copy ends in any way, a
// crash included, and the next start is never kept out.
class SingleInstance {
  public:
    explicit SingleInstance(const QString& name);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this copy holds the lock (taking it now or having taken it before).
    bool acquire();
    bool held() const { return fd_ >= 0; }
    const QString& path() const { return path_; }

  private:
    QString path_;
    int fd_ = -1;
};

}  // namespace app
