// What AFL++ needs of a fuzz target built by GCC. GCC cannot give the edge counters of clang's
// instrumentation, and AFL++'s GCC plugin does not load into Debian 12's GCC, but GCC does call
// __sanitizer_cov_trace_pc at every edge (-fsanitize-coverage=trace-pc): this marks the edge, by
// the address it was called from and the one before, in AFL++'s coverage map as its own
// instrumentation would. AFL++'s driver (libAFLDriver) supplies main and the persistent loop.
// Compiling with GCC keeps the sources as they are: clang does not take -fexec-charset=GB18030.

#include <QGuiApplication>
#include <cstdint>
#include <memory>

extern "C" {
extern unsigned char* __afl_area_ptr;
extern unsigned int __afl_map_size;
}

// Called at every edge of every run, it is most of a run's time: it is kept out of the sanitizers'
// checks, and the index is masked instead of divided: the map is a power of two (65536) unless
// AFL_MAP_SIZE says otherwise, and a mask stays inside a map of any size.
extern "C" __attribute__((no_sanitize_coverage, no_sanitize("address", "undefined"))) void
__sanitizer_cov_trace_pc() {
    static thread_local std::uintptr_t previous = 0;
    const auto here = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
    const std::uintptr_t location = (here >> 4) ^ (here << 8);
    ++__afl_area_ptr[(location ^ previous) & (__afl_map_size - 1)];
    previous = location >> 1;
}

// Picture readers and animations want Qt's application object, as in the program.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static const std::unique_ptr<QGuiApplication> application =
        std::make_unique<QGuiApplication>(*argc, *argv);
    return 0;
}
