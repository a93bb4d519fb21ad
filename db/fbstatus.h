#pragma once

#include <QString>

#include "db/dberror.h"
#include "db/fbapi.h"

namespace db {

// A status vector of the OO API for one sequence of calls: `st()` clears it before a call,
// `check()` throws the database's own text when the call failed.
class FbStatus {
  public:
    explicit FbStatus(Firebird::IMaster* m)
        : master_(m), raw_(m->getStatus()), wrapper_(raw_) {}
    ~FbStatus() { raw_->dispose(); }
    FbStatus(const FbStatus&) = delete;
    FbStatus& operator=(const FbStatus&) = delete;

    Firebird::CheckStatusWrapper* operator()() {
        wrapper_.clearException();
        return &wrapper_;
    }
    bool failed() const { return wrapper_.getState() & Firebird::IStatus::STATE_ERRORS; }
    // True when the failure carries the error code `code` anywhere in its chain.
    bool has(intptr_t code) const {
        for (const intptr_t* v = wrapper_.getErrors(); v && *v != isc_arg_end; v += 2) {
            if (v[0] == isc_arg_gds && v[1] == code)
                return true;
            if (v[0] == isc_arg_cstring)
                ++v;  // a length, then the pointer
        }
        return false;
    }
    QString text() const {
        char buf[2048];
        master_->getUtilInterface()->formatStatus(buf, sizeof buf,
                                                  const_cast<Firebird::CheckStatusWrapper*>(&wrapper_));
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
