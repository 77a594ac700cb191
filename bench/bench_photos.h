#pragma once
// What the picture benchmarks share: photo-like JPEG fixtures they make themselves, timing of
// child processes such as djpeg, medians and the process's own memory figures.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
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

// One photo of a comparison with `djpeg -scale 1/8` and the goals it must meet.
struct Photo {
    const char* name;
    int width;
    int height;
    bool progressive;
    double goal_ratio;  // our time over djpeg's, at most
    long goal_peak_kb;  // peak memory over idle, at most (0: no goal)
};

struct Attempt {
    double milliseconds = 0;
    bool shown = false;
};

struct PeakMemory {
    bool shown = false;
    long kb_over_idle = 0;
};

// What a benchmark measures of one photo: one timed run of ours, and the peak memory of one run
// in a fresh process (a spawned child inherits its parent's high-water mark).
struct PhotoMeasure {
    std::function<Attempt(const std::filesystem::path& photo)> timed_run;
    std::function<std::optional<PeakMemory>(const std::filesystem::path& photo)> peak;
};

// Makes each photo in `folder`, times ours and djpeg's runs alternately (so that a machine
// busy with something else slows both alike; the first pair only warms the caches), prints a
// table row per photo and tells whether every goal was met.
bool compare_with_djpeg(const std::filesystem::path& folder, const std::vector<Photo>& photos,
                        int runs, const PhotoMeasure& measure);

// Child side of a peak measurement: `prepare` loads what the idle program has, the high-water
// mark is reset, then `run` is measured; prints "<shown> <peak over idle in KB>".
int print_peak_over_idle(const std::function<void()>& prepare, const std::function<bool()>& run);

// Parent side: runs this same program with `arguments` and reads what it printed.
std::optional<PeakMemory> peak_in_child(const std::filesystem::path& folder,
                                        const std::vector<std::string>& arguments);
