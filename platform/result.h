#pragma once
// A value or the reason there is none, at every boundary where a reason must reach a person or
// the log: a file that could not be read or written, a library that would not load, a skin that
// would not attach. One shape everywhere, so no caller has to know whether a failure travels in
// errno, a field or an empty string. (std::expected is C++23; the compilers of both programs build
// C++20, so this is the small part of it the program uses.)

#include <cassert>
#include <utility>
#include <variant>

#include "text/text.h"

// What kind of thing went wrong, for a caller that acts on it; the words for a person come from
// Failure::describe().
enum class FailureKind {
    not_found,        // no file, folder or library of that name
    unreadable,       // there, but could not be read (permissions, a device, a read error)
    unwritable,       // could not be written (full, read-only, permissions)
    not_a_picture,    // read, but no format the program shows
    refused,          // a picture or file the program's own checks refuse (size, structure)
    library_missing,  // a shared library or one of its functions is not there
    system,           // any other failure the system reports, by `system_code`
};

struct Failure {
    FailureKind kind = FailureKind::system;
    // The system's own code of the step that failed (an errno value; on Windows the errno value
    // that says what GetLastError() said), or 0 when the failure is the program's own judgement.
    int system_code = 0;
    // The file, folder or library concerned (GB18030), empty when there is none.
    Text file;
    // The words of the check or library that failed (libjpeg's message, dlerror(), "wider than
    // …"), empty when the kind and code say everything.
    Text detail;

    // "file: reason" in the program's code page, for the log.
    Text describe() const;
};

inline Failure make_failure(FailureKind kind, Text file = {}, Text detail = {}, int code = 0) {
    return Failure{kind, code, std::move(file), std::move(detail)};
}

template <typename T>
class [[nodiscard]] Result {
  public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        assert(ok());
        return std::get<0>(state_);
    }
    const T& value() const& {
        assert(ok());
        return std::get<0>(state_);
    }
    T&& value() && {
        assert(ok());
        return std::get<0>(std::move(state_));
    }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    const Failure& failure() const {
        assert(!ok());
        return std::get<1>(state_);
    }

  private:
    std::variant<T, Failure> state_;
};

// Done, or why not.
template <>
class [[nodiscard]] Result<void> {
  public:
    Result() = default;
    Result(Failure failure) : failure_(std::move(failure)), ok_(false) {}

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const Failure& failure() const {
        assert(!ok_);
        return failure_;
    }

  private:
    Failure failure_;
    bool ok_ = true;
};

using Done = Result<void>;
