/*
 * Removes CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH from the calling thread's effective set through
 * the raw capget and capset system calls. The full sets are saved first and put back in the
 * destructor, but only if lowering them succeeded.
 */
#include "support/ordinary_file_permissions.h"

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Both capability numbers are below 32, so both bits lie in the first of the two 32-bit data
// words.
constexpr unsigned kOverrides = 1u << CAP_DAC_OVERRIDE | 1u << CAP_DAC_READ_SEARCH;

__user_cap_header_struct this_thread() {
    // A pid of 0 names the calling thread.
    return {_LINUX_CAPABILITY_VERSION_3, 0};
}

bool set_capabilities(const __user_cap_data_struct* data) {
    __user_cap_header_struct header = this_thread();
    return ::syscall(SYS_capset, &header, data) == 0;
}

}  // namespace

OrdinaryFilePermissions::OrdinaryFilePermissions() {
    __user_cap_header_struct header = this_thread();
    // If capget fails, in_force_ stays false and the destructor restores nothing.
    if (::syscall(SYS_capget, &header, saved_) != 0) {
        return;
    }
    // Neither capability is in effect, as for an ordinary user, so there is nothing to lower or
    // restore.
    if ((saved_[0].effective & kOverrides) == 0) {
        in_force_ = true;
        return;
    }
    // Only the effective set is lowered: the permitted set keeps them, so they can be raised
    // again without any privilege.
    __user_cap_data_struct lowered[_LINUX_CAPABILITY_U32S_3];
    std::memcpy(lowered, saved_, sizeof lowered);
    lowered[0].effective &= ~kOverrides;
    lowered_ = set_capabilities(lowered);
    in_force_ = lowered_;
}

OrdinaryFilePermissions::~OrdinaryFilePermissions() {
    if (lowered_ && !set_capabilities(saved_)) {
        ADD_FAILURE() << "the super-user's file capabilities could not be restored: "
                      << std::strerror(errno);
    }
}
