// The Exif reader on an APP1 segment's body.

#include "fuzz/fuzz_target.h"
#include "pictures/jpeg/exif_orientation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)exif_orientation(ByteView(data, size));
    return 0;
}
