// An 8-second news clip (200 frames) of a frame whose base picture is a 24-megapixel photo, with
// a Chinese headline and ticker, written as MP4, GIF and animated WebP through write_clip. Makes
// its own photo; run by hand:
//   clip_bench [runs]
// Prints, per format, the median wall time of writing the clip (making its frames included)
// against the clip's 8 seconds, and the file's size. Goals: the MP4 in under a fifth of real
// time (1.6 s); the GIF under 2 MB.

#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "bench_photos.h"
#include "platform/codepage.h"
#include "render/clip_file.h"
#include "render/news_clip.h"
#include "render/render_frame.h"

namespace {

namespace fs = std::filesystem;

constexpr double kClipSeconds = 8;

struct FormatRun {
    const char* name;
    const char* file;
    ClipFormat format;
};

constexpr FormatRun kFormats[] = {
    {"MP4 ", "clip.mp4", ClipFormat::mp4},
    {"GIF ", "clip.gif", ClipFormat::gif},
    {"WebP", "clip.webp", ClipFormat::webp},
};

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const fs::path folder = make_bench_folder("clip_bench");
    const fs::path photo = folder / "photo.jpg";
    write_photo(photo, {"24 MP", 6000, 4000, PhotoKind::baseline_jpeg, 0, 0});

    FrameRequest request;
    request.picture = text_from_utf8(photo.string());
    request.headline = "猫咪当选年度人物，全城欢庆";
    request.ticker = "本台消息：今晚有小雪，明天转晴，气温回升；地铁二号线周末照常运营";
    const auto rendering = std::chrono::steady_clock::now();
    const RenderedFrame rendered =
        render_frame(request, Rgb{236, 233, 216}, DateTime::from_parts(2026, 12, 12));
    const double render_ms = milliseconds_since(rendering);
    if (!rendered) {
        std::fprintf(stderr, "the frame was not made: %s\n",
                     utf8_from_text(rendered.failure().detail).c_str());
        return 1;
    }

    std::vector<double> frames_ms;
    for (int i = 0; i < runs; ++i) {
        NewsClip clip(**rendered, kClipSeconds);
        const auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < clip.frame_count(); ++f) {
            clip.frame(f);
        }
        frames_ms.push_back(milliseconds_since(start));
    }
    std::printf("%.0f-second clip (%d frames) of a frame from a 24 MP photo, median of %d runs\n\n",
                kClipSeconds, int(kClipSeconds * 25), runs);
    std::printf("the frame from the photo       %8.0f ms (once)\n", render_ms);
    std::printf("making the clip's 200 frames   %8.0f ms\n\n", median(frames_ms));

    bool met = true;
    for (const FormatRun& format : kFormats) {
        std::vector<double> times;
        std::uintmax_t bytes = 0;
        for (int i = 0; i < runs; ++i) {
            NewsClip clip(**rendered, kClipSeconds);
            const fs::path file = folder / format.file;
            const auto start = std::chrono::steady_clock::now();
            const Done written =
                write_clip(clip, text_from_utf8(file.string()), format.format, nullptr);
            times.push_back(milliseconds_since(start));
            if (!written) {
                std::fprintf(stderr, "%s: %s\n", format.name,
                             utf8_from_text(written.failure().detail).c_str());
                return 1;
            }
            bytes = fs::file_size(file);
        }
        const double ms = median(times);
        std::printf("%s  %8.0f ms  %5.2fx real time  %8.1f KB", format.name, ms,
                    ms / (kClipSeconds * 1000), double(bytes) / 1024);
        if (format.format == ClipFormat::mp4) {
            const bool fast = ms < kClipSeconds * 1000 / 5;
            met = met && fast;
            std::printf("   goal under %.0f ms: %s", kClipSeconds * 1000 / 5,
                        fast ? "met" : "missed");
        }
        if (format.format == ClipFormat::gif) {
            const bool small = bytes < 2 * 1024 * 1024;
            met = met && small;
            std::printf("   goal under 2048 KB: %s", small ? "met" : "missed");
        }
        std::printf("\n");
    }
    fs::remove_all(folder);
    std::printf("%s\n", met ? "All goals met." : "Some goals missed.");
    return met ? 0 : 1;
}
