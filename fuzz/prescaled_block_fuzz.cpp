// The lookup in a block of ready-scaled pictures, on a block of any bytes.

#include "fuzz/fuzz_target.h"
#include "pictures/prescaled_pictures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteView block(data, size);
    const std::uint8_t source[] = {1, 2, 3};
    for (std::uint32_t key = 0; key < 4; ++key) {
        (void)find_prescaled_picture(block, key, ByteView(source, sizeof source), QSize(8, 6));
    }
    return 0;
}
