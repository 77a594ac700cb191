// `orvanel render --batch` on both cores against one, and per frame against ImageMagick making a
// comparable frame from the same 24-megapixel photo (its fastest way: a size hint for the JPEG
// decoder, a resize, the two captions drawn, a PNG written), on one core each, in the same run.
// Makes its own photo; run by hand:
//   render_bench [runs]
// Goals: the batch at least 1.8 times as fast on two cores as on one; a frame at least twice as
// fast as ImageMagick's on one core. Each figure is a median.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_photos.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 24;

// The batch: the same photo under a different headline on every line, written as PNG.
fs::path write_batch(const fs::path& folder) {
    fs::create_directories(folder / "out");
    const fs::path batch = folder / "frames.jsonl";
    std::ofstream out(batch);
    for (int i = 1; i <= kFrames; ++i) {
        out << R"({"picture": "photo.jpg", "headline": "Breaking news )" << i
            << R"(", "ticker": "Markets closed higher today", "output": "out/)" << i << ".png\"}\n";
    }
    return batch;
}

double run_ms(const std::vector<std::string>& command) {
    const ChildRun run = run_child(command, true);
    if (run.status != 0) {
        std::fprintf(stderr, "failed: %s\n", command.front().c_str());
        std::exit(1);
    }
    return run.milliseconds;
}

std::string font_file() {
    const fs::path listed = fs::temp_directory_path() / "render_bench_font.txt";
    const std::string command =
        "fc-match -f '%{file}' 'Noto Sans CJK SC:bold' > '" + listed.string() + "'";
    if (std::system(command.c_str()) != 0) {
        return {};
    }
    std::ifstream in(listed);
    std::string file;
    std::getline(in, file);
    fs::remove(listed);
    return file;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const fs::path folder = make_bench_folder("render_bench");
    write_photo(folder / "photo.jpg", {"24 MP", 6000, 4000, PhotoKind::baseline_jpeg, 0, 0});
    const fs::path batch = write_batch(folder);
    const std::string program = ORVANEL_PROGRAM_PATH;
    const std::string font = font_file();

    std::vector<double> one_core;
    std::vector<double> two_cores;
    std::vector<double> magick;
    // ImageMagick on one thread too: its OpenMP would otherwise take the other core.
    setenv("MAGICK_THREAD_LIMIT", "1", 1);
    for (int i = 0; i <= runs; ++i) {
        const double single =
            run_ms({"taskset", "-c", "0", program, "render", "--batch", batch.string()});
        const double both = run_ms({program, "render", "--batch", batch.string()});
        const double frame = run_ms({"taskset",
                                     "-c",
                                     "0",
                                     "convert-im6.q16",
                                     "-define",
                                     "jpeg:size=1200x720",
                                     (folder / "photo.jpg").string(),
                                     "-resize",
                                     "600x360!",
                                     "-background",
                                     "#ECE9D8",
                                     "-extent",
                                     "600x433",
                                     "-font",
                                     font,
                                     "-pointsize",
                                     "21",
                                     "-fill",
                                     "white",
                                     "-annotate",
                                     "+130+385",
                                     "Breaking news 1",
                                     "-annotate",
                                     "+130+420",
                                     "Markets closed higher today",
                                     (folder / "magick.png").string()});
        if (i > 0) {  // the first round only warms the caches
            one_core.push_back(single);
            two_cores.push_back(both);
            magick.push_back(frame);
        }
    }
    const double ours_per_frame = median(one_core) / kFrames;
    const double speedup = median(one_core) / median(two_cores);
    const double against_magick = median(magick) / ours_per_frame;
    std::printf("%d frames from a 24 MP photo, PNG out, median of %d runs\n\n", kFrames, runs);
    std::printf("batch on one core     %8.0f ms  %6.1f frames/s\n", median(one_core),
                kFrames * 1000.0 / median(one_core));
    std::printf("batch on both cores   %8.0f ms  %6.1f frames/s  %.2fx (goal 1.8x)\n",
                median(two_cores), kFrames * 1000.0 / median(two_cores), speedup);
    std::printf("ImageMagick, a frame  %8.1f ms (one core)\n", median(magick));
    std::printf("ours, a frame         %8.1f ms (one core)   %.2fx faster (goal 2x)\n",
                ours_per_frame, against_magick);
    fs::remove_all(folder);
    const bool met = speedup >= 1.8 && against_magick >= 2.0;
    std::printf("%s\n", met ? "All goals met." : "Some goals missed.");
    return met ? 0 : 1;
}
