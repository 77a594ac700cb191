/*
 * Converts between the GB18030 code page and UTF-8 or UTF-16 using generated tables. The tables
 * are kTwoByteCharacters, indexed by lead byte and trail slot, and kFourByteRuns for four-byte
 * codes below U+10000; arithmetic alone covers U+10000 and up. Decoding runs through decode_at,
 * which decode_all calls one code at a time, turning any byte that starts no valid code into
 * U+FFFD. Encoding runs through encode_all, which decodes the UTF-8 or UTF-16 input and hands each
 * character to append_code; characters below U+10000 use a reverse table built from the decoding
 * tables on first use.
 */
#include "text/gb18030.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

namespace gb18030 {
namespace {

// Consecutive indexes from first_index stand for consecutive code points; kFourByteRuns must be in
// rising first_index order for the upper_bound search in four_byte_character.
struct FourByteRun {
    std::uint32_t first_index;  // the four-byte index of the run's first code (see four_byte_index)
    std::uint16_t first_code_point;
    std::uint16_t count;
};

#include "text/gb18030_tables.inc"

constexpr char32_t kReplacement = 0xFFFD;
constexpr unsigned kTrailsPerLead = 190;
// The four-byte codes of U+10000 and up follow each other in code point order from this index.
constexpr std::uint32_t kSupplementaryPlanesIndex = 189000;
constexpr char32_t kLastCodePoint = 0x10FFFF;

bool is_lead(unsigned char byte) {
    return byte >= 0x81 && byte <= 0xFE;
}
bool is_digit(unsigned char byte) {
    return byte >= 0x30 && byte <= 0x39;
}
bool is_surrogate(char32_t code_point) {
    return code_point >= 0xD800 && code_point <= 0xDFFF;
}

// Two-byte trails run 0x40..0x7E and 0x80..0xFE: 190 slots per lead byte.
std::optional<unsigned> trail_slot(unsigned char trail) {
    // Slot 62 is 0x7E, and because 0x7F is skipped, 0x80 takes slot 63 (0x80 - 0x41).
    if (trail >= 0x40 && trail <= 0x7E) {
        return trail - 0x40u;
    }
    if (trail >= 0x80 && trail <= 0xFE) {
        return trail - 0x41u;
    }
    return std::nullopt;
}

// Four-byte codes are numbered in order: lead, digit, lead, digit as a mixed-radix number.
std::uint32_t four_byte_index(unsigned char b1, unsigned char b2, unsigned char b3,
                              unsigned char b4) {
    // Digits count in base 10 and lead bytes in base 126: 81 30 81 30 is index 0, and 90 30 81 30
    // is (15 * 10 * 126) * 10 = 189000.
    return ((static_cast<std::uint32_t>(b1 - 0x81) * 10 + (b2 - 0x30)) * 126 + (b3 - 0x81)) * 10 +
           (b4 - 0x30);
}

void append_four_byte_code(std::uint32_t index, std::string& bytes) {
    // Reverses four_byte_index by peeling digits from the last byte: 189000 becomes 90 30 81 30.
    const char b4 = static_cast<char>(0x30 + index % 10);
    index /= 10;
    const char b3 = static_cast<char>(0x81 + index % 126);
    index /= 126;
    const char b2 = static_cast<char>(0x30 + index % 10);
    const char b1 = static_cast<char>(0x81 + index / 10);
    bytes += {b1, b2, b3, b4};
}

std::optional<char32_t> four_byte_character(std::uint32_t index) {
    if (index >= kSupplementaryPlanesIndex) {
        // Index 189000 is U+10000; indexes that land past U+10FFFF are no code.
        const char32_t code_point = 0x10000 + (index - kSupplementaryPlanesIndex);
        return code_point <= kLastCodePoint ? std::optional<char32_t>(code_point) : std::nullopt;
    }
    // upper_bound finds the first run starting after index, so only the run just before it can
    // hold index.
    const auto after = std::upper_bound(
        std::begin(kFourByteRuns), std::end(kFourByteRuns), index,
        [](std::uint32_t wanted, const FourByteRun& run) { return wanted < run.first_index; });
    if (after == std::begin(kFourByteRuns)) {
        return std::nullopt;
    }
    const FourByteRun& run = *(after - 1);
    // The index falls in a gap between runs; the subtraction cannot wrap because run.first_index
    // is at most index.
    if (index - run.first_index >= run.count) {
        return std::nullopt;
    }
    return static_cast<char32_t>(run.first_code_point + (index - run.first_index));
}

// The code of every character below U+10000, inverted from the decoding tables once: a two-byte
// code as 0x0000LLTT, a four-byte one as its index with the top bit set, 0 for ASCII and
// surrogates.
class BasicPlaneCodes {
  public:
    // Allocates the 65536 four-byte entries (256 KiB) on the heap.
    BasicPlaneCodes() : codes_(std::make_unique<std::array<std::uint32_t, 0x10000>>()) {
        for (unsigned lead = 0; lead < 126; ++lead) {
            for (unsigned slot = 0; slot < kTrailsPerLead; ++slot) {
                const std::uint16_t code_point = kTwoByteCharacters[lead * kTrailsPerLead + slot];
                if (code_point != 0) {
                    // Inverts trail_slot: slots 0 to 62 map to 0x40 to 0x7E, and slot 63 onward
                    // skip 0x7F, so slot 63 is 0x80.
                    const unsigned trail = slot < 0x3F ? 0x40 + slot : 0x41 + slot;
                    (*codes_)[code_point] = (0x81 + lead) << 8 | trail;
                }
            }
        }
        // Filled after the two-byte codes, so a character found in both tables keeps its four-byte
        // code.
        for (const FourByteRun& run : kFourByteRuns) {
            for (std::uint32_t i = 0; i < run.count; ++i) {
                (*codes_)[run.first_code_point + i] = kFourByteFlag | (run.first_index + i);
            }
        }
    }

