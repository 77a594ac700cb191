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

#include <jpeglib.h>

extern char** environ;

namespace fs = std::filesystem;

void write_photo(const fs::path& path, int width, int height, bool progressive) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::perror("fopen");
        std::exit(1);
    }
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    if (progressive) {
        jpeg_simple_progression(&info);
    }
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 3);
    std::uint32_t noise = 0x12345678;
    std::vector<float> wave(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
        wave[static_cast<std::size_t>(x)] = 30.0f * std::sin(static_cast<float>(x) * 0.013f);
    }
    while (info.next_scanline < info.image_height) {
        const int y = static_cast<int>(info.next_scanline);
        const float fy = static_cast<float>(y) / static_cast<float>(height);
        const float band = 25.0f * std::sin(static_cast<float>(y) * 0.021f);
        for (int x = 0; x < width; ++x) {
            const float fx = static_cast<float>(x) / static_cast<float>(width);
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            const float grain = static_cast<float>(static_cast<int>(noise & 31) - 16);
            const float base = wave[static_cast<std::size_t>(x)] + band + grain;
            auto clamp = [](float v) { return static_cast<JSAMPLE>(std::clamp(v, 0.0f, 255.0f)); };
            JSAMPLE* out = &row[static_cast<std::size_t>(x) * 3];
            out[0] = clamp(60.0f + 150.0f * fx + base);
            out[1] = clamp(90.0f + 100.0f * fy + base);
            out[2] = clamp(200.0f - 120.0f * fx * fy + base);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

fs::path make_bench_folder(const std::string& name) {
    std::string pattern = "/tmp/" + name + ".XXXXXX";
    const char* made = mkdtemp(pattern.data());
    if (made == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    return fs::path(made);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double milliseconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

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
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return run;
    }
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
        if (line.rfind(key, 0) == 0) {
            return std::strtol(line.c_str() + key.size(), nullptr, 10);
        }
    }
    return -1;
}

bool compare_with_djpeg(const fs::path& folder, const std::vector<Photo>& photos, int runs,
                        const PhotoMeasure& measure) {
    std::printf("%-18s %8s %10s %10s %7s %6s %12s %6s\n", "photo", "file MB", "ours ms", "djpeg ms",
                "ratio", "goal", "peak MB", "shown");
    bool all_met = true;
    for (const Photo& photo : photos) {
        const fs::path file = folder / (std::string(photo.name) + ".jpg");
        write_photo(file, photo.width, photo.height, photo.progressive);
        std::vector<double> ours;
        std::vector<double> theirs;
        bool shown = true;
        for (int i = 0; i <= runs; ++i) {
            const Attempt attempt = measure.timed_run(file);
            shown = shown && attempt.shown;
            const ChildRun run =
                run_child({"djpeg", "-scale", "1/8", "-outfile", "/dev/null", file.string()}, true);
            if (run.status != 0) {
                std::fprintf(stderr, "djpeg failed on %s\n", file.c_str());
                return false;
            }
            if (i > 0) {
                ours.push_back(attempt.milliseconds);
                theirs.push_back(run.milliseconds);
            }
        }
        const auto peak = measure.peak(file);
        const double ratio = median(ours) / median(theirs);
        const bool ratio_met = ratio <= photo.goal_ratio;
        const bool peak_met =
            photo.goal_peak_kb == 0 || (peak && peak->kb_over_idle <= photo.goal_peak_kb);
        shown = shown && peak && peak->shown;
        all_met = all_met && ratio_met && peak_met && shown;
        std::printf("%-18s %8.1f %10.1f %10.1f %6.2fx %5.1fx %12.1f %6s%s\n", photo.name,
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
    std::ofstream("/proc/self/clear_refs") << "5";
    const long idle = status_kb("VmRSS");
    const bool shown = run();
    const long peak = status_kb("VmHWM");
    std::printf("%d %ld\n", shown ? 1 : 0, peak - idle);
    return 0;
}

std::optional<PeakMemory> peak_in_child(const fs::path& folder,
                                        const std::vector<std::string>& arguments) {
    const fs::path out = folder / "peak.txt";
    std::string command = "'" + fs::read_symlink("/proc/self/exe").string() + "'";
    for (const std::string& argument : arguments) {
        command += " '" + argument + "'";
    }
    command += " > '" + out.string() + "'";
    if (std::system(command.c_str()) != 0) {
        return std::nullopt;
    }
    std::ifstream in(out);
    int shown = 0;
    PeakMemory peak;
    if (!(in >> shown >> peak.kb_over_idle)) {
        return std::nullopt;
    }
    peak.shown = shown == 1;
    return peak;
}
