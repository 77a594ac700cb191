// A dropped photo until the frame is ready, and "保存" until the file is written, on the real
// window (offscreen) with the program's own handlers; the drop against `djpeg -scale 1/8` on the
// same file in the same run, with the drop's peak memory. Makes its own photos; run by hand:
//   drop_save_bench [runs]
// The drop is measured in normal mode with the default picture folder present, so every drop
// also files its copy; the copy is removed between runs. Each figure is a median.

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "assets/builtin_pictures.h"
#include "bench_photos.h"
#include "library/default_pictures.h"
#include "library/save_frame.h"
#include "library/scripted_desktop.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/main_window.h"

namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

struct Photo {
    const char* name;
    int width;
    int height;
    bool progressive;
    double goal_ratio;  // drop-to-frame over djpeg, at most
    long goal_peak_kb;  // peak memory over the idle program, at most (0: no goal)
};

const Photo kPhotos[] = {
    {"24 MP baseline", 6000, 4000, false, 1.3, 10 * 1024},
    {"24 MP progressive", 6000, 4000, true, 1.2, 0},
    {"48 MP baseline", 8000, 6000, false, 1.3, 0},
};
constexpr double kSaveGoalMs = 5.0;

// The program as it runs, minus the message loop: its handlers on the real window, in a
// program directory whose default picture folder holds the six built-in pictures.
struct Program {
    explicit Program(const fs::path& directory)
        : application(text_from_utf8(directory.string()), desktop,
                      [] { return current_date_time(); }),
          window(application) {
        application.attach(window);
        fs::create_directories(directory);
        ensure_default_pictures(text_from_utf8(directory.string()), desktop);
    }

    // The got-files event until the frame's pixels are there; whether the photo is shown.
    bool drop(const fs::path& file) {
        application.files_dropped({text_from_utf8(file.string())});
        const FramePixels frame = window.frame_pixels();
        return !frame.pixels.empty() && window.has_picture(Control::图片框主图);
    }

    ScriptedDesktop desktop;
    Application application;
    MainWindow window;
};

void remove_copies(const fs::path& library) {
    for (const auto& entry : fs::directory_iterator(library)) {
        const std::string name = entry.path().filename().string();
        if (name != "1.jpg" && name != "2.jpg" && name != "3.jpg" && name != "4.jpg" &&
            name != "5.jpg" && name != "6.jpg") {
            fs::remove(entry.path());
        }
    }
}

// Child mode: the idle program, then one drop, printing "<shown> <peak over idle in KB>". A
// fresh process, because a spawned child inherits its parent's high-water mark.
int measure_peak(const char* directory, const char* photo, const char* warm_up) {
    Program program(directory);
    // A first drop of a small photo loads the code and the decoder's pages, which the idle
    // program has too; then the high-water mark is reset so only the measured drop raises it.
    program.drop(warm_up);
    remove_copies(fs::path(directory) / u8"默认主图");
    std::ofstream("/proc/self/clear_refs") << "5";
    const long idle = status_kb("VmRSS");
    const bool shown = program.drop(photo);
    const long peak = status_kb("VmHWM");
    std::printf("%d %ld\n", shown ? 1 : 0, peak - idle);
    return 0;
}

