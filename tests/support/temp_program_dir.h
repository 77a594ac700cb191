#pragma once
// A fresh, empty program directory for one test, removed again when the test ends. It lies
// under $TMPDIR (or /tmp) on a file system that allows executing files.

#include <filesystem>
#include <string>

#include "text/text.h"

class TempProgramDir {
  public:
    TempProgramDir();
    ~TempProgramDir();
    TempProgramDir(const TempProgramDir&) = delete;
    TempProgramDir& operator=(const TempProgramDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The directory as the program's own Text (GB18030), without a trailing separator.
    Text text() const;
    // A file or folder inside it, as a file-system path.
    std::filesystem::path operator/(const std::string& utf8_name) const {
        return path_ / std::filesystem::path(std::u8string(utf8_name.begin(), utf8_name.end()));
    }

  private:
    std::filesystem::path path_;
};
