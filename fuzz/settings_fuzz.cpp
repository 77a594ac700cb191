// The settings-file reader and writer on any file: a value read, then one written in place.

#include <unistd.h>

#include <string>

#include "fuzz/fuzz_target.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One file a process, in memory where there is such a folder.
    static const Text file =
        text_from_utf8((access("/dev/shm", W_OK) == 0 ? std::string("/dev/shm") : "/tmp") +
                       "/orvanel-settings-fuzz-" + std::to_string(getpid()) + ".ini");
    if (!write_file_atomically(file, ByteView(data, size))) {
        return 0;
    }
    (void)read_profile_string(file, "今日更新", "更新与否");
    (void)read_profile_string(file, "a", "b", 16);
    (void)write_profile_string(file, "今日更新", "更新官网", "http://www.tavrin.example/");
    return 0;
}
