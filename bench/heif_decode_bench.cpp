// HEIC phone photos decoded for the frame's 600x360 box, against heif-convert on the same file,
// and the peak memory of our decode: a 24-megapixel picture of one image (encoded by heif-enc,
// decoded whole by libheif: no memory goal, the whole picture exists in memory once, as planes
// and as RGB) and a 12-megapixel grid of 512x512 tiles as phones write them (tiles encoded by
// x265, put together by the tests' grid writer, decoded tile by tile: goals 0.25x heif-convert's
// time and 32 MB over idle). Makes its own photos from a photo-like JPEG in a temporary folder;
// run by hand:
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

#include <QImage>

#include "bench_photos.h"
#include "pictures/heif/heif_decoder.h"
#include "support/heif_grid_fixture.h"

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

struct Figures {
    double ours;
    double y4m;
    double png;
    bool shown;
};

// Medians of `runs` decodes of ours and of heif-convert's, alternating, after one round that
// only warms the caches; nullopt when heif-convert fails.
std::optional<Figures> time_decodes(const fs::path& heic, const fs::path& folder, int runs) {
    const ByteBlock bytes = read_file(heic);
    std::vector<double> ours;
    std::vector<double> y4m;
    std::vector<double> png;
    bool shown = true;
    for (int i = 0; i <= runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const std::optional<Pixels> decoded = decode_heif_pixels(view_of(bytes), kBox);
        shown = decoded && decoded->size() == kBox && shown;
        const double our_time = milliseconds_since(start);
        const double y4m_time = heif_convert(heic, folder / "out.y4m");
        const double png_time = heif_convert(heic, folder / "out.png");
        if (y4m_time < 0 || png_time < 0) {
            std::fprintf(stderr, "heif-convert failed\n");
            return std::nullopt;
        }
        if (i > 0) {
            ours.push_back(our_time);
            y4m.push_back(y4m_time);
            png.push_back(png_time);
        }
    }
    return Figures{median(ours), median(y4m), median(png), shown};
}

// Prints one photo's figures; true when every decode gave the box.
bool report(const char* title, const fs::path& heic, const fs::path& folder, int runs) {
    const std::optional<Figures> figures = time_decodes(heic, folder, runs);
    if (!figures) {
        return false;
    }
    const auto peak = peak_in_child(folder, {"--peak-memory", heic.string()});
    std::printf("%s (%ju KB) to a %dx%d box, median of %d runs\n\n", title,
                std::uintmax_t(fs::file_size(heic) / 1024), kBox.width, kBox.height, runs);
    std::printf("%-28s %10s %12s\n", "", "ms", "ours / it");
    std::printf("%-28s %10.1f %12s\n", "ours (decode_heif_pixels)", figures->ours, "");
    std::printf("%-28s %10.1f %11.2fx\n", "heif-convert to y4m", figures->y4m,
                figures->ours / figures->y4m);
    std::printf("%-28s %10.1f %11.2fx\n", "heif-convert to PNG", figures->png,
                figures->ours / figures->png);
    if (peak) {
        std::printf("\nOur peak memory over idle: %.1f MB (picture shown: %s)\n\n",
                    double(peak->kb_over_idle) / 1024, peak->shown ? "yes" : "no");
    } else {
        std::printf("\nOur peak memory could not be measured\n\n");
    }
    return figures->shown && peak && peak->shown;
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
    const fs::path grid_jpeg = folder / "grid.jpg";
    const fs::path grid = folder / "grid.heic";
    write_photo(grid_jpeg, {"12 MP", 4032, 3024, PhotoKind::baseline_jpeg, 0, 0});
    const QImage grid_picture(QString::fromStdString(grid_jpeg.string()));
    HeifGridLayout phone_tiles;
    phone_tiles.tile = {512, 512};
    const HeifGridFile tiles = heif_grid(grid_picture, phone_tiles);
    std::ofstream(grid, std::ios::binary)
        .write(reinterpret_cast<const char*>(tiles.bytes.data()),
               std::streamsize(tiles.bytes.size()));
    const bool single_met = report("24 MP HEIC of one image (6000x4000)", heic, folder, runs);
    const bool grid_met = report("12 MP HEIC grid of 8x6 tiles (4032x3024)", grid, folder, runs);
    fs::remove_all(folder);
    const bool met = single_met && grid_met;
    std::printf("%s\n", met ? "Every decode gave the box." : "Some decode failed.");
    return met ? 0 : 1;
}
