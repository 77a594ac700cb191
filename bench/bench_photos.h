#pragma once
// What the picture benchmarks share: photo-like fixtures in every format the program reads, made
// by the benchmarks themselves, timing of child processes such as djpeg, medians and the
// process's own memory figures.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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

// How a benchmark photo is stored; each kind is compared with its format's own decoding tool.
enum class PhotoKind {
    baseline_jpeg,     // djpeg -scale 1/8
    progressive_jpeg,  // djpeg -scale 1/8
    restart_jpeg,      // baseline with a restart marker after every row of MCUs; djpeg -scale 1/8
    png,               // pngtopnm (no scaled decode exists for PNG)
    lossy_webp,        // dwebp -scale to the box (libwebp's own scaled decode)
    lossless_webp,     // dwebp -scale to the box
};

// One photo of a comparison with its reference tool and the goals it must meet.
struct Photo {
    const char* name;
    int width;
    int height;
    PhotoKind kind;
    double goal_ratio;  // our time over the reference tool's, at most
    long goal_peak_kb;  // peak memory over idle, at most (0: no goal)
};

// Writes the photo in its kind's format, with the entropy of a real photo: broad gradients and
// soft waves under sensor-like noise. JPEGs are quality 90, lossy WebPs quality 90 (cwebp, from
// a PNG), PNGs at libpng's default compression. Exits when it cannot.
void write_photo(const std::filesystem::path& path, const Photo& photo);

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

// Makes each photo in `folder`, times ours and the reference tool's runs alternately (so that a
// machine busy with something else slows both alike; the first pair only warms the caches), prints
// a table row per photo and tells whether every goal was met.
bool compare_with_reference(const std::filesystem::path& folder, const std::vector<Photo>& photos,
                            int runs, const PhotoMeasure& measure);

// Child side of a peak measurement: `prepare` loads what the idle program has, the high-water
// mark is reset, then `run` is measured; prints "<shown> <peak over idle in KB>".
int print_peak_over_idle(const std::function<void()>& prepare, const std::function<bool()>& run);

// Parent side: runs this same program with `arguments` and reads what it printed.
std::optional<PeakMemory> peak_in_child(const std::filesystem::path& folder,
                                        const std::vector<std::string>& arguments);
