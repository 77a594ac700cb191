// A DLL for the shared-library tests: one exported function with a known answer.

extern "C" __declspec(dllexport) int sample_answer() {
    return 42;
}
