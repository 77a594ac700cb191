/*
 * Reads and writes the skin file laid out in skin_format.h. parse_skin checks the header in a
 * fixed order (empty, size cap, magic, header length, version, area length, checksum) and only
 * then walks the tag-length-value records with a Reader, filling a Theme and noting which known
 * tags it has seen. encode_skin writes every known record in tag order behind the same header, so
 * a Theme whose values lie within the limits parse_skin enforces parses back equal. Both
 * directions share crc32.
 */
#include "skin_engine/skin_format.h"

#include <algorithm>
#include <bitset>

namespace skin {
namespace {

// Each group's tags run on from these values, so a tag minus the first tag is the array index:
// colour tag 0x0105 is index 5, size tag 0x0204 is index 4.
constexpr std::uint16_t kFirstColourTag = static_cast<std::uint16_t>(Colour::window);
constexpr std::uint16_t kFirstSizeTag = static_cast<std::uint16_t>(Size::button_radius);

// Reads little-endian numbers from a span, never past its end.
class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // u16, u32 and take do no bounds checks of their own; each read must be covered by a prior
    // has() or by a span known to be long enough.
    bool has(std::size_t count) const { return bytes_.size() - position_ >= count; }
    std::size_t left() const { return bytes_.size() - position_; }

    // Low byte first: bytes 0x34 0x12 give 0x1234.
    std::uint16_t u16() {
        const auto value =
            static_cast<std::uint16_t>(bytes_[position_] | bytes_[position_ + 1] << 8);
        position_ += 2;
        return value;
    }
    std::uint32_t u32() {
        std::uint32_t value = 0;
        // Built from the highest byte down, so bytes 0x78 0x56 0x34 0x12 give 0x12345678.
        for (int i = 3; i >= 0; --i) {
            value = value << 8 | bytes_[position_ + static_cast<std::size_t>(i)];
        }
        position_ += 4;
        return value;
    }
    // Returns a view into the caller's buffer, so the parsed bytes must stay alive while the span
    // is used.
    std::span<const std::uint8_t> take(std::size_t count) {
        auto part = bytes_.subspan(position_, count);
        position_ += count;
        return part;
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

void put_u16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void put_record(std::vector<std::uint8_t>& out, std::uint16_t tag,
                std::span<const std::uint8_t> value) {
    put_u16(out, tag);
    put_u16(out, static_cast<std::uint16_t>(value.size()));
    out.insert(out.end(), value.begin(), value.end());
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_utf8(std::span<const std::uint8_t> bytes) {
    // Lead bytes 0xC0, 0xC1 and 0xF5 upward can only begin overlong or out-of-range forms and are
    // refused outright, so two-byte forms need no overlong check below.
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::uint8_t lead = bytes[i];
        std::size_t extra = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1, code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2, code = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3, code = lead & 0x07u;
        } else {
            return false;
        }
        // Fewer than extra + 1 bytes remain, so the sequence would run past the end: a lead of
        // 0xE2 (extra 2) with only 2 bytes left fails here.
        if (bytes.size() - i <= extra) {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) {
                return false;
            }
            code = code << 6 | (bytes[i + k] & 0x3Fu);
        }
        // E0 80 80 decodes to 0, below 0x800, so it is overlong; ED A0 80 decodes to 0xD800, a
        // surrogate; F4 90 80 80 decodes to 0x110000, above the limit.
        const bool overlong = (extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000);
        if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

}  // namespace

// Bitwise reflected CRC-32 with all-ones start and final inversion. 0u - (crc & 1) is all ones
// when the low bit is set and zero otherwise, so the polynomial is XORed in without a branch.
std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

ParseResult parse_skin(std::span<const std::uint8_t> bytes) {
    auto fail = [](ParseError error) { return ParseResult{std::nullopt, error}; };
    if (bytes.empty()) {
        return fail(ParseError::no_data);
    }
    if (bytes.size() > kMaxSkinBytes) {
        return fail(ParseError::too_large);
    }
    // Only as many magic bytes as the input holds are compared, so a 3-byte input ".SH" reports
    // truncated_header while 3 other bytes report bad_magic.
    const std::size_t magic_part = std::min(bytes.size(), kMagic.size());
    if (!std::equal(kMagic.begin(), kMagic.begin() + static_cast<std::ptrdiff_t>(magic_part),
                    bytes.begin())) {
        return fail(ParseError::bad_magic);
    }
    if (bytes.size() < kHeaderSize) {
        return fail(ParseError::truncated_header);
    }
    // The ten bytes after the magic are exactly version (2) plus two 32-bit fields (4 + 4), so the
    // unchecked reads below stay inside them.
    Reader header(bytes.subspan(kMagic.size(), kHeaderSize - kMagic.size()));
    if (header.u16() != kFormatVersion) {
        return fail(ParseError::unsupported_version);
    }
    const std::uint32_t area_length = header.u32();
    const std::uint32_t expected_crc = header.u32();
    const auto area = bytes.subspan(kHeaderSize);
    // Must match exactly: a shorter area means truncation, a longer one means bytes after the
    // records.
    if (area.size() != area_length) {
        return fail(ParseError::length_mismatch);
    }
    if (crc32(area) != expected_crc) {
        return fail(ParseError::checksum_mismatch);
    }

    Theme theme;
    std::bitset<kColourCount> colours_seen;
    std::bitset<kSizeCount> sizes_seen;
    bool gradient_seen = false, bold_tabs_seen = false, name_seen = false;
    Reader records(area);
    while (records.left() > 0) {
        // A trailing fragment of 1 to 3 bytes cannot hold tag and length and is record_past_end.
        if (!records.has(4)) {
            return fail(ParseError::record_past_end);
        }
        const std::uint16_t tag = records.u16();
        const std::uint16_t length = records.u16();
        if (!records.has(length)) {
            return fail(ParseError::record_past_end);
        }
        // Taken before the tag is looked at, so an unknown tag's value is consumed and the loop
        // moves past it.
        const auto value = records.take(length);

        // Repeats are checked before the value, so a second copy of a tag reports duplicate_record
        // even when its value is also wrong.
        if (tag >= kFirstColourTag && tag < kFirstColourTag + kColourCount) {
            const std::size_t i = tag - kFirstColourTag;
            if (colours_seen[i]) {
                return fail(ParseError::duplicate_record);
            }
            if (length != 4) {
                return fail(ParseError::bad_value);
            }
            colours_seen[i] = true;
            theme.colours[i] = Rgba{value[0], value[1], value[2], value[3]};
        } else if (tag >= kFirstSizeTag && tag < kFirstSizeTag + kSizeCount) {
            const std::size_t i = tag - kFirstSizeTag;
            if (sizes_seen[i]) {
                return fail(ParseError::duplicate_record);
            }
            if (length != 2) {
                return fail(ParseError::bad_value);
            }
            const auto size = static_cast<std::uint16_t>(value[0] | value[1] << 8);
            const bool is_border = tag == static_cast<std::uint16_t>(Size::border_width);
            // Border width must be 1 to 3 and a radius 0 to 12: a border of 0 or a radius of 13 is
            // bad_value.
            if (is_border ? (size < 1 || size > kMaxBorderWidth) : size > kMaxRadius) {
                return fail(ParseError::bad_value);
            }
            sizes_seen[i] = true;
            theme.sizes[i] = size;
        } else if (tag == kTagGradient) {
            if (gradient_seen) {
                return fail(ParseError::duplicate_record);
            }
            if (length != 1 || value[0] > static_cast<std::uint8_t>(Gradient::glossy)) {
                return fail(ParseError::bad_value);
            }
            gradient_seen = true;
            theme.gradient = static_cast<Gradient>(value[0]);
        } else if (tag == kTagBoldTabs) {
            if (bold_tabs_seen) {
                return fail(ParseError::duplicate_record);
            }
            if (length != 1 || value[0] > 1) {
                return fail(ParseError::bad_value);
            }
            bold_tabs_seen = true;
            theme.bold_tabs = value[0] == 1;
        } else if (tag == kTagName) {
            if (name_seen) {
                return fail(ParseError::duplicate_record);
            }
            if (length > kMaxNameBytes || !is_utf8(value)) {
                return fail(ParseError::bad_value);
            }
            name_seen = true;
            theme.name.assign(value.begin(), value.end());
        }
        // Any other tag belongs to a later version of the format and is skipped.
    }
    // Every colour, every size and the gradient are required; bold tabs and the name are optional
    // and keep the Theme defaults (false, empty) when absent.
    if (!colours_seen.all() || !sizes_seen.all() || !gradient_seen) {
        return fail(ParseError::missing_record);
    }
    return ParseResult{std::move(theme), ParseError::none};
}

// The name record is always written, even when empty. With an n-byte name the area is 20 × 8 + 5 ×
// 6 + 2 × 5 + (4 + n) = 204 + n bytes and the file 220 + n.
std::vector<std::uint8_t> encode_skin(const Theme& theme) {
    std::vector<std::uint8_t> area;
    for (std::size_t i = 0; i < kColourCount; ++i) {
        const Rgba& c = theme.colours[i];
        const std::uint8_t value[] = {c.r, c.g, c.b, c.a};
        put_record(area, static_cast<std::uint16_t>(kFirstColourTag + i), value);
    }
    for (std::size_t i = 0; i < kSizeCount; ++i) {
        std::vector<std::uint8_t> value;
        put_u16(value, theme.sizes[i]);
        put_record(area, static_cast<std::uint16_t>(kFirstSizeTag + i), value);
    }
    const std::uint8_t gradient[] = {static_cast<std::uint8_t>(theme.gradient)};
    put_record(area, kTagGradient, gradient);
    const std::uint8_t bold[] = {static_cast<std::uint8_t>(theme.bold_tabs ? 1 : 0)};
    put_record(area, kTagBoldTabs, bold);
    const auto* name = reinterpret_cast<const std::uint8_t*>(theme.name.data());
    put_record(area, kTagName, {name, theme.name.size()});

    // The header comes last in the building order because it carries the finished area's length
    // and checksum.
    std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
    put_u16(out, kFormatVersion);
    put_u32(out, static_cast<std::uint32_t>(area.size()));
    put_u32(out, crc32(area));
    out.insert(out.end(), area.begin(), area.end());
    return out;
}

}  // namespace skin
