#pragma once
// What the picture benchmarks share: photo-like JPEG fixtures they make themselves, timing of
// child processes such as djpeg, medians and the process's own memory figures.

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

// Writes a JPEG of that size, quality 90, baseline or progressive, whose content has the
// entropy of a real photo: broad gradients and soft waves under sensor-like noise.
void write_photo(const std::filesystem::path& path, int width, int height, bool progressive);

// A fresh folder under /tmp named after the benchmark; exits when it cannot be made.
std::filesystem::path make_bench_folder(const std::string& name);

double median(std::vector<double> values);
double milliseconds_since(std::chrono::steady_clock::time_point start);

struct ChildRun {
    double milliseconds = 0;
    int status = -1;
};
// Runs a program to its end (searched on PATH), timing it from spawn to exit.
ChildRun run_child(const std::vector<std::string>& arguments, bool silence_output);

// A field of /proc/self/status in KB (VmRSS, VmHWM), or -1.
long status_kb(const char* field);
