// A long session on the real window (offscreen): rounds of a drop (a JPEG photo, a PNG, an
// animated GIF in turn), "保存", "上一张" and "下一张", a change of skin and a copy of the frame,
// all through the window's handlers. Resident memory and open descriptors are read after a
// warm-up and every hundred rounds. Goals: under 2 MB of growth after the warm-up, no
// descriptor left open.
//
//   long_session_bench [rounds]   (default 500, after 50 rounds of warm-up)

#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "support/app_fixture.h"
#include "support/session_cycle.h"

namespace {

constexpr int kWarmUpRounds = 50;

// Resident memory in KiB, from /proc/self/statm (its second field, in pages).
long resident_kib() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

void report(const char* when, int rounds, long base_kib, int base_descriptors) {
    const long now_kib = resident_kib();
    const int descriptors = static_cast<int>(SessionCycle::open_descriptors().size());
    std::printf("%-10s rounds %5d  resident %7ld KiB (%+6ld KiB)  descriptors %4d (%+d)\n", when,
                rounds, now_kib, now_kib - base_kib, descriptors, descriptors - base_descriptors);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication qt_application(argc, argv);
    const int rounds = argc > 1 ? std::max(100, std::atoi(argv[1])) : 500;

    AppFixture fixture;
    SessionCycle session(fixture);
    const long start_kib = resident_kib();
    for (int round = 0; round < kWarmUpRounds; ++round) {
        session.run(round);
    }
    const long base_kib = resident_kib();
    const int base_descriptors = static_cast<int>(SessionCycle::open_descriptors().size());
    std::printf("start      resident %7ld KiB\n", start_kib);
    report("warmed up", kWarmUpRounds, base_kib, base_descriptors);

    const auto started = std::chrono::steady_clock::now();
    for (int round = kWarmUpRounds; round < kWarmUpRounds + rounds; ++round) {
        session.run(round);
        const int done = round + 1 - kWarmUpRounds;
        if (done % 100 == 0 || done == rounds) {
            report(done == rounds ? "end" : "", done, base_kib, base_descriptors);
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%.1f ms a round\n", seconds * 1000 / rounds);
    return 0;
}
