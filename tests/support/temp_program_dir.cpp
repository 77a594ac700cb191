#include "support/temp_program_dir.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "platform/codepage.h"

TempProgramDir::TempProgramDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/orvanel-test-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary program directory under " + pattern);
    }
    path_ = pattern;
}

TempProgramDir::~TempProgramDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

Text TempProgramDir::text() const {
    return text_from_utf8(path_.string());
}
