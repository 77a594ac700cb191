#pragma once
// The entry every fuzz target defines, in the libFuzzer style: one input, any bytes. The same
// targets run under AFL++ (fuzz builds) and replay their corpora in the ordinary test build.

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
