// Narrow literals here are GB18030 bytes, as in the program: "癆" is B0 41 (its second byte is
// the letter A), "癮" is B0 61, "啊“" is B0 A1 A1 B0 (a full-width space A1 A1 straddles the
// two), "😀" is 94 39 FC 36 and "𠀀" is 95 32 82 36 (four-byte characters whose second and fourth
// bytes are ASCII digits), and "꓍" is 82 36 95 32, the second half of "𠀀" followed by the
// first.

#include "text/text_ops.h"
#include "support/row_name.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

TEST(TextOpsLiterals, AreTheProgramsCodePageBytes) {
    EXPECT_EQ(Text("癆"), "\xB0\x41");
    EXPECT_EQ(Text("啊“"), "\xB0\xA1\xA1\xB0");
    EXPECT_EQ(Text("😀"), "\x94\x39\xFC\x36");
    EXPECT_EQ(Text("𠀀"), "\x95\x32\x82\x36");
    EXPECT_EQ(Text("꓍"), "\x82\x36\x95\x32");
}

TEST(NumberText, IntegersAndReals) {
    EXPECT_EQ(integer_to_text(0), "0");
    EXPECT_EQ(integer_to_text(-5), "-5");
    EXPECT_EQ(integer_to_text(1234567), "1234567");
    EXPECT_EQ(integer_to_text(std::numeric_limits<std::int32_t>::min()), "-2147483648");
    EXPECT_EQ(real_to_text(7.0), "7");
    EXPECT_EQ(real_to_text(2.5), "2.5");
    EXPECT_EQ(real_to_text(-0.25), "-0.25");
    EXPECT_EQ(real_to_text(9999999999999.0), "9999999999999");
    EXPECT_EQ(real_to_text(0.1 + 0.2), "0.3");
    EXPECT_EQ(real_to_text(0.0001), "0.0001");
}

TEST(ByteText, StopsAtTheFirstZeroByte) {
    EXPECT_EQ(bytes_to_text(ByteBlock{0x41, 0x00, 0x42}), "A");
    EXPECT_EQ(bytes_to_text(ByteBlock{}), "");
    EXPECT_EQ(bytes_to_text(ByteBlock{0x00, 0x41}), "");
    EXPECT_EQ(bytes_to_text(ByteBlock{0xD6, 0xD0, 0x41}), "中A");
    EXPECT_EQ(text_to_bytes("A中"), (ByteBlock{0x41, 0xD6, 0xD0}));
    EXPECT_TRUE(text_to_bytes("").empty());
}

struct IntegerCase {
    const char* name;
    Text text;
    std::int32_t expected;
    friend void PrintTo(const IntegerCase& row, std::ostream* out) { *out << row.name; }
};

class TextToInteger : public testing::TestWithParam<IntegerCase> {};

