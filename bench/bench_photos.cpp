/*
 * Makes synthetic photos and benchmarks a decoder against each format's own command-line tool.
 * write_photo encodes the same generated gradient as JPEG (plain, progressive or with restart
 * markers) or PNG through libjpeg and libpng, or as WebP through a cwebp run on a temporary PNG.
 * compare_with_reference writes each photo, alternates the caller's timed run with the reference
 * tool and drops the first round as a warm-up. It then compares the median times with the photo's
 * goal ratio and checks the peak-memory result from measure.peak. print_peak_over_idle and
 * peak_in_child are two sides of one exchange: the first prints "shown kilobytes" on stdout, and
 * the second re-runs this program under a shell and parses that same line from a file.
 */
#include "bench_photos.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include <jpeglib.h>
#include <png.h>

// Handed to posix_spawnp, so every child inherits this process's environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// Any failure to write a photo ends the whole benchmark with status 1.
[[noreturn]] void fail(const char* what, const fs::path& path) {
    std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), what);
    std::exit(1);
}

// The photo's rows, one at a time, as RGB bytes.
class PhotoRows {
  public:
    // The column wave (±30) is computed once, because it is the same for every row. row_ is one
    // reusable buffer of width × 3 bytes.
    PhotoRows(int width, int height)
        : width_(width),
          height_(height),
          row_(static_cast<std::size_t>(width) * 3),
          wave_(static_cast<std::size_t>(width)) {
        for (int x = 0; x < width; ++x) {
            wave_[static_cast<std::size_t>(x)] = 30.0f * std::sin(static_cast<float>(x) * 0.013f);
        }
    }

    // The returned pointer addresses row_, and the next call overwrites it. Red ramps from 60 to
    // 210 left to right and green from 90 to 190 top to bottom, while blue falls from 200 towards
    // the bottom-right corner. The wave, a row band (±25) and grain are added to all three
    // channels.
    std::uint8_t* row(int y) {
        const float fy = static_cast<float>(y) / static_cast<float>(height_);
        const float band = 25.0f * std::sin(static_cast<float>(y) * 0.021f);
        for (int x = 0; x < width_; ++x) {
            const float fx = static_cast<float>(x) / static_cast<float>(width_);
            // A 32-bit xorshift step. Its state carries on from pixel to pixel and row to row, and
            // each new PhotoRows starts from the same value. So a photo's pixels repeat exactly
            // when its rows are requested in order, as both writers do.
            noise_ ^= noise_ << 13;
            noise_ ^= noise_ >> 17;
            noise_ ^= noise_ << 5;
            // The low 5 bits give 0 to 31, which shifts to grain from −16 to 15.
            const float grain = static_cast<float>(static_cast<int>(noise_ & 31) - 16);
            const float base = wave_[static_cast<std::size_t>(x)] + band + grain;
            auto clamp = [](float v) {
                return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f));
            };
            std::uint8_t* out = &row_[static_cast<std::size_t>(x) * 3];
            out[0] = clamp(60.0f + 150.0f * fx + base);
            out[1] = clamp(90.0f + 100.0f * fy + base);
            out[2] = clamp(200.0f - 120.0f * fx * fy + base);
        }
        return row_.data();
    }

  private:
    int width_;
    int height_;
    std::vector<std::uint8_t> row_;
    std::vector<float> wave_;
    std::uint32_t noise_ = 0x12345678;
};

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

File open_for_writing(const fs::path& path) {
    // fclose is the deleter, so the file closes when the File leaves scope. A failed fopen ends
    // the program.
    File file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (file == nullptr) {
        fail("fopen", path);
    }
    return file;
}

