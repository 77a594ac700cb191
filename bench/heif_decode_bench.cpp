// A 24-megapixel HEIC phone photo decoded for the frame's 600x360 box, against heif-convert on
// the same file, and the peak memory of our decode. There is no memory goal: libheif has no
// scaled decode, so the whole picture exists in memory once, as planes and as RGB. Makes its
// own photo (a photo-like JPEG, encoded by heif-enc) in a temporary folder; run by hand:
//   heif_decode_bench [runs]
// Times are medians of several runs, ours and the tool's alternating. Our decode reads from
// memory; heif-convert's time includes starting the process, reading the file and writing its
// output: y4m (the planes as they are decoded, no RGB conversion: the nearest thing to a bare
// decode the tool offers) and PNG (converted to RGB and compressed, as a viewer would need).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench_photos.h"
#include "pictures/heif/heif_decoder.h"

namespace {

namespace fs = std::filesystem;

constexpr PictureSize kBox{600, 360};

ByteBlock read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return ByteBlock(std::istreambuf_iterator<char>(in), {});
}

// One run of heif-convert, or a negative time when it fails.
double heif_convert(const fs::path& heic, const fs::path& output) {
    const ChildRun run =
        run_child({"heif-convert", "--quiet", heic.string(), output.string()}, true);
    return run.status == 0 ? run.milliseconds : -1;
}

}  // namespace

int main(int argc, char** argv) {
    // Child mode: one decode in a fresh process. A first decode of the same file to a tiny box
    // would leave libheif's and the codec's freed buffers in the heap, so only the library's
    // start (reading the file-type box alone, which fails) counts as idle.
    if (argc == 3 && std::string(argv[1]) == "--peak-memory") {
        const ByteBlock bytes = read_file(argv[2]);
        return print_peak_over_idle(
            [&] { (void)heif_picture_size(view_of(bytes).first(16)); },
            [&] { return decode_heif_pixels(view_of(bytes), kBox).has_value(); });
    }
    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 7;
    const fs::path folder = make_bench_folder("heif_decode_bench");
    const fs::path jpeg = folder / "photo.jpg";
    const fs::path heic = folder / "photo.heic";
    write_photo(jpeg, {"24 MP", 6000, 4000, PhotoKind::baseline_jpeg, 0, 0});
    if (run_child({"heif-enc", "-q", "90", jpeg.string(), "-o", heic.string()}, true).status != 0) {
        std::fprintf(stderr, "heif-enc failed\n");
        return 1;
    }
    const ByteBlock bytes = read_file(heic);
    std::vector<double> ours;
    std::vector<double> y4m;
    std::vector<double> png;
    bool shown = true;
    // The first round only warms the caches.
    for (int i = 0; i <= runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const std::optional<Pixels> decoded = decode_heif_pixels(view_of(bytes), kBox);
        shown = decoded && decoded->size() == kBox && shown;
        const double our_time = milliseconds_since(start);
        const double y4m_time = heif_convert(heic, folder / "out.y4m");
        const double png_time = heif_convert(heic, folder / "out.png");
        if (y4m_time < 0 || png_time < 0) {
            std::fprintf(stderr, "heif-convert failed\n");
            return 1;
        }
        if (i > 0) {
            ours.push_back(our_time);
            y4m.push_back(y4m_time);
            png.push_back(png_time);
        }
    }
    const auto peak = peak_in_child(folder, {"--peak-memory", heic.string()});
    std::printf("24 MP HEIC (6000x4000, %zu KB) to a %dx%d box, median of %d runs\n\n",
                bytes.size() / 1024, kBox.width, kBox.height, runs);
    std::printf("%-28s %10s %12s\n", "", "ms", "ours / it");
    std::printf("%-28s %10.1f %12s\n", "ours (decode_heif_pixels)", median(ours), "");
    std::printf("%-28s %10.1f %11.2fx\n", "heif-convert to y4m", median(y4m),
                median(ours) / median(y4m));
    std::printf("%-28s %10.1f %11.2fx\n", "heif-convert to PNG", median(png),
                median(ours) / median(png));
    if (peak) {
        std::printf("\nOur peak memory over idle: %.1f MB (picture shown: %s)\n",
                    double(peak->kb_over_idle) / 1024, peak->shown ? "yes" : "no");
    } else {
        std::printf("\nOur peak memory could not be measured\n");
    }
    fs::remove_all(folder);
    const bool met = shown && peak && peak->shown;
    std::printf("%s\n", met ? "Every decode gave the box." : "Some decode failed.");
    return met ? 0 : 1;
}
