#pragma once
// The folder the file tests work in, and the names they give files in it.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/codepage.h"
#include "platform/files.h"
#include "support/temp_program_dir.h"
#include "support/test_files.h"

inline ByteBlock bytes_of(std::string_view text) {
    return ByteBlock(text.begin(), text.end());
}

// A copy as a drop files it: the file opened, then copied from that opening.
inline Result<NewName> copy_of(const Text& from, const NameCandidates& candidate) {
    const std::optional<ReadableFile> file = ReadableFile::open(from);
    if (!file) {
        return make_failure(FailureKind::not_found, from);
    }
    return copy_to_new_file(*file, candidate);
}

class Files : public testing::Test {
  protected:
    // A path inside the program directory as the program writes it: a Text in its code page.
    Text at(const std::string& utf8_name) const {
        return dir.text() + "/" + text_from_utf8(utf8_name);
    }
    // The candidates "<stem>.jpg", "<stem>(2).jpg", "<stem>(3).jpg", … in the test's folder.
    NameCandidates numbered(const std::string& stem) const {
        return [this, stem](int attempt) {
            return at(attempt == 0 ? stem + ".jpg"
                                   : stem + "(" + std::to_string(attempt + 1) + ").jpg");
        };
    }

    TempProgramDir dir;
};
