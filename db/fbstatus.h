#pragma once

#include <QString>

#include "db/dberror.h"
#include "db/fbapi.h"

namespace db {

// A status vector of the OO API for one sequence of calls: `st()` clears it before a call,
// `check()` throws the database's own text when the call failed.
class FbStatus {
  public:
    explicit FbStatus(Firebird::IMaster* m) : master_(m), raw_(m->getStatus()), wrapper_(raw_) {}
    ~FbStatus() { raw_->dispose(); }
    FbStatus(const FbStatus&) = delete;
    FbStatus& operator=(const FbStatus&) = delete;

    Firebird::CheckStatusWrapper* operator()() {
        wrapper_.clearException();
        return &wrapper_;
    }
    bool failed() const { return wrapper_.getState() & Firebird::IStatus::STATE_ERRORS; }
    // The status vector of the last call: (kind, code) pairs up to isc_arg_end.
    const intptr_t* errors() const { return wrapper_.getErrors(); }
    QString text() const {
        char buf[2048];
        master_->getUtilInterface()->formatStatus(
            buf, sizeof buf, const_cast<Firebird::CheckStatusWrapper*>(&wrapper_));
        return QString::fromLocal8Bit(buf).trimmed();
    }
    void check() const {
        if (failed())
            throw DbError(text());
    }

  private:
    Firebird::IMaster* master_;
    Firebird::IStatus* raw_;
    Firebird::CheckStatusWrapper wrapper_;
};

}  // namespace db
