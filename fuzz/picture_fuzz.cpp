// Every picture format the program reads, through the entry a drop or a paste takes: sniffing,
// the header's size, the decoders with their size guards and colour profiles, Exif, and an
// animation's frames as a clip replays them.

#include "fuzz/fuzz_target.h"
#include "pictures/picture_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteView bytes(data, size);
    (void)picture_size(bytes);
    const std::unique_ptr<ShownPicture> shown = show_picture(bytes, QSize(60, 36));
    if (shown != nullptr) {
        if (std::unique_ptr<FrameSequence> frames = shown->replay()) {
            for (int i = 0; i < 4 && frames->next(); ++i) {
            }
        }
    }
    return 0;
}
