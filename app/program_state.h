#pragma once
// The program's own state beside what its controls hold. One instance lives for the whole run
// and starts as below without reading any file or setting.

#include <cstdint>

#include "text/text.h"

struct ProgramState {
    // The number of the default picture last asked for by "上一张" / "下一张".
    std::int32_t current_picture_index = 0;
    // The last dropped file, in either mode; empty until the first drop.
    Text dropped_picture_path;
};