    void append(char32_t code_point, std::string& bytes) const {
        // Every character has a code (the table maker checks it); should one lack it, it is
        // written as U+FFFD rather than as zero bytes.
        const std::uint32_t code =
            (*codes_)[code_point] != 0 ? (*codes_)[code_point] : (*codes_)[kReplacement];
        // Two-byte codes fit in 16 bits, so the top bit alone tells a four-byte index apart from
        // 0x0000LLTT.
        if ((code & kFourByteFlag) != 0) {
            append_four_byte_code(code & ~kFourByteFlag, bytes);
        } else {
            bytes += {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        }
    }

  private:
    static constexpr std::uint32_t kFourByteFlag = 0x80000000;
    std::unique_ptr<std::array<std::uint32_t, 0x10000>> codes_;
};

}  // namespace

// at must be below utf8.size(), since the first byte is read unchecked.
std::optional<DecodedCharacter> decode_utf8_at(std::string_view utf8, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return DecodedCharacter{lead, 1};
    }
    std::size_t length = 0;
    char32_t code_point = 0;
    char32_t lowest = 0;
    // Leads C0 and C1 could only start overlong forms, and leads from F5 up could only start
    // values past U+10FFFF, so both are rejected here.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code_point = lead & 0x1F, lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code_point = lead & 0x0F, lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code_point = lead & 0x07, lowest = 0x10000;
    } else {
        return std::nullopt;
    }
    if (utf8.size() - at < length) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return std::nullopt;
        }
        code_point = code_point << 6 | (byte(i) & 0x3F);
    }
    // lowest rejects overlong forms: E0 80 80 decodes to 0, which is below 0x800.
    if (code_point < lowest || code_point > kLastCodePoint || is_surrogate(code_point)) {
        return std::nullopt;
    }
    return DecodedCharacter{code_point, length};
}

namespace {

std::optional<DecodedCharacter> decode_utf16_at(std::u16string_view utf16, std::size_t at) {
    const char16_t unit = utf16[at];
    if (!is_surrogate(unit)) {
        return DecodedCharacter{unit, 1};
    }
    const bool high = unit <= 0xDBFF;
    // A low surrogate on its own, or a high one without a low after it, is no character; the
    // caller then moves on one unit.
    if (!high || at + 1 >= utf16.size() || utf16[at + 1] < 0xDC00 || utf16[at + 1] > 0xDFFF) {
        return std::nullopt;
    }
    // D83D DE00 gives 0x10000 + (0x3D << 10 | 0x200) = U+1F600.
    return DecodedCharacter{0x10000 + ((unit - 0xD800u) << 10 | (utf16[at + 1] - 0xDC00u)), 2};
}

}  // namespace

void append_utf8(char32_t code_point, std::string& utf8) {
    if (code_point < 0x80) {
        utf8 += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        utf8 += {static_cast<char>(0xC0 | code_point >> 6),
                 static_cast<char>(0x80 | (code_point & 0x3F))};
    } else if (code_point < 0x10000) {
        utf8 += {static_cast<char>(0xE0 | code_point >> 12),
                 static_cast<char>(0x80 | (code_point >> 6 & 0x3F)),
                 static_cast<char>(0x80 | (code_point & 0x3F))};
    } else {
        utf8 += {static_cast<char>(0xF0 | code_point >> 18),
                 static_cast<char>(0x80 | (code_point >> 12 & 0x3F)),
                 static_cast<char>(0x80 | (code_point >> 6 & 0x3F)),
                 static_cast<char>(0x80 | (code_point & 0x3F))};
    }
}

