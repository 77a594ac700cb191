/*
 * Implements the text layer's number conversions and its 1-based search, slicing, trimming,
 * replacing, splitting and lower-casing on byte strings. Every walk advances by char_width, so
 * positions stay on character boundaries. matches_at is the one comparison shared by find_text and
 * find_text_last (through walk_matches) and by replace_text and split_text. A space is either the
 * ASCII space or the two-byte full-width space, as found by space_width_at. text_to_integer
 * narrows full-width characters first, so full-width digits, signs and spaces parse too.
 */
#include "text/text_ops.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>

#include "text/char_walk.h"

namespace {

// Lead byte of the full-width ASCII row; second bytes A1 to FE map onto ASCII 0x21 to 0x7E by
// subtracting 0x80.
constexpr unsigned char kFullWidthLead = 0xA3;
// The full-width space is this byte twice.
constexpr unsigned char kFullWidthSpaceByte = 0xA1;

bool is_ascii_upper(unsigned char byte) {
    return byte >= 'A' && byte <= 'Z';
}

unsigned char ascii_lower(unsigned char byte) {
    return is_ascii_upper(byte) ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

// Compares `sought` with the bytes of `text` at `at`. With ignore_case only single-byte
// characters fold: the second byte of a pair may look like a letter but belongs to its
// character, and folding it would match a different character.
bool matches_at(const Text& text, std::size_t at, const Text& sought, bool ignore_case) {
    // This also rejects a candidate that would run past the end: with 5 bytes left from `at` and a
    // 6-byte `sought`, 5 < 6 returns false before any compare.
    if (text.size() - at < sought.size()) {
        return false;
    }
    if (!ignore_case) {
        return text.compare(at, sought.size(), sought) == 0;
    }
    std::size_t offset = 0;
    while (offset < sought.size()) {
        // Steps by the width of text's character; the min keeps the last step inside `sought` when
        // `sought` ends halfway through a pair.
        const std::size_t width = std::min(char_width(text, at + offset), sought.size() - offset);
        if (width == 1) {
            if (ascii_lower(byte_at(text, at + offset)) != ascii_lower(byte_at(sought, offset))) {
                return false;
            }
        } else if (text.compare(at + offset, width, sought, offset, width) != 0) {
            return false;
        }
        offset += width;
    }
    return true;
}

// Walks candidate positions of `text` from byte index `from` and calls `on_match` with the
// 0-based index of every match that ends at or before `window_end`; stops when it returns false.
template <typename OnMatch>
void walk_matches(const Text& text, const Text& sought, std::size_t from, std::size_t window_end,
                  bool ignore_case, OnMatch on_match) {
    // The second condition stops once fewer bytes remain in the window than `sought` has, so every
    // reported match lies wholly inside the window.
    for (std::size_t at = from; at < window_end && window_end - at >= sought.size();
         at += char_width(text, at)) {
        if (matches_at(text, at, sought, ignore_case) && !on_match(at)) {
            return;
        }
    }
}

// The width of the space character at `at`, or 0 when no space starts there.
std::size_t space_width_at(const Text& text, std::size_t at) {
    if (byte_at(text, at) == ' ') {
        return 1;
    }
    // Testing at + 1 first keeps a lone trailing byte from being read past the end.
    if (at + 1 < text.size() && byte_at(text, at) == kFullWidthSpaceByte &&
        byte_at(text, at + 1) == kFullWidthSpaceByte) {
        return 2;
    }
    return 0;
}

// Full-width ASCII (A3 A1..A3 FE) and the full-width space become their ASCII bytes.
Text narrow_full_width(const Text& text) {
    Text narrowed;
    narrowed.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t width = char_width(text, at);
        const unsigned char lead = byte_at(text, at);
        // Only pairs whose lead is A3 and whose second byte lies in A1..FE narrow; for example, A3
        // B1 gives B1 - 0x80 = 0x31, the ASCII digit 1.
        if (width == 2 && lead == kFullWidthLead && byte_at(text, at + 1) >= 0xA1 &&
            byte_at(text, at + 1) <= 0xFE) {
            narrowed.push_back(static_cast<char>(byte_at(text, at + 1) - 0x80));
        } else if (width == 2 && space_width_at(text, at) == 2) {
            narrowed.push_back(' ');
        } else {
            // Every other character, whether one or two bytes, is copied unchanged.
            narrowed.append(text, at, width);
        }
        at += width;
    }
    return narrowed;
}

// The same set as isspace in the C locale: space, tab, line feed, vertical tab, form feed and
// carriage return.
bool is_c_space(unsigned char byte) {
    return byte == ' ' || (byte >= '\t' && byte <= '\r');
}

}  // namespace

