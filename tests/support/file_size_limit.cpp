#include "support/file_size_limit.h"

FileSizeLimit::FileSizeLimit(std::size_t bytes) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    action_set_ = ::sigaction(SIGXFSZ, &ignore, &previous_action_) == 0;
    if (!action_set_ || ::getrlimit(RLIMIT_FSIZE, &previous_limit_) != 0) {
        return;
    }
    // The soft limit alone, so the previous one can be had back without privileges.
    rlimit limit = previous_limit_;
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    in_force_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit() {
    if (in_force_) {
        ::setrlimit(RLIMIT_FSIZE, &previous_limit_);
    }
    if (action_set_) {
        ::sigaction(SIGXFSZ, &previous_action_, nullptr);
    }
}
