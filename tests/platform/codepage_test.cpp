/*
 * Checks conversion between UTF-8 and the program's Text bytes in both directions. Known
 * characters must map to fixed byte codes, and every Unicode scalar value from 1 upward must
 * survive a round trip without two characters colliding. Malformed input on either side must
 * become replacement characters, and conversions run from several threads at once must agree. All
 * expectations are written as literal bytes or built by the local encoder, so none of them comes
 * from the converter under test.
 */
#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "support/row_name.h"
#include "support/test_files.h"

namespace {

// Encodes a code point into UTF-8 independently of the converter, choosing one to four bytes by
// range; U+20AC (below 0x10000) gives 0xE2, 0x80|(0x82&0x3F)=0x82, 0x80|0x2C=0xAC. It does not
// reject surrogates, so callers must skip them.
std::string utf8_of(char32_t code_point) {
    std::string bytes;
    if (code_point < 0x80) {
        bytes += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        bytes += static_cast<char>(0xC0 | (code_point >> 6));
        bytes += static_cast<char>(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        bytes += static_cast<char>(0xE0 | (code_point >> 12));
        bytes += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        bytes += static_cast<char>(0xF0 | (code_point >> 18));
        bytes += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
        bytes += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (code_point & 0x3F));
    }
    return bytes;
}

// What text_from_utf8's counterpart emits for each undecodable Text byte: U+FFFD in UTF-8.
const std::string kUtf8Replacement = "\xEF\xBF\xBD";
// The Text code that the replacement_character row pairs with U+FFFD, emitted by text_from_utf8
// for each bad UTF-8 byte.
const Text kTextReplacement = "\x84\x31\xA4\x37";

struct KnownCase {
    const char* name;
    std::string utf8;
    Text text;
    friend void PrintTo(const KnownCase& row, std::ostream* out) { *out << row.name; }
};

class KnownCharacters : public testing::TestWithParam<KnownCase> {};

// Both directions are checked on every row, so each pair must be a one-to-one mapping, not just a
// one-way lookup.
TEST_P(KnownCharacters, ConvertBothWays) {
    EXPECT_EQ(text_from_utf8(GetParam().utf8), GetParam().text);
    EXPECT_EQ(utf8_from_text(GetParam().text), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KnownCharacters,
    testing::Values(
        KnownCase{"empty", "", ""}, KnownCase{"ascii", "abc/1.jpg", "abc/1.jpg"},
        KnownCase{"gbk_chinese", utf8(u8"默认主图"), "\xC4\xAC\xC8\xCF\xD6\xF7\xCD\xBC"},
        KnownCase{"full_width_space", utf8(u8"\u3000"), "\xA1\xA1"},
        KnownCase{"euro_sign", utf8(u8"€"), "\xA2\xE3"},
        KnownCase{"emoji", utf8(u8"😀"), "\x94\x39\xFC\x36"},
        KnownCase{"cjk_extension_b", utf8(u8"𠀀"), "\x95\x32\x82\x36"},
        KnownCase{"last_code_point", utf8(u8"\U0010FFFF"), "\xE3\x32\x9A\x35"},
        KnownCase{"vertical_comma", utf8(u8"\uFE10"), "\xA6\xD9"},
        KnownCase{"private_use_of_the_old_vertical_comma", utf8(u8"\uE78D"), "\x84\x31\x82\x36"},
        KnownCase{"private_use_given_a_standard_character", utf8(u8"\uE81E"), "\x82\x35\x90\x37"},
        KnownCase{"standard_character_that_took_its_place", utf8(u8"\u9FB4"), "\xFE\x59"},
        KnownCase{"private_use_with_two_bytes", utf8(u8"\uE816"), "\xFE\x51"},
        KnownCase{"extension_b_twin_of_that", utf8(u8"\U00020087"), "\x95\x32\x90\x31"},
        KnownCase{"replacement_character", kUtf8Replacement, kTextReplacement},
        KnownCase{"program_literal", utf8(u8"保存图片"), "保存图片"}),
    RowName());

TEST(CodepageRoundTrip, EveryUnicodeScalarValue) {
    // The whole range in one text: every character must come back and none may collide.
    std::string all;
    // Starts at 1 because a zero byte is itself refused (zero_byte case), and skips surrogates,
    // which utf8_of would write as bytes the converter replaces (surrogate case).
    for (char32_t code_point = 1; code_point <= 0x10FFFF; ++code_point) {
        if (code_point < 0xD800 || code_point > 0xDFFF) {
            all += utf8_of(code_point);
        }
    }
    const Text text = text_from_utf8(all);
    // A character that came out as a zero byte would cut the text short wherever it is passed as a
    // C string.
    EXPECT_EQ(text.find('\0'), Text::npos);
    // Compared with == rather than EXPECT_EQ so that a failure does not print two multi-megabyte
    // strings.
    EXPECT_TRUE(utf8_from_text(text) == all);
}

struct MalformedCase {
    const char* name;
    std::string input;
    std::string expected;
    friend void PrintTo(const MalformedCase& row, std::ostream* out) { *out << row.name; }
};

class MalformedText : public testing::TestWithParam<MalformedCase> {};

// Cases show a lead byte whose next byte cannot continue it gives one replacement, and that next
// byte is read again on its own: "\x94\x39" gives a replacement then "9".
TEST_P(MalformedText, EveryBadByteBecomesAReplacement) {
    EXPECT_EQ(utf8_from_text(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedText,
    testing::Values(MalformedCase{"byte_80",
                                  "a\x80"
                                  "b",
                                  "a" + kUtf8Replacement + "b"},
                    MalformedCase{"byte_ff", "\xFF", kUtf8Replacement},
                    MalformedCase{"lone_lead_at_end", "a\xD6", "a" + kUtf8Replacement},
                    MalformedCase{"lead_before_space", "\xD6 x", kUtf8Replacement + " x"},
                    MalformedCase{"cut_four_byte", "\x94\x39", kUtf8Replacement + "9"},
                    MalformedCase{"cut_four_byte_three", "\x94\x39\xFC",
                                  kUtf8Replacement + "9" + kUtf8Replacement},
                    MalformedCase{"between_chinese", "中\xFF文",
                                  utf8(u8"中") + kUtf8Replacement + utf8(u8"文")},
                    MalformedCase{"two_bad_bytes", "\xFF\xFF", kUtf8Replacement + kUtf8Replacement},
                    // A code means the same character after a stray byte as anywhere else.
                    MalformedCase{"stray_byte_before_a_private_use_code", "\x80\xFE\x51",
                                  kUtf8Replacement + utf8(u8"\uE816")},
                    MalformedCase{"bad_four_byte_code_before_one", "\xFE\x30\x84\x31\x82\x36",
                                  kUtf8Replacement + "0" + utf8(u8"\uE78D")}),
    RowName());

class MalformedUtf8 : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedUtf8, EveryBadByteBecomesAReplacement) {
    // Each byte of a malformed sequence is replaced separately: an overlong slash gives two
    // replacements, a surrogate three, a code beyond U+10FFFF four.
    EXPECT_EQ(text_from_utf8(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedUtf8,
    testing::Values(
        MalformedCase{"cut_sequence_at_end", "a\xE4\xB8",
                      "a" + kTextReplacement + kTextReplacement},
        MalformedCase{"lone_continuation",
                      "\x80"
                      "a",
                      kTextReplacement + "a"},
        MalformedCase{"overlong_slash", "\xC0\xAF", kTextReplacement + kTextReplacement},
        MalformedCase{"surrogate", "\xED\xA0\x80",
                      kTextReplacement + kTextReplacement + kTextReplacement},
        MalformedCase{"beyond_unicode", "\xF4\x90\x80\x80",
                      kTextReplacement + kTextReplacement + kTextReplacement + kTextReplacement},
        MalformedCase{"zero_byte", std::string("a\0b", 3), "a" + kTextReplacement + "b"},
        MalformedCase{"bad_between_chinese", utf8(u8"中") + "\xFF" + utf8(u8"文"),
                      "中" + kTextReplacement + "文"}),
    RowName());

// Four threads each convert 2000 times; any state the converter shares between calls would show up
// as a mismatch.
TEST(CodepageThreads, ConvertAtTheSameTime) {
    const std::string sample = utf8(u8"默认主图 😀 𠀀 abc");
    const Text expected = text_from_utf8(sample);
    std::vector<std::thread> threads;
    // Atomic because every thread increments it.
    std::atomic<int> mismatches = 0;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                if (text_from_utf8(sample) != expected || utf8_from_text(expected) != sample) {
                    ++mismatches;
                }
            }
        });
    }
    // All threads must finish before the count is read.
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
