// With the fuzz build's edge calls compiled into everything, the programs that are no fuzzers
// (the build's own generators among them) still need the function called: here it does nothing.
// A fuzzer's own definition (afl_main.cpp) takes its place.

extern "C" __attribute__((weak, no_sanitize_coverage)) void __sanitizer_cov_trace_pc() {}