namespace {

void append_utf16(char32_t code_point, std::u16string& utf16) {
    if (code_point < 0x10000) {
        utf16 += static_cast<char16_t>(code_point);
    } else {
        const char32_t above = code_point - 0x10000;
        utf16 += {static_cast<char16_t>(0xD800 + (above >> 10)),
                  static_cast<char16_t>(0xDC00 + (above & 0x3FF))};
    }
}

template <typename Output, typename Append>
Output decode_all(std::string_view bytes, Append append) {
    Output output;
    // Only a starting size: a two-byte code can need three UTF-8 bytes, though UTF-16 never needs
    // more units than there are input bytes.
    output.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const std::optional<DecodedCharacter> character = decode_at(bytes, at);
        append(character ? character->code_point : kReplacement, output);
        // Moving on one byte lets the next byte be tried as the start of a new code.
        at += character ? character->length : 1;
    }
    return output;
}

template <typename Input, typename Decode>
std::string encode_all(Input input, Decode decode) {
    std::string bytes;
    bytes.reserve(input.size() * 2);
    for (std::size_t at = 0; at < input.size();) {
        const std::optional<DecodedCharacter> character = decode(input, at);
        // A decoded U+0000 is treated like bad input, so no zero byte reaches the code page
        // output.
        const bool usable = character && character->code_point != 0;
        append_code(usable ? character->code_point : kReplacement, bytes);
        at += character ? character->length : 1;
    }
    return bytes;
}

}  // namespace

std::optional<DecodedCharacter> decode_at(std::string_view bytes, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
    const std::size_t left = bytes.size() - at;
    if (byte(0) < 0x80) {
        return DecodedCharacter{byte(0), 1};
    }
    // 0x80 and 0xFF are never lead bytes, and a lead as the last byte is a cut-off code.
    if (!is_lead(byte(0)) || left < 2) {
        return std::nullopt;
    }
    // Digits 0x30 to 0x39 lie outside the trail ranges, so the four-byte checks run only when the
    // second byte is no trail; a zero entry in the table marks an unassigned two-byte code.
    if (const std::optional<unsigned> slot = trail_slot(byte(1))) {
        const char32_t code_point = kTwoByteCharacters[(byte(0) - 0x81u) * kTrailsPerLead + *slot];
        return code_point != 0 ? std::optional(DecodedCharacter{code_point, 2}) : std::nullopt;
    }
    if (left < 4 || !is_digit(byte(1)) || !is_lead(byte(2)) || !is_digit(byte(3))) {
        return std::nullopt;
    }
    const std::optional<char32_t> code_point =
        four_byte_character(four_byte_index(byte(0), byte(1), byte(2), byte(3)));
    return code_point ? std::optional(DecodedCharacter{*code_point, 4}) : std::nullopt;
}

void append_code(char32_t code_point, std::string& bytes) {
    if (code_point > kLastCodePoint || is_surrogate(code_point)) {
        code_point = kReplacement;
    }
    if (code_point < 0x80) {
        bytes += static_cast<char>(code_point);
    } else if (code_point >= 0x10000) {
        append_four_byte_code(kSupplementaryPlanesIndex + (code_point - 0x10000), bytes);
    } else {
        // Built on the first call for a character from U+0080 to U+FFFF; the C++ language makes
        // that first construction happen only once across threads.
        static const BasicPlaneCodes codes;
        codes.append(code_point, bytes);
    }
}

std::string utf8_from_code_page(std::string_view bytes) {
    return decode_all<std::string>(bytes, append_utf8);
}

std::u16string utf16_from_code_page(std::string_view bytes) {
    return decode_all<std::u16string>(bytes, append_utf16);
}

bool is_valid_utf8(std::string_view utf8) {
    // Stops at the first bad sequence; an empty string counts as valid.
    for (std::size_t at = 0; at < utf8.size();) {
        const std::optional<DecodedCharacter> character = decode_utf8_at(utf8, at);
        if (!character) {
            return false;
        }
        at += character->length;
    }
    return true;
}

std::string code_page_from_utf8(std::string_view utf8) {
    return encode_all(utf8, decode_utf8_at);
}

std::string code_page_from_utf16(std::u16string_view utf16) {
    return encode_all(utf16, decode_utf16_at);
}

}  // namespace gb18030