TEST_P(TextToInteger, ReadsLikeAUserTypedIt) {
    EXPECT_EQ(text_to_integer(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextToInteger,
    testing::Values(IntegerCase{"plain", "8080", 8080}, IntegerCase{"letters", "abc", 0},
                    IntegerCase{"empty", "", 0}, IntegerCase{"full_width_digits", "８０８０", 8080},
                    IntegerCase{"full_width_sign_and_space", "　－４２", -42},
                    IntegerCase{"leading_white_space", " \t\r\n 17", 17},
                    IntegerCase{"plus", "+3", 3}, IntegerCase{"stops_at_non_digit", "12ab3", 12},
                    IntegerCase{"sign_alone", "-", 0}, IntegerCase{"space_after_sign", "- 4", 0},
                    IntegerCase{"stops_at_emoji_whose_bytes_hold_digits", "12😀3", 12},
                    IntegerCase{"emoji_first", "😀12", 0},
                    IntegerCase{"saturates_high", "99999999999", 2147483647},
                    IntegerCase{"saturates_low", "-99999999999", -2147483647 - 1},
                    IntegerCase{"lowest", "-2147483648", -2147483647 - 1}),
    RowName());

struct FindCase {
    const char* name;
    Text text;
    Text sought;
    std::optional<int> start;
    bool ignore_case;
    int first;  // find_text
    int last;   // find_text_last
    friend void PrintTo(const FindCase& row, std::ostream* out) { *out << row.name; }
};

class FindText : public testing::TestWithParam<FindCase> {};

TEST_P(FindText, FirstAndLast) {
    const FindCase& c = GetParam();
    EXPECT_EQ(find_text(c.text, c.sought, c.start, c.ignore_case), c.first);
    EXPECT_EQ(find_text_last(c.text, c.sought, c.start, c.ignore_case), c.last);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindText,
    testing::Values(
        FindCase{"no_start", "abcabc", "c", std::nullopt, false, 3, 6},
        FindCase{"start_4", "abcabc", "c", 4, false, 6, 3},
        FindCase{"start_0", "abcabc", "c", 0, false, 3, -1},
        FindCase{"start_negative", "abcabc", "c", -3, false, 3, -1},
        FindCase{"start_at_end", "abcabc", "c", 6, false, 6, 3},
        FindCase{"start_past_end", "abcabc", "c", 7, false, -1, 6},
        FindCase{"start_far_past_end", "a.b.c", ".", 100, false, -1, 4},
        FindCase{"dots", "a.b.c", ".", std::nullopt, false, 2, 4},
        FindCase{"dots_before_4", "a.b.c", ".", 4, false, 4, 2},
        FindCase{"dots_before_2", "a.b.c", ".", 2, false, 2, -1},
        FindCase{"empty_sought", "abc", "", std::nullopt, false, 1, 1},
        FindCase{"empty_sought_late_start", "abc", "", 3, false, 1, 1},
        FindCase{"empty_sought_past_end", "abc", "", 4, false, -1, 1},
        FindCase{"empty_sought_start_1", "abc", "", 1, false, 1, -1},
        FindCase{"empty_sought_empty_text", "", "", std::nullopt, false, -1, -1},
        FindCase{"longer_than_text", "ab", "abc", std::nullopt, false, -1, -1},
        FindCase{"case_matters", "x user-agent: y", "User-Agent:", std::nullopt, false, -1, -1},
        FindCase{"ignore_case", "x user-agent: y", "User-Agent:", std::nullopt, true, 3, 3},
        FindCase{"last_must_end_before_start", "abab", "ab", 4, false, -1, 1},
        FindCase{"chinese", "今天中文中", "中", std::nullopt, false, 5, 9},
        FindCase{"not_at_second_byte", "癆", "A", std::nullopt, false, -1, -1},
        FindCase{"after_pair", "癆A", "A", std::nullopt, false, 3, 3},
        FindCase{"ignore_case_keeps_pairs_apart", "癆", "癮", std::nullopt, true, -1, -1},
        FindCase{"ignore_case_inside_chinese", "中abc文", "ABC", std::nullopt, true, 3, 3},
        FindCase{"digit_inside_emoji", "a😀b", "6", std::nullopt, false, -1, -1},
        FindCase{"emoji", "a😀b😀", "😀", std::nullopt, false, 2, 7},
        FindCase{"rare_character", "文𠀀", "𠀀", std::nullopt, false, 3, 3},
        FindCase{"straddle_of_two_four_byte_characters", "𠀀𠀀", "꓍", std::nullopt, false, -1,
                 -1},
        FindCase{"lone_lead_byte_at_end", "ab\xB0", "\xB0", std::nullopt, false, 3, 3}),
    RowName());

TEST(CutText, CountsPlainBytes) {
    EXPECT_EQ(left_text("abc", 5), "abc");
    EXPECT_EQ(left_text("abc", -2), "");
    EXPECT_EQ(left_text("abc", 2), "ab");
    EXPECT_EQ(left_text("中文", 1), "\xD6");
    EXPECT_EQ(right_text("abc", 2), "bc");
    EXPECT_EQ(right_text("abc", 9), "abc");
    EXPECT_EQ(right_text("abc", 0), "");
    EXPECT_EQ(middle_text("abcdef", 3, 100), "cdef");
    EXPECT_EQ(middle_text("abcdef", 2, 2), "bc");
    EXPECT_EQ(middle_text("abcdef", 0, 2), "");
    EXPECT_EQ(middle_text("abcdef", 7, 1), "");
    EXPECT_EQ(middle_text("abcdef", 6, 1), "f");
    EXPECT_EQ(middle_text("abcdef", 2, 0), "");
}

struct SpaceCase {
    const char* name;
    Text text;
    Text trimmed;
    Text removed;
    friend void PrintTo(const SpaceCase& row, std::ostream* out) { *out << row.name; }
};

class Spaces : public testing::TestWithParam<SpaceCase> {};

TEST_P(Spaces, TrimAndRemove) {
    EXPECT_EQ(trim_spaces(GetParam().text), GetParam().trimmed);
    EXPECT_EQ(remove_spaces(GetParam().text), GetParam().removed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Spaces,
    testing::Values(SpaceCase{"empty", "", "", ""}, SpaceCase{"only_spaces", " 　 　", "", ""},
                    SpaceCase{"mixed_ends", " 　a b　c　 ", "a b　c", "abc"},
                    SpaceCase{"tab_and_line_break_stay", "\t a \r\n", "\t a \r\n", "\ta\r\n"},
                    SpaceCase{"pairs_that_straddle_a_full_width_space", "啊“", "啊“", "啊“"},
                    SpaceCase{"chinese_inside", "　中 文　", "中 文", "中文"},
                    SpaceCase{"emoji_at_the_end", " 😀 ", "😀", "😀"},
                    SpaceCase{"lone_lead_byte_at_end", " a\xA1", "a\xA1", "a\xA1"}),
    RowName());

struct ReplaceCase {
    const char* name;
    Text text;
    Text sought;
    Text replacement;
    Text expected;
    friend void PrintTo(const ReplaceCase& row, std::ostream* out) { *out << row.name; }
};

class ReplaceText : public testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceText, ReplacesEveryAlignedOccurrence) {
    const ReplaceCase& c = GetParam();
    EXPECT_EQ(replace_text(c.text, c.sought, c.replacement), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceText,
    testing::Values(ReplaceCase{"all", "a-b-c", "-", "+", "a+b+c"},
                    ReplaceCase{"no_overlap", "aaaa", "aa", "b", "bb"},
                    ReplaceCase{"not_rescanned", "ab", "a", "aa", "aab"},
                    ReplaceCase{"removes", "a, b, c", ", ", "", "abc"},
                    ReplaceCase{"case_matters", "Aa", "a", "x", "Ax"},
                    ReplaceCase{"empty_text", "", "a", "b", ""},
                    ReplaceCase{"empty_sought", "abc", "", "x", "abc"},
                    ReplaceCase{"chinese", "中文中", "中", "英", "英文英"},
                    ReplaceCase{"not_at_second_byte", "癆A", "A", "B", "癆B"},
                    ReplaceCase{"digit_in_emoji_stays", "6😀6", "6", "7", "7😀7"},
                    ReplaceCase{"straddle_stays", "𠀀𠀀", "꓍", "x", "𠀀𠀀"},
                    ReplaceCase{"lone_lead_byte_at_end", "a\xB0", "a", "b", "b\xB0"}),
    RowName());

struct SplitCase {
    const char* name;
    Text text;
    Text delimiter;
    TextList expected;
    friend void PrintTo(const SplitCase& row, std::ostream* out) { *out << row.name; }
};

class SplitText : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitText, Members) {
    EXPECT_EQ(split_text(GetParam().text, GetParam().delimiter), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitText,
    testing::Values(SplitCase{"empty_text", "", ";", {}},
                    SplitCase{"lone_delimiter", ";", ";", {""}},
                    SplitCase{"empty_delimiter", "abc", "", {"abc"}},
                    SplitCase{"inner_empty_kept_trailing_dropped", "a;;b;", ";", {"a", "", "b"}},
                    SplitCase{"leading_empty_kept", ";a", ";", {"", "a"}},
                    SplitCase{"no_delimiter", "abc", ";", {"abc"}},
                    SplitCase{"long_delimiter", "a\r\nb\r\n\r\nc", "\r\n", {"a", "b", "", "c"}},
                    SplitCase{"chinese_delimiter", "甲，乙，丙", "，", {"甲", "乙", "丙"}},
                    SplitCase{"not_at_second_byte", "癆A癆", "A", {"癆", "癆"}},
                    SplitCase{"digit_in_emoji_is_no_delimiter", "1😀2", "6", {"1😀2"}},
                    SplitCase{"emoji_delimiter", "a😀b", "😀", {"a", "b"}}),
    RowName());

TEST(LowerCase, OnlySingleByteLetters) {
    EXPECT_EQ(to_lower_ascii("Content-TYPE: Ab"), "content-type: ab");
    EXPECT_EQ(to_lower_ascii("癆A"), "癆a");  // B0 41: the second byte stays 'A'
    EXPECT_EQ(to_lower_ascii("ＡBC"), "Ａbc");
    EXPECT_EQ(to_lower_ascii("😀X𠀀"), "😀x𠀀");
    EXPECT_EQ(to_lower_ascii(""), "");
}

TEST(BlankAndRepeat, CountsBelowOneGiveNothing) {
    EXPECT_EQ(blank_text(3), "   ");
    EXPECT_EQ(blank_text(0), "");
    EXPECT_EQ(blank_text(-4), "");
    EXPECT_EQ(repeat_text(3, "ab"), "ababab");
    EXPECT_EQ(repeat_text(1, "中"), "中");
    EXPECT_EQ(repeat_text(0, "ab"), "");
    EXPECT_EQ(repeat_text(-1, "0"), "");
    EXPECT_EQ(repeat_text(5, ""), "");
}

}  // namespace
