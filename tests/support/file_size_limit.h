#pragma once
// A full disk for the writes of this process: while an object lives, a write that would make a
// file larger than the limit fails with EFBIG (RLIMIT_FSIZE, with SIGXFSZ ignored so the write
// fails instead of the process ending), as ENOSPC fails it on a disk that is full. Works for any
// user and needs no file system of its own.

#include <signal.h>
#include <sys/resource.h>

#include <cstddef>

class FileSizeLimit {
  public:
    explicit FileSizeLimit(std::size_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // False when the limit could not be set: a test of a full disk then proves nothing.
    bool in_force() const { return in_force_; }

  private:
    struct sigaction previous_action_ {};
    rlimit previous_limit_{};
    bool action_set_ = false;
    bool in_force_ = false;
};