std::optional<std::pair<bool, long>> peak_in_child(const fs::path& folder, const fs::path& photo,
                                                   const fs::path& warm_up) {
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const fs::path out = folder / "peak.txt";
    const fs::path directory = folder / "peak-program";
    fs::remove_all(directory);
    const std::string command = "'" + self + "' --peak-memory '" + directory.string() + "' '" +
                                photo.string() + "' '" + warm_up.string() + "' > '" + out.string() +
                                "'";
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt_application(argc, argv);
    if (argc == 5 && std::string(argv[1]) == "--peak-memory") {
        return measure_peak(argv[2], argv[3], argv[4]);
    }
    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 11;
    const fs::path folder = make_bench_folder("drop_save_bench");
    const fs::path warm_up = folder / "warm-up.jpg";
    write_photo(warm_up, 1200, 800, false);

    std::printf(
        "Drop to frame (normal mode, copy filed) against djpeg -scale 1/8, median of %d\n\n", runs);
    std::printf("%-18s %8s %10s %10s %7s %6s %12s %6s\n", "photo", "file MB", "drop ms", "djpeg ms",
                "ratio", "goal", "peak MB", "shown");
    bool all_met = true;
    for (const Photo& photo : kPhotos) {
        const fs::path file = folder / (std::string(photo.name) + ".jpg");
        write_photo(file, photo.width, photo.height, photo.progressive);
        const fs::path directory = folder / "program";
        Program program(directory);
        const fs::path library = directory / u8"默认主图";

        // Ours and djpeg's runs alternate, so a machine busy with something else slows both
        // alike; the first pair only warms the caches.
        std::vector<double> ours;
        std::vector<double> theirs;
        bool shown = true;
        for (int i = 0; i <= runs; ++i) {
            const auto start = SteadyClock::now();
            shown = program.drop(file) && shown;
            const double ms = milliseconds_since(start);
            remove_copies(library);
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
        const auto peak = peak_in_child(folder, file, warm_up);
        const double ratio = median(ours) / median(theirs);
        const bool ratio_met = ratio <= photo.goal_ratio;
        const bool peak_met =
            photo.goal_peak_kb == 0 || (peak && peak->second <= photo.goal_peak_kb);
        const bool child_shown = peak && peak->first;
        all_met = all_met && ratio_met && peak_met && shown && child_shown;
        std::printf(
            "%-18s %8.1f %10.1f %10.1f %6.2fx %5.1fx %12.1f %6s%s\n", photo.name,
            static_cast<double>(fs::file_size(file)) / 1e6, median(ours), median(theirs), ratio,
            photo.goal_ratio, peak ? static_cast<double>(peak->second) / 1024.0 : -1.0,
            shown && child_shown ? "yes" : "NO", ratio_met && peak_met ? "" : "   <- goal missed");
        fs::remove(file);
        fs::remove_all(directory);
    }

    // The save: press to file written, the message box answered at once.
    {
        const fs::path directory = folder / "program";
        Program program(directory);
        program.drop(warm_up);
        const fs::path saves = directory / u8"保存图片";
        std::vector<double> saving;
        for (int i = 0; i <= 10 * runs; ++i) {
            const auto start = SteadyClock::now();
            program.application.clicked(Control::按钮2);
            const double ms = milliseconds_since(start);
            if (program.desktop.opened.size() != static_cast<std::size_t>(i + 1)) {
                std::fprintf(stderr, "the save failed\n");
                return 1;
            }
            fs::remove_all(saves);
            if (i > 0) {
                saving.push_back(ms);
            }
        }
        // Where the time goes: the capture and encoding, and the file written to disk by itself,
        // durably (flushed before the rename) and, for comparison, left in the page cache.
        std::vector<double> capturing;
        std::vector<double> durable;
        std::vector<double> cached;
        fs::create_directory(saves);
        const Text target = text_from_utf8((saves / "probe.jpg").string());
        for (int i = 0; i < 10 * runs; ++i) {
            auto start = SteadyClock::now();
            const ByteBlock bmp = frame_as_bmp(program.window);
            capturing.push_back(milliseconds_since(start));
            start = SteadyClock::now();
            write_file_atomically(target, view_of(bmp));
            durable.push_back(milliseconds_since(start));
            start = SteadyClock::now();
            write_whole_file(target, view_of(bmp));
            cached.push_back(milliseconds_since(start));
        }
        fs::remove_all(saves);
        const bool met = median(saving) < kSaveGoalMs;
        all_met = all_met && met;
        std::printf("\nSave, press to file written: %.2f ms median of %d (goal under %.0f ms)%s\n",
                    median(saving), 10 * runs, kSaveGoalMs, met ? "" : "   <- goal missed");
        std::printf(
            "  capture and BMP encoding %.2f ms; the file alone: %.2f ms written durably,"
            " %.2f ms into the page cache\n",
            median(capturing), median(durable), median(cached));
    }

    std::printf(
        "\nGoals: drop within 1.3x (baseline, 48 MP) and 1.2x (progressive) of djpeg -scale 1/8;"
        "\n       peak at most 10 MB over the idle program for the 24 MP baseline; every photo"
        "\n       shown; the save under 5 ms.\n");
    fs::remove_all(folder);
    std::printf("%s\n", all_met ? "All goals met." : "Some goals missed.");
    return all_met ? 0 : 1;
}
