#pragma once

// Firebird's OO API. The client library is loaded at run time (ClientLibrary), so nothing here
// links against fbclient: every call goes through the interfaces' own tables.
#include <firebird/Interface.h>

namespace db {

// Firebird counts dates from 17 November 1858, which is Julian day 2400001 for QDate.
inline constexpr long long kFirebirdEpochJulianDay = 2400001;

// Holds one reference of a Firebird interface and releases it on every path. The calls that end
// an object (commit, rollback, detach, close, free) release it themselves when they succeed;
// after such a call succeeds, `forget()` drops the pointer without a second release.
template <class T>
class FbRef {
  public:
    FbRef() = default;
    explicit FbRef(T* p) : p_(p) {}
    FbRef(const FbRef&) = delete;
    FbRef& operator=(const FbRef&) = delete;
    FbRef(FbRef&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    FbRef& operator=(FbRef&& o) noexcept {
        if (this != &o) {
            reset();
            p_ = o.p_;
            o.p_ = nullptr;
        }
        return *this;
    }
    ~FbRef() { reset(); }

    void reset(T* p = nullptr) {
        if (p_) {
            if constexpr (requires(T * t) { t->release(); })
                p_->release();
            else
                p_->dispose();  // disposable interfaces (builders) are not reference counted
        }
        p_ = p;
    }
    void forget() { p_ = nullptr; }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

  private:
    T* p_ = nullptr;
};

}  // namespace db
