// Decoding big photos for the frame: our decoder against `djpeg -scale 1/8`, and the peak
// memory of our decode. Makes its own photos in a temporary folder; run by hand:
//   decode_bench [runs]
// Each case reports the median wall-clock time of several runs. Our decode reads from memory
// (the program holds the file's bytes already); djpeg's time includes starting the process and
// reading the file from the page cache, which costs about a millisecond.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "bench_photos.h"
#include "pictures/jpeg_decoder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const QSize kBox(600, 360);

ByteBlock read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return ByteBlock(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main(int argc, char** argv) {
    // Child mode: one decode in a fresh process. A first decode to a tiny box loads the code
    // pages, which count as idle.
    if (argc == 3 && std::string(argv[1]) == "--peak-memory") {
        const ByteBlock bytes = read_file(argv[2]);
        return print_peak_over_idle(
            [&] { (void)decode_jpeg_for_box(view_of(bytes), QSize(8, 8)); },
            [&] { return !decode_jpeg_for_box(view_of(bytes), kBox).isNull(); });
    }
    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 11;
    const fs::path folder = make_bench_folder("decode_bench");
    const std::vector<Photo> photos = {
        {"24 MP baseline", 6000, 4000, PhotoKind::baseline_jpeg, 1.3, 10 * 1024},
        {"24 MP progressive", 6000, 4000, PhotoKind::progressive_jpeg, 0.25, 16 * 1024},
        {"48 MP baseline", 8000, 6000, PhotoKind::baseline_jpeg, 1.3, 0},
        {"48 MP progressive", 8000, 6000, PhotoKind::progressive_jpeg, 0.25, 16 * 1024},
    };
    std::printf("Decoding to a %dx%d box, median of %d runs\n\n", kBox.width(), kBox.height(),
                runs);
    const PhotoMeasure measure{
        [](const fs::path& photo) {
            const ByteBlock bytes = read_file(photo);
            const auto start = std::chrono::steady_clock::now();
            const QImage image = decode_jpeg_for_box(view_of(bytes), kBox);
            return Attempt{milliseconds_since(start), image.size() == kBox};
        },
        [&](const fs::path& photo) {
            return peak_in_child(folder, {"--peak-memory", photo.string()});
        },
    };
    const bool all_met = compare_with_reference(folder, photos, runs, measure);
    std::printf(
        "\nGoals: ratio at most 1.3x (baseline) and 0.25x (progressive) of djpeg -scale 1/8;"
        "\n       peak at most 10 MB over idle for the 24 MP baseline, 16 MB for the progressive"
        "\n       photos; every photo shown.\n");
    fs::remove_all(folder);
    std::printf("%s\n", all_met ? "All goals met." : "Some goals missed.");
    return all_met ? 0 : 1;
}
