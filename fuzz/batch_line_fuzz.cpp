// One line of a batch file for `orvanel render`.

#include <string_view>

#include "fuzz/fuzz_target.h"
#include "render/batch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    (void)parse_batch_line(line, 1, FrameRequest{}, "/tmp");
    return 0;
}
