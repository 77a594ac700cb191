/*
 * Pins down, by table rows, the text helpers used on HTTP headers and cookies. They cut text
 * between two markers, take a header's value and a cookie's name, find names in lists, drop
 * repeated items and merge a stored cookie text with newly received cookies. Comparisons are byte
 * for byte and case-sensitive unless a row asks otherwise. Empty input gives an empty result or
 * -1. merge_cookies rewrites both of its arguments, so its test checks them as well as the
 * returned text.
 */
#include "update/header_cookie.h"
#include "support/row_name.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// start is passed through when set: in "x[1]y[2]" a start of 4 passes over the first '[' and the
// cut is "2".
struct BetweenCase {
    const char* name;
    Text text;
    Text left;
    Text right;
    std::optional<int> start;
    bool ignore_case;
    Text expected;
    friend void PrintTo(const BetweenCase& row, std::ostream* out) { *out << row.name; }
};

class TextBetween : public testing::TestWithParam<BetweenCase> {};

// The copy of left shows that text_between leaves the caller's marker unchanged, even when the
// marker holds "#引号", which is read as a quote.
TEST_P(TextBetween, CutsBetweenTheMarkers) {
    const BetweenCase& row = GetParam();
    const Text left = row.left;
    EXPECT_EQ(text_between(row.text, row.left, row.right, row.start, row.ignore_case),
              row.expected);
    EXPECT_EQ(row.left, left);
}

// The cut keeps a leading space. A missing left marker, a right marker found only before the left
// one, or a right marker right after it all give empty text. Case is ignored for both markers only
// when asked, and two-byte characters are cut whole.
INSTANTIATE_TEST_SUITE_P(
    Rows, TextBetween,
    testing::Values(
        BetweenCase{"cookie_pair_keeps_leading_space", "Set-Cookie: sid=abc; path=/",
                    "Set-Cookie:", ";", std::nullopt, false, " sid=abc"},
        BetweenCase{"left_marker_missing", "abc;def", "X:", ";", std::nullopt, false, ""},
        BetweenCase{"right_marker_only_before_left", "b;a=1", "a=", ";", std::nullopt, false, ""},
        BetweenCase{"quote_marker_stands_for_a_quote", "value=\"abc\"", "value=#引号", "#引号",
                    std::nullopt, false, "abc"},
        BetweenCase{"right_marker_directly_after_left", "a=;", "a=", ";", std::nullopt, false, ""},
        BetweenCase{"first_right_marker_after_left", "x[1]y[2]", "[", "]", std::nullopt, false,
                    "1"},
        BetweenCase{"start_skips_earlier_left_marker", "x[1]y[2]", "[", "]", 4, false, "2"},
        BetweenCase{"case_matters_by_default", "USER-AGENT: a\r\n", "User-Agent:", "\r\n",
                    std::nullopt, false, ""},
        BetweenCase{"ignore_case_for_both_markers", "USER-AGENT: a\r\n", "User-Agent:", "\r\n",
                    std::nullopt, true, " a"},
        BetweenCase{"two_byte_characters_stay_whole", "标题：新闻。", "标题：", "。", std::nullopt,
                    false, "新闻"},
        BetweenCase{"empty_text", "", "a", "b", std::nullopt, false, ""}),
    RowName());

// Shared by the header-value and cookie-name tables: expected is the whole result for line.
struct LineCase {
    const char* name;
    Text line;
    Text expected;
    friend void PrintTo(const LineCase& row, std::ostream* out) { *out << row.name; }
};

class HeaderValue : public testing::TestWithParam<LineCase> {};