Text integer_to_text(std::int32_t value) {
    // 16 bytes hold the longest int32, "-2147483648" (11 characters), so to_chars always has room.
    char digits[16];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), value);
    return Text(digits, result.ptr);
}

Text real_to_text(double value) {
    char digits[32];
    // Writes up to 13 significant digits with trailing zeros dropped: 0.5 gives "0.5" and 1e20
    // gives "1e+20". The clamp turns a negative result into an empty text and never counts more
    // bytes than the buffer holds.
    const int length = std::snprintf(digits, sizeof digits, "%.13g", value);
    return Text(digits, static_cast<std::size_t>(std::clamp(length, 0, int{sizeof digits} - 1)));
}

Text bytes_to_text(ByteView bytes) {
    // Stops at the first zero byte, since a Text never holds one; a block with no zero byte is
    // taken whole.
    const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    return Text(bytes.begin(), end);
}

ByteBlock text_to_bytes(const Text& text) {
    return ByteBlock(text.begin(), text.end());
}

std::int32_t text_to_integer(const Text& text) {
    const Text narrowed = narrow_full_width(text);
    std::size_t at = 0;
    while (at < narrowed.size() && is_c_space(byte_at(narrowed, at))) {
        ++at;
    }
    bool negative = false;
    if (at < narrowed.size() && (narrowed[at] == '+' || narrowed[at] == '-')) {
        negative = narrowed[at] == '-';
        ++at;
    }
    // Digits beyond the 32-bit range saturate rather than wrap, so a huge port or count never
    // turns into a small or negative one.
    std::int64_t magnitude = 0;
    // One past INT32_MAX, so a minus sign can still reach INT32_MIN: "-2147483648" gives magnitude
    // 2147483648 and value INT32_MIN, while "99999999999" stops at the limit and clamps to
    // INT32_MAX.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    // Parsing stops at the first non-digit, so "12ab" gives 12, and text with no digits gives 0.
    for (; at < narrowed.size() && narrowed[at] >= '0' && narrowed[at] <= '9'; ++at) {
        magnitude = std::min(magnitude * 10 + (narrowed[at] - '0'), kLimit);
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

int find_text(const Text& text, const Text& sought, std::optional<int> start, bool ignore_case) {
    const std::size_t window_start =
        start && *start - 1 > 0 ? static_cast<std::size_t>(*start - 1) : 0;
    // A start beyond the end finds nothing, even when `sought` is empty.
    if (window_start >= text.size()) {
        return -1;
    }
    if (sought.empty()) {
        return 1;
    }
    int found = -1;
    walk_matches(text, sought, window_start, text.size(), ignore_case, [&](std::size_t at) {
        // Returning false stops the walk at the first match.
        found = static_cast<int>(at) + 1;
        return false;
    });
    return found;
}

int find_text_last(const Text& text, const Text& sought, std::optional<int> start,
                   bool ignore_case) {
    std::size_t window_end = text.size();
    if (start) {
        // Only matches that end before position `start` count: for "abcabc", "bc" and start 5,
        // window_end is 4, so the match at index 4 is excluded and the one at index 1 gives 2.
        const std::size_t before_start = *start - 1 > 0 ? static_cast<std::size_t>(*start - 1) : 0;
        window_end = std::min(before_start, text.size());
    }
    // A start of 1 or less, or an empty text, leaves no window to search.
    if (window_end == 0) {
        return -1;
    }
    if (sought.empty()) {
        return 1;
    }
    int found = -1;
    walk_matches(text, sought, 0, window_end, ignore_case, [&](std::size_t at) {
        found = static_cast<int>(at) + 1;
        // Returning true keeps the walk going, so the last match in the window wins.
        return true;
    });
    return found;
}

Text left_text(const Text& text, int count) {
    if (count <= 0) {
        return {};
    }
    return text.substr(0, std::min(static_cast<std::size_t>(count), text.size()));
}

Text right_text(const Text& text, int count) {
    if (count <= 0) {
        return {};
    }
    const std::size_t length = std::min(static_cast<std::size_t>(count), text.size());
    return text.substr(text.size() - length);
}

Text middle_text(const Text& text, int start, int count) {
    // Start is 1-based and must fall on an existing byte; a count running past the end is cut
    // short by substr.
    if (start < 1 || static_cast<std::size_t>(start) > text.size() || count <= 0) {
        return {};
    }
    return text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(count));
}

Text trim_spaces(const Text& text) {
    // `first` and `end` bracket the non-space characters; when none is seen, first stays at or
    // above end and the result is empty.
    std::size_t first = text.size();
    std::size_t end = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t space = space_width_at(text, at);
        const std::size_t width = space != 0 ? space : char_width(text, at);
        if (space == 0) {
            first = std::min(first, at);
            // `end` moves past each non-space character, so trailing spaces fall outside the kept
            // range.
            end = at + width;
        }
        at += width;
    }
    return first < end ? text.substr(first, end - first) : Text{};
}

