// Functions bound from a real system library by a list that names each of them once: every one
// when the library has them all; otherwise the first one it lacks, by name, with binding stopped
// there, as a loader that reports why a library is of no use needs.

#include "platform/shared_library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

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
    const LoadedLibrary loaded = SharedLibrary::open(kSystemLibrary);
};

TEST_F(FunctionLists, AreBoundWholeWhenTheLibraryHasEveryFunction) {
    ASSERT_TRUE(loaded.library) << loaded.error;
    PresentFunctions functions;
    EXPECT_EQ(ORVANEL_BIND_FUNCTIONS(*loaded.library, functions, ORVANEL_TEST_PRESENT_FUNCTIONS),
              nullptr);
    ASSERT_NE(functions.strlen, nullptr);
    ASSERT_NE(functions.atoi, nullptr);
    EXPECT_EQ(functions.strlen("four"), 4u);
    EXPECT_EQ(functions.atoi("42"), 42);
}

TEST_F(FunctionLists, NameTheFirstFunctionMissingAndBindNoneAfterIt) {
    ASSERT_TRUE(loaded.library) << loaded.error;
    GappedFunctions functions;
    const char* missing =
        ORVANEL_BIND_FUNCTIONS(*loaded.library, functions, ORVANEL_TEST_GAPPED_FUNCTIONS);
    ASSERT_NE(missing, nullptr);
    EXPECT_STREQ(missing, "orvanel_export_no_library_has");
    ASSERT_NE(functions.atoi, nullptr);
    EXPECT_EQ(functions.atoi("7"), 7);
    EXPECT_EQ(functions.orvanel_export_no_library_has, nullptr);
    EXPECT_EQ(functions.strlen, nullptr);
}

}  // namespace
