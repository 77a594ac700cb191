#pragma once
// File permissions that stop a test run by the super-user as they stop an ordinary user: while
// an object lives, the calling thread works without the capabilities that read and write past a
// file's permission bits, and has them back when it ends. Capabilities belong to a thread, so
// this holds for what the test does on its own thread, which is where the handlers run. For an
// ordinary user it changes nothing.

#include <linux/capability.h>

class OrdinaryFilePermissions {
  public:
    OrdinaryFilePermissions();
    ~OrdinaryFilePermissions();
    OrdinaryFilePermissions(const OrdinaryFilePermissions&) = delete;
    OrdinaryFilePermissions& operator=(const OrdinaryFilePermissions&) = delete;

    // False when the capabilities could not be put aside: a permission test then proves nothing.
    bool in_force() const { return in_force_; }

  private:
    __user_cap_data_struct saved_[_LINUX_CAPABILITY_U32S_3] = {};
    bool lowered_ = false;
    bool in_force_ = false;
};
