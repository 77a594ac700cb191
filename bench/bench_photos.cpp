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
