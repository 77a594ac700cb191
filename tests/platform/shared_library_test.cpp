// Functions bound from a real system library by a list that names each of them once: every one
// when the library has them all; otherwise the first one it lacks, by name, with binding stopped
// there, as a loader that reports why a library is of no use needs. What cannot be loaded fails
// under the name it was asked for, in the loader's words.

#include "platform/shared_library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/codepage.h"
#include "support/row_name.h"
#include "support/temp_program_dir.h"
#include "support/test_files.h"

// Declared for its type alone: no library exports it.
extern "C" int orvanel_export_no_library_has(const char*);

namespace {

constexpr const char* kSystemLibrary = "libc.so.6";

#define ORVANEL_TEST_PRESENT_FUNCTIONS(X) X(strlen) X(atoi)
#define ORVANEL_TEST_GAPPED_FUNCTIONS(X) X(atoi) X(orvanel_export_no_library_has) X(strlen)

struct PresentFunctions {
    ORVANEL_TEST_PRESENT_FUNCTIONS(ORVANEL_FUNCTION_POINTER)
};
struct GappedFunctions {
    ORVANEL_TEST_GAPPED_FUNCTIONS(ORVANEL_FUNCTION_POINTER)
};

class FunctionLists : public testing::Test {
  protected:
    const Result<SharedLibrary> loaded = SharedLibrary::open(kSystemLibrary);
};

TEST_F(FunctionLists, AreBoundWholeWhenTheLibraryHasEveryFunction) {
    ASSERT_TRUE(loaded.ok()) << utf8_from_text(loaded.failure().describe());
    PresentFunctions functions;
    EXPECT_EQ(ORVANEL_BIND_FUNCTIONS(*loaded, functions, ORVANEL_TEST_PRESENT_FUNCTIONS), nullptr);
    ASSERT_NE(functions.strlen, nullptr);
    ASSERT_NE(functions.atoi, nullptr);
    EXPECT_EQ(functions.strlen("four"), 4u);
    EXPECT_EQ(functions.atoi("42"), 42);
}

TEST_F(FunctionLists, NameTheFirstFunctionMissingAndBindNoneAfterIt) {
    ASSERT_TRUE(loaded.ok()) << utf8_from_text(loaded.failure().describe());
    GappedFunctions functions;
    const char* missing = ORVANEL_BIND_FUNCTIONS(*loaded, functions, ORVANEL_TEST_GAPPED_FUNCTIONS);
    ASSERT_NE(missing, nullptr);
    EXPECT_STREQ(missing, "orvanel_export_no_library_has");
    ASSERT_NE(functions.atoi, nullptr);
    EXPECT_EQ(functions.atoi("7"), 7);
    EXPECT_EQ(functions.orvanel_export_no_library_has, nullptr);
    EXPECT_EQ(functions.strlen, nullptr);
}

// What stands under a name the loader is asked for, made in a fresh folder whose own name is
// Chinese; the name to load.
struct UnloadableCase {
    const char* name;
    Text (*make)(const TempProgramDir& folder);
    friend void PrintTo(const UnloadableCase& row, std::ostream* out) { *out << row.name; }
};

class UnloadableLibrary : public testing::TestWithParam<UnloadableCase> {};

TEST_P(UnloadableLibrary, FailsUnderItsNameInTheLoadersWords) {
    const TempProgramDir folder;
    std::filesystem::create_directory(folder / utf8(u8"库"));
    const Text name = GetParam().make(folder);

    const Result<SharedLibrary> loaded = SharedLibrary::open(name);

    ASSERT_FALSE(loaded.ok());
    const Failure& failure = loaded.failure();
    EXPECT_EQ(failure.kind, FailureKind::library_missing);
    EXPECT_EQ(failure.file, name);
    EXPECT_FALSE(failure.detail.empty());
    // The loader names what it could not load; in the program's texts, as the message that shows
    // these words is.
    EXPECT_NE(failure.detail.find(name), Text::npos) << utf8_from_text(failure.detail);
}

INSTANTIATE_TEST_SUITE_P(
    SharedLibrary, UnloadableLibrary,
    testing::Values(
        UnloadableCase{"MissingFile",
                       [](const TempProgramDir& folder) { return folder.text() + "/库/gone.so"; }},
        UnloadableCase{"NotALibrary",
                       [](const TempProgramDir& folder) {
                           write_bytes(folder / utf8(u8"库/broken.so"),
                                       "\x7f"
                                       "ELF but no more");
                           return folder.text() + "/库/broken.so";
                       }},
        UnloadableCase{"NoLibraryOfThatName",
                       [](const TempProgramDir&) { return Text("liborvanel-no-such.so.1"); }},
        // Not the program itself, which dlopen hands back for no name.
        UnloadableCase{"NoName", [](const TempProgramDir&) { return Text(); }}),
    RowName());

}  // namespace
