// What counts as UTF-8 where outside text is checked before it is converted: the standard's
// definition, so a malformed argument or batch line is refused instead of turning into U+FFFD.

#include <gtest/gtest.h>

#include "support/row_name.h"
#include "text/gb18030.h"

namespace {

struct Utf8Case {
    const char* name;
    std::string_view bytes;
    bool valid;
    friend void PrintTo(const Utf8Case& row, std::ostream* out) { *out << row.name; }
};

using namespace std::string_view_literals;

const Utf8Case kUtf8Cases[] = {
    {"Empty", ""sv, true},
    {"Ascii", "headline"sv, true},
    {"Chinese", "\xE6\x96\xB0\xE9\x97\xBB"sv, true},
    {"FourByteEmoji", "\xF0\x9F\x93\xBA"sv, true},
    {"LastCodePoint", "\xF4\x8F\xBF\xBF"sv, true},
    {"ZeroByteInside", "a\0b"sv, true},
    {"LoneContinuation", "\x80"sv, false},
    {"CutOffAtTheEnd", "\xE6\x96"sv, false},
    {"ContinuationMissing", "\xC3\x28"sv, false},
    {"OverlongSlash", "\xC0\xAF"sv, false},
    {"OverlongThreeBytes", "\xE0\x80\xAF"sv, false},
    {"Surrogate", "\xED\xA0\x80"sv, false},
    {"PastLastCodePoint", "\xF4\x90\x80\x80"sv, false},
    {"Latin1", "caf\xE9"sv, false},
};

class Utf8ValidityTest : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ValidityTest, FollowsTheStandardsDefinition) {
    EXPECT_EQ(gb18030::is_valid_utf8(GetParam().bytes), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(Bytes, Utf8ValidityTest, ::testing::ValuesIn(kUtf8Cases), RowName());

}  // namespace