Text remove_spaces(const Text& text) {
    Text kept;
    kept.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t space = space_width_at(text, at);
        const std::size_t width = space != 0 ? space : char_width(text, at);
        if (space == 0) {
            kept.append(text, at, width);
        }
        at += width;
    }
    return kept;
}

Text replace_text(const Text& text, const Text& sought, const Text& replacement) {
    if (text.empty() || sought.empty()) {
        return text;
    }
    Text replaced;
    replaced.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        // Matches never overlap, because the scan resumes after each one: replacing "aa" in "aaa"
        // with "b" gives "ba".
        if (matches_at(text, at, sought, false)) {
            replaced += replacement;
            at += sought.size();
        } else {
            const std::size_t width = char_width(text, at);
            replaced.append(text, at, width);
            at += width;
        }
    }
    return replaced;
}

TextList split_text(const Text& text, const Text& delimiter) {
    if (text.empty()) {
        return {};
    }
    if (delimiter.empty()) {
        // An empty delimiter gives the whole text as the single member.
        return {text};
    }
    TextList members;
    std::size_t member_start = 0;
    for (std::size_t at = 0; at < text.size();) {
        if (matches_at(text, at, delimiter, false)) {
            members.push_back(text.substr(member_start, at - member_start));
            at += delimiter.size();
            member_start = at;
        } else {
            at += char_width(text, at);
        }
    }
    // A text ending in the delimiter gets no empty member after it, but one starting with the
    // delimiter gets an empty first member: "a,b," gives a and b, while ",a" gives an empty text
    // and a.
    if (member_start < text.size()) {
        members.push_back(text.substr(member_start));
    }
    return members;
}

Text to_lower_ascii(const Text& text) {
    Text lowered = text;
    // Only the first byte of each character is passed to ascii_lower, which changes only A to Z;
    // second bytes of pairs are skipped, so pairs stay intact.
    for (std::size_t at = 0; at < lowered.size(); at += char_width(lowered, at)) {
        lowered[at] = static_cast<char>(ascii_lower(byte_at(lowered, at)));
    }
    return lowered;
}

Text blank_text(int count) {
    return count < 1 ? Text{} : Text(static_cast<std::size_t>(count), ' ');
}

Text repeat_text(int count, const Text& text) {
    Text repeated;
    // A count of 0 or less, or an empty text, gives an empty text.
    if (count <= 0 || text.empty()) {
        return repeated;
    }
    repeated.reserve(static_cast<std::size_t>(count) * text.size());
    for (int i = 0; i < count; ++i) {
        repeated += text;
    }
    return repeated;
}