// Only the first colon splits, so a URL's own colon stays in the value; a line without a colon
// gives empty text, and tabs around the value stay.
TEST_P(HeaderValue, IsTheTrimmedTextAfterTheFirstColon) {
    EXPECT_EQ(header_value(GetParam().line), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, HeaderValue,
    testing::Values(LineCase{"location_keeps_its_own_colon", "Location: http://example.com/a",
                             "http://example.com/a"},
                    LineCase{"no_colon", "HTTP/1.1 200 OK", ""},
                    LineCase{"tabs_are_not_trimmed", "X:\tv\t", "\tv\t"},
                    LineCase{"full_width_spaces_are_trimmed", "X:\xA1\xA1v ", "v"},
                    LineCase{"empty_value", "X:", ""}),
    RowName());

class CookieName : public testing::TestWithParam<LineCase> {};

// Spaces around the name are trimmed, and text with no equals sign is the name in full.
TEST_P(CookieName, IsTheTrimmedTextBeforeTheFirstEquals) {
    EXPECT_EQ(cookie_name(GetParam().line), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, CookieName,
                         testing::Values(LineCase{"spaces_around_name", " sid = 1", "sid"},
                                         LineCase{"bare_name", "flag", "flag"},
                                         LineCase{"value_with_equals", "a=b=c", "a"},
                                         LineCase{"empty_name", "=x", ""}),
                         RowName());

// Names are trimmed before comparing, so " B =2" matches "B", but case counts and a whole item is
// not a name; an empty list never matches.
TEST(CookieLists, HasCookieNamedComparesNamesByteForByte) {
    const TextList items{"a=1", " B =2", "flag"};
    EXPECT_TRUE(has_cookie_named(items, "a"));
    EXPECT_TRUE(has_cookie_named(items, "B"));
    EXPECT_TRUE(has_cookie_named(items, "flag"));
    EXPECT_FALSE(has_cookie_named(items, "b"));
    EXPECT_FALSE(has_cookie_named(items, "a=1"));
    EXPECT_FALSE(has_cookie_named({}, ""));
}

// The position is counted from 1 and is the first match, so "a" gives 1, not 4; the empty item is
// found at 2, and no match gives -1.
TEST(CookieLists, IndexInListIsTheFirstExactMatch) {
    const TextList list{"a", "", "b", "a"};
    EXPECT_EQ(index_in_list(list, "a"), 1);
    EXPECT_EQ(index_in_list(list, ""), 2);
    EXPECT_EQ(index_in_list(list, "b"), 3);
    EXPECT_EQ(index_in_list(list, "A"), -1);
    EXPECT_EQ(index_in_list({}, "a"), -1);
}

struct UniqueCase {
    const char* name;
    Text text;
    Text delimiter;
    Text expected;
    friend void PrintTo(const UniqueCase& row, std::ostream* out) { *out << row.name; }
};

class UniqueItems : public testing::TestWithParam<UniqueCase> {};

// The first occurrence of each exact item is kept in order and rejoined with the delimiter: empty
// items count once, so "a;;b;;c" keeps one empty item, and a trailing delimiter adds nothing.
TEST_P(UniqueItems, DropsExactRepeats) {
    EXPECT_EQ(unique_items(GetParam().text, GetParam().delimiter), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, UniqueItems,
    testing::Values(UniqueCase{"repeat_dropped", "a; b; a", "; ", "a; b"},
                    UniqueCase{"only_exact_repeats", "a=1; a=2", "; ", "a=1; a=2"},
                    UniqueCase{"empty_text", "", "; ", ""},
                    UniqueCase{"empty_members_count_once", "a;;b;;c", ";", "a;;b;c"},
                    UniqueCase{"trailing_delimiter_adds_nothing", "a;b;a;", ";", "a;b"}),
    RowName());

struct MergeCase {
    const char* name;
    Text cookies;
    Text new_cookies;
    Text merged;
    Text new_cookies_after;
    friend void PrintTo(const MergeCase& row, std::ostream* out) { *out << row.name; }
};

class MergeCookies : public testing::TestWithParam<MergeCase> {};

// New cookies come first, and old ones follow only if their names are not among the new. A value
// of deleted removes the cookie, and spaces are stripped: "a=1; b=2" with "b=3" merges to "b=3;
// a=1", and new_cookies is rewritten without spaces.
TEST_P(MergeCookies, RewritesBothTextsAndReturnsTheMergedOne) {
    const MergeCase& row = GetParam();
    Text cookies = row.cookies;
    Text new_cookies = row.new_cookies;
    const Text returned = merge_cookies(cookies, new_cookies);
    EXPECT_EQ(cookies, row.merged);
    EXPECT_EQ(returned, row.merged);
    EXPECT_EQ(new_cookies, row.new_cookies_after);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MergeCookies,
    testing::Values(
        MergeCase{"new_value_replaces_and_comes_first", "a=1; b=2", "b=3", "b=3; a=1", "b=3"},
        MergeCase{"deleted_replaces_and_is_dropped", "a=1; b=2", "b=deleted", "a=1", "b=deleted"},
        MergeCase{"new_cookies_lose_their_spaces", "", "x=1; y=2", "x=1; y=2", "x=1;y=2"},
        MergeCase{"old_repeat_not_appended", "a=1; a=1", "", "a=1", ""},
        MergeCase{"old_same_name_first_kept", "a=1; b=2; a=3", "", "a=1; b=2", ""},
        MergeCase{"new_exact_repeat_removed", "", "a=1; a=1", "a=1", "a=1;a=1"},
        MergeCase{"new_same_name_both_kept", "", "a=1; a=2", "a=1; a=2", "a=1;a=2"},
        MergeCase{"names_differing_in_case_are_different", "SID=1", "sid=2", "sid=2; SID=1",
                  "sid=2"},
        MergeCase{"only_cookie_deleted_leaves_nothing", "a=1", "a=deleted", "", "a=deleted"},
        MergeCase{"spaces_inside_values_removed", "a=x y", "", "a=xy", ""},
        MergeCase{"both_empty", "", "", "", ""}),
    RowName());

}  // namespace
