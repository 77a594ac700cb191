// A dropped photo until the frame is ready, and "保存" until the file is written, on the real
// window (offscreen) with the program's own handlers; the drop against the format's own decoding
// tool on the same file in the same run (`djpeg -scale 1/8`, `pngtopnm`, `dwebp -scale`), with
// the drop's peak memory. Makes its own photos; run by hand:
//   drop_save_bench [runs]
// The drop is measured in normal mode with the default picture folder present, so every drop
// also files its copy; the copy is removed between runs. Each figure is a median.

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/frame_model_output.h"
#include "assets/builtin_pictures.h"
#include "bench_photos.h"
#include "frame/frame_compositor.h"
#include "library/default_pictures.h"
#include "library/save_frame.h"
#include "pictures/jpeg/jpeg_decoder.h"
#include "pictures/jpeg/jpeg_decoder_internal.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "support/scripted_desktop.h"
#include "ui/main_window.h"

namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

constexpr long kRowWisePeakKb = 16 * 1024;
// A progressive photo is read from the scans its 1/8 decode uses, which libjpeg's full decode
// (djpeg's) cannot skip.
constexpr double kProgressiveGoalRatio = 0.25;
const std::vector<Photo> kPhotos = {
    {"24 MP baseline", 6000, 4000, PhotoKind::baseline_jpeg, 1.3, 10 * 1024},
    {"24 MP progressive", 6000, 4000, PhotoKind::progressive_jpeg, kProgressiveGoalRatio,
     kRowWisePeakKb},
    {"48 MP baseline", 8000, 6000, PhotoKind::baseline_jpeg, 1.3, 0},
    {"48 MP progressive", 8000, 6000, PhotoKind::progressive_jpeg, kProgressiveGoalRatio,
     kRowWisePeakKb},
    {"24 MP PNG", 6000, 4000, PhotoKind::png, 1.2, kRowWisePeakKb},
    {"24 MP WebP", 6000, 4000, PhotoKind::lossy_webp, 1.2, kRowWisePeakKb},
    // Lossless WebP's back references reach anywhere earlier in the picture, so libwebp keeps
    // all of it (four bytes a pixel): no memory goal can hold, the figure is reported.
    {"24 MP lossless WebP", 6000, 4000, PhotoKind::lossless_webp, 1.2, 0},
};
constexpr double kSaveGoalMs = 5.0;

// The program as it runs, minus the message loop: its handlers on the real window, in a
// program directory whose default picture folder holds the six built-in pictures.
struct Program {
    explicit Program(const fs::path& directory)
        : application(text_from_utf8(directory.string()), desktop,
                      [] { return current_date_time(); }),
          window(application, frame) {
        application.attach(window, output);
        fs::create_directories(directory);
        ensure_default_pictures(text_from_utf8(directory.string()), desktop);
    }

    // The got-files event until the frame's pixels are there; whether the photo is shown.
    bool drop(const fs::path& file) {
        application.files_dropped({text_from_utf8(file.string())});
        return !compose_frame(frame).isNull() && window.has_picture(Control::图片框主图);
    }

    ScriptedDesktop desktop;
    Application application;
    FrameModel frame;
    MainWindow window;
    FrameModelOutput output{frame};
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

// How much of each progressive photo the drop leaves unread (the same photo written again, as
// the comparison removes its files): the gain over djpeg grows with the share of the scans
// that only full-size pixels use.
void print_skipped_scans(const fs::path& folder) {
    std::printf("\nScans left out of the progressive photos at 1/8 (600x360 box)\n");
    const fs::path file = folder / "share.jpg";
    for (const Photo& photo : kPhotos) {
        if (photo.kind != PhotoKind::progressive_jpeg) {
            continue;
        }
        write_photo(file, photo);
        std::ifstream in(file, std::ios::binary);
        const ByteBlock bytes{std::istreambuf_iterator<char>(in), {}};
        const ScanFilter filter = jpeg_scan_filter_for_box(view_of(bytes), PictureSize{600, 360});
        std::printf("  %-20s %d scans, %.1f of %.1f MB (%.0f %%)\n", photo.name,
                    filter.skipped_scans, static_cast<double>(filter.skipped_bytes) / 1e6,
                    static_cast<double>(filter.file_bytes) / 1e6,
                    100.0 * static_cast<double>(filter.skipped_bytes) /
                        static_cast<double>(std::max<std::uint64_t>(filter.file_bytes, 1)));
        fs::remove(file);
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt_application(argc, argv);
    // Child mode: the idle program, then one drop. A first drop of a small photo loads the
    // code and the decoder's pages, which the idle program has too.
    if (argc == 5 && std::string(argv[1]) == "--peak-memory") {
        Program program(argv[2]);
        return print_peak_over_idle(
            [&] {
                program.drop(argv[4]);
                remove_copies(fs::path(argv[2]) / u8"默认主图");
            },
            [&] { return program.drop(argv[3]); });
    }
    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 11;
    const fs::path folder = make_bench_folder("drop_save_bench");
    const fs::path warm_up = folder / "warm-up.jpg";
    write_photo(warm_up, {"warm-up", 1200, 800, PhotoKind::baseline_jpeg, 0, 0});

    std::printf(
        "Drop to frame (normal mode, copy filed) against each format's own tool, median of %d\n\n",
        runs);
    const fs::path directory = folder / "program";
    std::optional<Program> program;
    const PhotoMeasure measure{
        [&](const fs::path& photo) {
            if (!program) {
                program.emplace(directory);
            }
            const auto start = SteadyClock::now();
            const bool shown = program->drop(photo);
            const Attempt attempt{milliseconds_since(start), shown};
            remove_copies(directory / u8"默认主图");
            return attempt;
        },
        [&](const fs::path& photo) {
            program.reset();
            fs::remove_all(directory);
            return peak_in_child(folder, {"--peak-memory", (folder / "peak-program").string(),
                                          photo.string(), warm_up.string()});
        },
    };
    bool all_met = compare_with_reference(folder, kPhotos, runs, measure);
    print_skipped_scans(folder);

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
            const ByteBlock bmp = frame_as_bmp(program.frame);
            capturing.push_back(milliseconds_since(start));
            start = SteadyClock::now();
            if (!write_file_atomically(target, view_of(bmp))) {
                std::fprintf(stderr, "cannot write %s\n", utf8_from_text(target).c_str());
                return 1;
            }
            durable.push_back(milliseconds_since(start));
            start = SteadyClock::now();
            // The same bytes without the durable write's flush and rename, for comparison.
            std::ofstream(utf8_from_text(target), std::ios::binary)
                .write(reinterpret_cast<const char*>(bmp.data()),
                       static_cast<std::streamsize>(bmp.size()));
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
        "\nGoals: drop within 1.3x (baseline, 48 MP) of djpeg -scale 1/8 and 4x faster than it"
        "\n       (progressive), within 1.2x of pngtopnm and dwebp -scale for PNG and WebP; peak at"
        "\n       most 10 MB over the idle program for the 24 MP baseline, 16 MB for the "
        "progressive"
        "\n       photos, the PNG and the lossy WebP; every photo shown; the save under 5 ms.\n");
    fs::remove_all(folder);
    std::printf("%s\n", all_met ? "All goals met." : "Some goals missed.");
    return all_met ? 0 : 1;
}
