# The environment both fuzzing scripts run AFL++ and the targets in; sourced, not run.
# The fuzzer needs the sanitizers to abort, and a persistent run would report every leak at once.
export ASAN_OPTIONS="abort_on_error=1:symbolize=0:detect_leaks=0:allocator_may_return_null=1"
# Left unset, AFL++ gives the leak checker options of its own that turn off the fast unwinder for
# every allocation; AddressSanitizer reads them too, and walking the stack by the unwind tables at
# each malloc made the settings target take five times the CPU for the same inputs.
export LSAN_OPTIONS="symbolize=0:fast_unwind_on_malloc=1"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1"
export AFL_SKIP_CPUFREQ=1 AFL_NO_UI=1 AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1
export QT_QPA_PLATFORM=offscreen
