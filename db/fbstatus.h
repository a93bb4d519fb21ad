#pragma once

#include <QString>
#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "db/dberror.h"
#include "db/fbapi.h"

namespace db {

// True when the status vector `v` ((kind, code) pairs up to isc_arg_end) holds one of `codes`
// among its errors, wherever in the chain.
inline bool statusHas(const intptr_t* v, std::initializer_list<intptr_t> codes) {
    while (v && *v != isc_arg_end) {
        const intptr_t kind = *v++;
        const intptr_t code = *v++;
        if (kind == isc_arg_gds && std::find(codes.begin(), codes.end(), code) != codes.end())
            return true;
        if (kind == isc_arg_cstring)
            ++v;  // length, then the pointer
    }
    return false;
}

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
