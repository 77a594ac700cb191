// Decoding big photos for the frame: our decoder against `djpeg -scale 1/8`, and the peak
// memory of our decode; then, for baseline photos of growing size, one core against the two
// halves of a photo cut at a restart marker, which sets the size from which the decoder cuts.
// Makes its own photos in a temporary folder; run by hand:
//   decode_bench [runs]
// Each case reports the median wall-clock time of several runs. Our decode reads from memory
// (the program holds the file's bytes already); djpeg's time includes starting the process and
// reading the file from the page cache, which costs about a millisecond.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "bench_photos.h"
#include "pictures/jpeg/jpeg_decoder.h"
#include "pictures/jpeg/jpeg_decoder_internal.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const QSize kBox(600, 360);

ByteBlock read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return ByteBlock(std::istreambuf_iterator<char>(in), {});
}

struct Timing {
    double wall_ms = 0;
    double cpu_ms = 0;  // of every thread
};

Timing median_timing(int runs, const std::function<bool()>& decode) {
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int i = 0; i <= runs; ++i) {
        const std::clock_t cpu_start = std::clock();
        const auto start = Clock::now();
        if (!decode()) {
            std::fprintf(stderr, "a photo was not decoded\n");
            std::exit(1);
        }
        if (i > 0) {
            wall.push_back(milliseconds_since(start));
            cpu.push_back(1000.0 * static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC);
        }
    }
    return {median(wall), median(cpu)};
}

// The same photo without restart markers on one core, and with one after every row of MCUs cut
// in two halves decoded side by side, whatever its size.
void compare_halves_with_one_core(const fs::path& folder, int runs) {
    std::printf("\n%-10s %12s %12s %7s %12s %12s %12s\n", "", "1 core", "2 halves", "", "1 core",
                "2 halves", "finding the");
    std::printf("%-10s %12s %12s %7s %12s %12s %12s\n", "photo", "wall ms", "wall ms", "ratio",
                "CPU ms", "CPU ms", "cut, CPU ms");
    for (const double megapixels : {0.5, 1.0, 2.0, 3.0, 4.0, 6.0, 12.0, 24.0}) {
        const int width = static_cast<int>(std::lround(std::sqrt(megapixels * 1.5e6)));
        const int height = width * 2 / 3;
        const fs::path plain = folder / "plain.jpg";
        const fs::path restart = folder / "restart.jpg";
        write_photo(plain, {"plain", width, height, PhotoKind::baseline_jpeg, 0, 0});
        write_photo(restart, {"restart", width, height, PhotoKind::restart_jpeg, 0, 0});
        const ByteBlock plain_bytes = read_file(plain);
        const ByteBlock restart_bytes = read_file(restart);
        const Timing one = median_timing(
            runs, [&] { return decode_jpeg_for_box(view_of(plain_bytes), kBox).size() == kBox; });
        const Timing two = median_timing(runs, [&] {
            return decode_jpeg_halves_for_box(view_of(restart_bytes), kBox).size() == kBox;
        });
        // Reading the headers and walking the markers to the cut, a part of the halves' time.
        const Timing cut = median_timing(runs, [&] {
            return jpeg_restart_split_for_box(view_of(restart_bytes), kBox).verdict ==
                   RestartSplitVerdict::split;
        });
        std::printf("%6.1f MP %12.2f %12.2f %6.2fx %12.2f %12.2f %12.2f\n", megapixels, one.wall_ms,
                    two.wall_ms, two.wall_ms / one.wall_ms, one.cpu_ms, two.cpu_ms, cut.cpu_ms);
    }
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
        {"24 MP restart rows", 6000, 4000, PhotoKind::restart_jpeg, 1.0, 10 * 1024},
        {"24 MP progressive", 6000, 4000, PhotoKind::progressive_jpeg, 0.25, 16 * 1024},
        {"48 MP baseline", 8000, 6000, PhotoKind::baseline_jpeg, 1.3, 0},
        {"48 MP restart rows", 8000, 6000, PhotoKind::restart_jpeg, 1.0, 0},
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
    compare_halves_with_one_core(folder, runs);
    std::printf(
        "\nGoals: ratio at most 1.3x (baseline), 1.0x (baseline with restart markers, cut in"
        "\n       two halves decoded side by side) and 0.25x (progressive) of djpeg -scale 1/8;"
        "\n       peak at most 10 MB over idle for the 24 MP baseline, 16 MB for the progressive"
        "\n       photos; every photo shown.\n");
    fs::remove_all(folder);
    std::printf("%s\n", all_met ? "All goals met." : "Some goals missed.");
    return all_met ? 0 : 1;
}
