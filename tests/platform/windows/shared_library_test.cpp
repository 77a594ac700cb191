// Libraries loaded by Windows' loader under the program's own paths: a DLL in a folder with a
// Chinese name is loaded and its function bound; what is no library is refused with the
// loader's reason.

#include "platform/shared_library.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/codepage.h"
#include "support/temp_program_dir.h"
#include "support/test_files.h"

namespace fs = std::filesystem;

namespace {

// The sample DLL, built beside the test program.
fs::path sample_library() {
    wchar_t program[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, program, MAX_PATH);
    return fs::path(std::wstring(program, length)).parent_path() / "sample_library.dll";
}

class SharedLibraries : public testing::Test {
  protected:
    SharedLibraries() {
        fs::create_directory(dir / utf8(u8"皮肤"));
        fs::copy_file(sample_library(), dir / utf8(u8"皮肤") / "SkinH_EL.dll");
    }
    Text library_path() const { return dir.text() + "/皮肤/SkinH_EL.dll"; }

    TempProgramDir dir;
};

TEST_F(SharedLibraries, ALibraryIsLoadedByItsPathAndItsFunctionBound) {
    const Result<SharedLibrary> loaded = SharedLibrary::open(library_path());
    ASSERT_TRUE(loaded.ok()) << utf8_from_text(loaded.failure().describe());
    const auto answer = loaded->find_function<int()>("sample_answer");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(loaded->find_symbol("no_such_function"), nullptr);
}

TEST_F(SharedLibraries, WhatIsNoLibraryIsRefusedWithTheLoadersReason) {
    write_bytes(dir / "broken.dll", "MZ but nothing more");
    for (const Text& path : {dir.text() + "/missing.dll", dir.text() + "/broken.dll", Text()}) {
        SCOPED_TRACE(path);
        const Result<SharedLibrary> loaded = SharedLibrary::open(path);
        ASSERT_FALSE(loaded.ok());
        EXPECT_EQ(loaded.failure().kind, FailureKind::library_missing);
        EXPECT_EQ(loaded.failure().file, path);
        EXPECT_FALSE(loaded.failure().detail.empty());
    }
}

}  // namespace
