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
#include "platform/jpeg_decoder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const QSize kBox(600, 360);

struct Photo {
    const char* name;
    int width;
    int height;
    bool progressive;
    double goal_ratio;  // our time over djpeg's, at most
    long goal_peak_kb;  // peak memory over idle, at most (0: no goal)
};

ByteBlock read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return ByteBlock(std::istreambuf_iterator<char>(in), {});
}

// Child mode: one decode in a fresh process, printing "<shown> <peak over idle in KB>". A fresh
// process, because a forked or spawned child inherits the parent's high-water mark.
int measure_peak(const char* path) {
    const ByteBlock bytes = read_file(path);
    // A first decode to a tiny box loads the code pages, which count as idle; then the high-water
    // mark is reset so that only the measured decode raises it.
    (void)decode_jpeg_for_box(view_of(bytes), QSize(8, 8));
    std::ofstream("/proc/self/clear_refs") << "5";
    const long idle = status_kb("VmRSS");
    const QImage shown = decode_jpeg_for_box(view_of(bytes), kBox);
    const long peak = status_kb("VmHWM");
    std::printf("%d %ld\n", shown.isNull() ? 0 : 1, peak - idle);
    return 0;
}

std::optional<std::pair<bool, long>> peak_in_child(const std::string& self, const fs::path& file) {
    const std::string out = (file.parent_path() / "peak.txt").string();
    const std::string command =
        "'" + self + "' --peak-memory '" + file.string() + "' > '" + out + "'";
    if (std::system(command.c_str()) != 0) {
        return std::nullopt;
    }
    std::ifstream in(out);
    int shown = 0;
    long kb = 0;
    if (!(in >> shown >> kb)) {
        return std::nullopt;
    }
    return std::pair{shown == 1, kb};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--peak-memory") {
        return measure_peak(argv[2]);
    }
    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 11;
    const std::string self = fs::read_symlink("/proc/self/exe").string();

    const fs::path folder = make_bench_folder("decode_bench");

    const Photo photos[] = {
        {"24 MP baseline", 6000, 4000, false, 1.3, 10 * 1024},
        {"24 MP progressive", 6000, 4000, true, 1.2, 0},
        {"48 MP baseline", 8000, 6000, false, 1.3, 0},
        {"48 MP progressive", 8000, 6000, true, 1.2, 0},
    };

    std::printf("Decoding to a %dx%d box, median of %d runs\n\n", kBox.width(), kBox.height(),
                runs);
    std::printf("%-18s %8s %10s %10s %7s %6s %12s %6s\n", "photo", "file MB", "ours ms", "djpeg ms",
                "ratio", "goal", "our peak MB", "shown");
    bool all_met = true;
    for (const Photo& photo : photos) {
        const fs::path file = folder / (std::string(photo.name) + ".jpg");
        write_photo(file, photo.width, photo.height, photo.progressive);
        const ByteBlock bytes = read_file(file);

        // Ours and djpeg's runs alternate, so that a machine busy with something else slows
        // both alike; the first pair only warms the caches.
        std::vector<double> ours;
        std::vector<double> theirs;
        bool shown = true;
        for (int i = 0; i <= runs; ++i) {
            const auto start = Clock::now();
            const QImage image = decode_jpeg_for_box(view_of(bytes), kBox);
            const double ms = milliseconds_since(start);
            shown = shown && image.size() == kBox;
            const ChildRun run =
                run_child({"djpeg", "-scale", "1/8", "-outfile", "/dev/null", file.string()}, true);
            if (run.status != 0) {
                std::fprintf(stderr, "djpeg failed on %s\n", file.c_str());
                return 1;
            }
            if (i > 0) {
                ours.push_back(ms);
                theirs.push_back(run.milliseconds);
            }
        }

        const auto peak = peak_in_child(self, file);
        const double ratio = median(ours) / median(theirs);
        const bool ratio_met = ratio <= photo.goal_ratio;
        const bool peak_met =
            photo.goal_peak_kb == 0 || (peak && peak->second <= photo.goal_peak_kb);
        const bool child_shown = peak && peak->first;
        all_met = all_met && ratio_met && peak_met && shown && child_shown;
        std::printf("%-18s %8.1f %10.1f %10.1f %6.2fx %5.1fx %12.1f %6s%s\n", photo.name,
                    static_cast<double>(bytes.size()) / 1e6, median(ours), median(theirs), ratio,
                    photo.goal_ratio, peak ? static_cast<double>(peak->second) / 1024.0 : -1.0,
                    shown && child_shown ? "yes" : "NO",
                    ratio_met && peak_met ? "" : "   <- goal missed");
        fs::remove(file);
    }
    std::printf(
        "\nGoals: ratio at most 1.3x (baseline) and 1.2x (progressive) of djpeg -scale 1/8;"
        "\n       peak at most 10 MB over idle for the 24 MP baseline; every photo shown.\n");
    fs::remove_all(folder);
    std::printf("%s\n", all_met ? "All goals met." : "Some goals missed.");
    return all_met ? 0 : 1;
}
