// Process start to first painted window on Windows (or under Wine), for orvanel.exe and, in the
// same run, for the smallest Win32 program with a window: a program counts as started when its
// message loop first waits for input (WaitForInputIdle), which both reach only after painting
// their window. orvanel.exe runs from a fresh program folder; its first start also writes the
// skin library.
//   startup_bench.exe [runs]

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

fs::path bench_folder() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return fs::path(std::wstring(path, length)).parent_path();
}

BOOL CALLBACK close_windows_of(HWND window, LPARAM process_id) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == DWORD(process_id)) {
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
    return TRUE;
}

double time_to_first_paint(const fs::path& program, const fs::path& folder) {
    std::wstring command = L"\"" + program.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const auto start = Clock::now();
    if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &startup, &process)) {
        throw std::runtime_error("cannot start " + program.string());
    }
    const DWORD idle = WaitForInputIdle(process.hProcess, 30000);
    const double milliseconds =
        std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    EnumWindows(close_windows_of, LPARAM(process.dwProcessId));
    if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (idle != 0) {
        throw std::runtime_error(program.string() + " showed no window");
    }
    return milliseconds;
}

struct Figures {
    double median;
    double fastest;
    double slowest;
};

Figures figures_of(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const fs::path here = bench_folder();
    const fs::path minimal = here / "minimal_win32_window.exe";
    const fs::path folder = fs::temp_directory_path() / "orvanel-startup-bench";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path program = folder / "orvanel.exe";
    fs::copy_file(here.parent_path() / "app" / "orvanel.exe", program);

    try {
        const double first_start = time_to_first_paint(program, folder);
        std::vector<double> ours;
        std::vector<double> smallest;
        for (int run = 0; run < runs; ++run) {
            ours.push_back(time_to_first_paint(program, folder));
            smallest.push_back(time_to_first_paint(minimal, folder));
        }
        const Figures ours_figures = figures_of(ours);
        const Figures smallest_figures = figures_of(smallest);
        std::printf("process start to first painted window (median of %d runs, fastest-slowest)\n",
                    runs);
        std::printf("  first start (writes the skin library) %8.1f ms\n", first_start);
        std::printf("  orvanel.exe                           %8.1f ms  (%.1f-%.1f)\n",
                    ours_figures.median, ours_figures.fastest, ours_figures.slowest);
        std::printf("  minimal Win32 window                  %8.1f ms  (%.1f-%.1f)\n",
                    smallest_figures.median, smallest_figures.fastest, smallest_figures.slowest);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "startup_bench: %s\n", error.what());
        fs::remove_all(folder);
        return 1;
    }
    fs::remove_all(folder);
    return 0;
}
