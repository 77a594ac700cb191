// A photo decoded from its file for the main picture box by the decoder both programs share,
// the step that takes almost all of a drop's time until the frame shows it. Built natively for
// Linux and for Windows, so the same photo on the same machine tells what running under Wine
// costs.
//
//   photo_box_bench PHOTO.jpg [runs]   (default 15)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "pictures/jpeg/jpeg_box_decoder.h"
#include "platform/codepage.h"

namespace {

constexpr PictureSize kMainBox{600, 360};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: photo_box_bench PHOTO.jpg [runs]\n");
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
        const std::optional<Pixels> box =
            file ? decode_jpeg_file_pixels(*file, kMainBox) : std::nullopt;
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
