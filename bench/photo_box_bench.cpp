// A photo decoded from its file for the main picture box by the decoders both programs share
// (JPEG and PNG as they are read, WebP and HEIC/AVIF read whole first, as a drop reads them), the
// step that takes almost all of a drop's time until the frame shows it. Built natively for Linux
// and for Windows, so the same photo on the same machine tells what running under Wine costs
// (bench/wine_against_linux.sh runs both).
//
//   photo_box_bench PHOTO [runs]   (default 15)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "pictures/heif/heif_decoder.h"
#include "pictures/jpeg/jpeg_box_decoder.h"
#include "pictures/picture_format.h"
#include "pictures/png_decoder.h"
#include "pictures/webp_decoder.h"
#include "platform/codepage.h"

namespace {

constexpr PictureSize kMainBox{600, 360};

std::optional<Pixels> decode_for_main_box(const ReadableFile& file) {
    switch (sniff_picture_format(view_of(file.read_start(kSniffedBytes)))) {
        case PictureFormat::jpeg:
            return decode_jpeg_file_pixels(file, kMainBox);
        case PictureFormat::png:
            return decode_png_file_pixels(file, kMainBox);
        case PictureFormat::webp:
        case PictureFormat::heif: {
            const std::optional<ByteBlock> whole = file.read_whole();
            if (!whole) {
                return std::nullopt;
            }
            return sniff_picture_format(view_of(*whole)) == PictureFormat::webp
                       ? decode_webp_pixels(view_of(*whole), kMainBox)
                       : decode_heif_pixels(view_of(*whole), kMainBox);
        }
        default:
            return std::nullopt;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: photo_box_bench PHOTO [runs]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
    const std::optional<ReadableFile> probe = ReadableFile::open(text_from_utf8(argv[1]));
    if (!probe) {
        std::fprintf(stderr, "photo_box_bench: %s cannot be opened\n", argv[1]);
        return 1;
    }
    std::vector<double> milliseconds;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const std::optional<ReadableFile> file = ReadableFile::open(text_from_utf8(argv[1]));
        const std::optional<Pixels> box = file ? decode_for_main_box(*file) : std::nullopt;
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        if (!box) {
            std::fprintf(stderr, "photo_box_bench: %s does not decode\n", argv[1]);
            return 1;
        }
        milliseconds.push_back(took.count());
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    std::printf("%d runs  median %.1f ms  fastest %.1f ms  slowest %.1f ms\n", runs,
                milliseconds[milliseconds.size() / 2], milliseconds.front(), milliseconds.back());
    return 0;
}
