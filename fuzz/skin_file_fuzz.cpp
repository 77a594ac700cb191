// The skin engine's reader of skin files, and writing back what it read.

#include "fuzz/fuzz_target.h"
#include "skin_engine/skin_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const skin::ParseResult parsed = skin::parse_skin(std::span<const std::uint8_t>(data, size));
    if (parsed.theme) {
        (void)skin::encode_skin(*parsed.theme);
    }
    return 0;
}
