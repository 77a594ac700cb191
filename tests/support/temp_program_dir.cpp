/*
 * Creates a uniquely named directory under the system's temporary folder, removes it with all its
 * contents on destruction, and gives its path in the program's Text form.
 */
#include "support/temp_program_dir.h"

#include <random>
#include <stdexcept>
#include <system_error>

#include "platform/codepage.h"
#ifdef _WIN32
#include "platform/windows/wide_text.h"
#endif

namespace fs = std::filesystem;

TempProgramDir::TempProgramDir() {
    // The system's temporary folder: $TMPDIR on Linux, %TEMP% on Windows.
    const fs::path base = fs::temp_directory_path();
    std::random_device random;
    // An existing name makes create_directory return false without an error, so another random
    // name is tried, up to 100 times. Any real error stops at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = base / ("orvanel-test-" + std::to_string(random()));
        std::error_code error;
        if (fs::create_directory(candidate, error)) {
            path_ = candidate;
            return;
        }
        if (error) {
            break;
        }
    }
    throw std::runtime_error("cannot make a temporary program directory under " + base.string());
}

TempProgramDir::~TempProgramDir() {
    std::error_code ignored;
    // Errors are ignored because a destructor must not throw.
    fs::remove_all(path_, ignored);
}

Text TempProgramDir::text() const {
#ifdef _WIN32
    return text_path(path_.wstring());
#else
    return text_from_utf8(path_.string());
#endif
}