void write_jpeg(const fs::path& path, const Photo& photo) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error manager must be installed before jpeg_create_compress. The standard one ends the
    // program on a fatal libjpeg error.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    const File file = open_for_writing(path);
    jpeg_stdio_dest(&info, file.get());
    info.image_width = static_cast<JDIMENSION>(photo.width);
    info.image_height = static_cast<JDIMENSION>(photo.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // Quality 90 with baseline-compatible tables. Progressive photos add the simple progression
    // script, and restart photos place a restart marker after every MCU row.
    jpeg_set_quality(&info, 90, TRUE);
    if (photo.kind == PhotoKind::progressive_jpeg) {
        jpeg_simple_progression(&info);
    }
    if (photo.kind == PhotoKind::restart_jpeg) {
        info.restart_in_rows = 1;
    }
    jpeg_start_compress(&info, TRUE);
    PhotoRows rows(photo.width, photo.height);
    // Rows go to libjpeg one at a time, in order, and next_scanline advances with each write. This
    // order is what keeps the PhotoRows noise identical between runs.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row[] = {rows.row(static_cast<int>(info.next_scanline))};
        jpeg_write_scanlines(&info, row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
}

// libpng's errors end the benchmark: there is nothing to recover.
[[noreturn]] void png_failed(png_structp, png_const_charp message) {
    std::fprintf(stderr, "libpng: %s\n", message);
    std::exit(1);
}

void write_png(const fs::path& path, const Photo& photo) {
    // png_failed replaces libpng's default error handling, so an error inside libpng exits rather
    // than returning here.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_failed, nullptr);
    png_infop info = png_create_info_struct(png);
    if (png == nullptr || info == nullptr) {
        fail("libpng", path);
    }
    const File file = open_for_writing(path);
    png_init_io(png, file.get());
    // 8-bit RGB, not interlaced, which matches the 3 bytes per pixel that PhotoRows produces.
    png_set_IHDR(png, info, static_cast<png_uint_32>(photo.width),
                 static_cast<png_uint_32>(photo.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    PhotoRows rows(photo.width, photo.height);
    for (int y = 0; y < photo.height; ++y) {
        png_write_row(png, rows.row(y));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

void write_webp(const fs::path& path, const Photo& photo) {
    // For a target of a.webp, the temporary source is a.source.png in the same folder. It is
    // removed whether cwebp succeeds or not, and only then is the exit status checked.
    const fs::path png = fs::path(path).replace_extension(".source.png");
    write_png(png, photo);
    std::vector<std::string> cwebp = {"cwebp", "-quiet", "-mt"};
    if (photo.kind == PhotoKind::lossless_webp) {
        // The fastest lossless setting: the file's decoding cost barely depends on it.
        cwebp.insert(cwebp.end(), {"-lossless", "-z", "0"});
    } else {
        // Lossy WebP uses quality 90, like the JPEGs.
        cwebp.insert(cwebp.end(), {"-q", "90"});
    }
    cwebp.insert(cwebp.end(), {png.string(), "-o", path.string()});
    const ChildRun run = run_child(cwebp, true);
    fs::remove(png);
    if (run.status != 0) {
        fail("cwebp", path);
    }
}

const char* extension_of(PhotoKind kind) {
    // Progressive and restart JPEGs fall to the default and get .jpg as well.
    switch (kind) {
        case PhotoKind::png:
            return ".png";
        case PhotoKind::lossy_webp:
        case PhotoKind::lossless_webp:
            return ".webp";
        default:
            return ".jpg";
    }
}

// The format's own tool decoding the same file, as small as it can for the frame's box.
std::vector<std::string> reference_command(PhotoKind kind, const fs::path& file) {
    // Each tool writes to /dev/null or to stdout, which run_child silences. This way the reference
    // time covers decoding rather than writing a file.
    switch (kind) {
        case PhotoKind::png:
            return {"pngtopnm", file.string()};
        case PhotoKind::lossy_webp:
        case PhotoKind::lossless_webp:
            return {"dwebp", "-quiet", "-scale",    "600",        "360",
                    "-ppm",  "-o",     "/dev/null", file.string()};
        default:
            return {"djpeg", "-scale", "1/8", "-outfile", "/dev/null", file.string()};
    }
}

}  // namespace

void write_photo(const fs::path& path, const Photo& photo) {
    switch (photo.kind) {
        case PhotoKind::png:
            return write_png(path, photo);
        case PhotoKind::lossy_webp:
        case PhotoKind::lossless_webp:
            return write_webp(path, photo);
        default:
            return write_jpeg(path, photo);
    }
}

fs::path make_bench_folder(const std::string& name) {
    std::string pattern = "/tmp/" + name + ".XXXXXX";
    // mkdtemp replaces the XXXXXX in the buffer itself, which std::string::data allows to be
    // written. The folder is left in place when the run ends.
    const char* made = mkdtemp(pattern.data());
    if (made == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    return fs::path(made);
}

// Takes its own copy to sort. The vector must not be empty. With an even count it returns the
// upper middle value: for four values it returns the third smallest.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double milliseconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The argv pointers point into the caller's strings, so arguments must outlive the spawn.
// posix_spawnp searches PATH. Only stdout is silenced, so the tool's stderr still reaches the
// console.
ChildRun run_child(const std::vector<std::string>& arguments, bool silence_output) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (silence_output) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    ChildRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // If the spawn itself fails, the ChildRun is returned without waiting or timing.
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return run;
    }
    // The time includes process start-up as well as decoding. status holds the raw wait status,
    // which is 0 only when the child exits normally with 0.
    waitpid(pid, &run.status, 0);
    run.milliseconds = milliseconds_since(start);
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

long status_kb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line)) {
        // rfind with position 0 is a starts-with test, so "VmRSS:" cannot match inside another
        // field's line. strtol skips the padding and stops at " kB". A missing field gives −1.
        if (line.rfind(key, 0) == 0) {
            return std::strtol(line.c_str() + key.size(), nullptr, 10);
        }
    }
    return -1;
}

bool compare_with_reference(const fs::path& folder, const std::vector<Photo>& photos, int runs,
                            const PhotoMeasure& measure) {
    std::printf("%-22s %8s %10s %10s %7s %6s %12s %6s\n", "photo", "file MB", "ours ms", "tool ms",
                "ratio", "goal", "peak MB", "shown");
    bool all_met = true;
    for (const Photo& photo : photos) {
        const fs::path file = folder / (std::string(photo.name) + extension_of(photo.kind));
        write_photo(file, photo);
        std::vector<double> ours;
        std::vector<double> theirs;
        bool shown = true;
        // The loop runs runs + 1 times, and round 0 only warms caches. Our decoder and the tool
        // alternate within each round, so both meet the same machine state.
        for (int i = 0; i <= runs; ++i) {
            const Attempt attempt = measure.timed_run(file);
            shown = shown && attempt.shown;
            const std::vector<std::string> reference = reference_command(photo.kind, file);
            const ChildRun run = run_child(reference, true);
            if (run.status != 0) {
                std::fprintf(stderr, "%s failed on %s\n", reference[0].c_str(), file.c_str());
                // A single reference failure stops the whole comparison, and the remaining photos
                // are not measured.
                return false;
            }
            if (i > 0) {
                ours.push_back(attempt.milliseconds);
                theirs.push_back(run.milliseconds);
            }
        }
        const auto peak = measure.peak(file);
        // With a median of 12 ms for ours and 10 ms for the tool, the ratio is 1.2, which meets a
        // goal of 1.5.
        const double ratio = median(ours) / median(theirs);
        const bool ratio_met = ratio <= photo.goal_ratio;
        // A goal_peak_kb of 0 turns off the memory goal. Even then a missing peak result makes
        // shown false, so all_met still fails.
        const bool peak_met =
            photo.goal_peak_kb == 0 || (peak && peak->kb_over_idle <= photo.goal_peak_kb);
        shown = shown && peak && peak->shown;
        all_met = all_met && ratio_met && peak_met && shown;
        // The goal-missed marker reflects only time and memory. A picture that was not shown
        // appears as NO in its own column. A missing peak prints as −1.
        std::printf("%-22s %8.1f %10.1f %10.1f %6.2fx %5.2fx %12.1f %6s%s\n", photo.name,
                    static_cast<double>(fs::file_size(file)) / 1e6, median(ours), median(theirs),
                    ratio, photo.goal_ratio,
                    peak ? static_cast<double>(peak->kb_over_idle) / 1024.0 : -1.0,
                    shown ? "yes" : "NO", ratio_met && peak_met ? "" : "   <- goal missed");
        fs::remove(file);
    }
    return all_met;
}

int print_peak_over_idle(const std::function<void()>& prepare, const std::function<bool()>& run) {
    prepare();
    // Writing 5 to clear_refs resets the process's peak resident size to its current size. The
    // VmHWM read afterwards therefore covers only run, measured from the idle level taken just
    // before it.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long idle = status_kb("VmRSS");
    const bool shown = run();
    const long peak = status_kb("VmHWM");
    // The line's format is exactly the two numbers that peak_in_child reads back. The process
    // reports success even when the picture was not shown, because that result travels in the
    // first number.
    std::printf("%d %ld\n", shown ? 1 : 0, peak - idle);
    return 0;
}

std::optional<PeakMemory> peak_in_child(const fs::path& folder,
                                        const std::vector<std::string>& arguments) {
    const fs::path out = folder / "peak.txt";
    // Re-runs the current executable, found through /proc/self/exe, with each argument
    // single-quoted for the shell. Its stdout goes to peak.txt in folder.
    std::string command = "'" + fs::read_symlink("/proc/self/exe").string() + "'";
    for (const std::string& argument : arguments) {
        command += " '" + argument + "'";
    }
    command += " > '" + out.string() + "'";
    // A non-zero shell status, or a file that lacks both numbers, gives no result.
    if (std::system(command.c_str()) != 0) {
        return std::nullopt;
    }
    std::ifstream in(out);
    int shown = 0;
    PeakMemory peak;
    if (!(in >> shown >> peak.kb_over_idle)) {
        return std::nullopt;
    }
    // Any first number other than 1 counts as not shown.
    peak.shown = shown == 1;
    return peak;
}
