#pragma once
// The skin file: the bytes ".SHE", 0x00, 0x03, then our own payload.
//
//   offset  size  field
//   0       6     magic ".SHE" 00 03
//   6       2     format version, little-endian (1)
//   8       4     length of the record area that follows, little-endian
//   12      4     CRC-32 (IEEE) of the record area
//   16      ...   records: tag (2 bytes), value length (2 bytes), value
//
// Every number is little-endian. A colour value is 4 bytes R, G, B, A; a size is 2 bytes; a style
// is 1 byte; the name is UTF-8. Unknown tags are skipped so a newer skin still loads in an older
// engine; a known tag twice, a value of the wrong length or out of range, a missing required
// record, a record running past the area, or bytes after the area make the whole skin invalid.
// Nothing here trusts the input: every length is checked before it is used.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace skin {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

enum class Gradient : std::uint8_t { flat = 0, vertical = 1, glossy = 2 };

// Where a colour is used; the numbers are the record tags and never change.
enum class Colour : std::uint16_t {
    window = 0x0100,
    window_text,
    base,
    text,
    button_top,
    button_bottom,
    button_text,
    button_border,
    hover_top,
    hover_bottom,
    pressed,
    accent,
    highlighted_text,
    edit_border,
    group_border,
    tab_top,
    tab_bottom,
    tab_selected,
    tab_text,
    disabled_text,
};
inline constexpr std::size_t kColourCount = 20;

enum class Size : std::uint16_t {
    button_radius = 0x0200,
    edit_radius,
    group_radius,
    tab_radius,
    border_width,
};
inline constexpr std::size_t kSizeCount = 5;
// Radii beyond this look broken on 24-pixel controls; a border beyond 3 hides the content.
inline constexpr std::uint16_t kMaxRadius = 12;
inline constexpr std::uint16_t kMaxBorderWidth = 3;

inline constexpr std::uint16_t kTagGradient = 0x0300;
inline constexpr std::uint16_t kTagBoldTabs = 0x0301;
inline constexpr std::uint16_t kTagName = 0x0400;
inline constexpr std::size_t kMaxNameBytes = 64;

inline constexpr std::array<std::uint8_t, 6> kMagic = {'.', 'S', 'H', 'E', 0x00, 0x03};
inline constexpr std::uint16_t kFormatVersion = 1;
inline constexpr std::size_t kHeaderSize = 16;
// Far above any real skin; a larger block is refused before anything is read.
inline constexpr std::size_t kMaxSkinBytes = 1 << 20;

struct Theme {
    std::string name;  // UTF-8
    std::array<Rgba, kColourCount> colours{};
    std::array<std::uint16_t, kSizeCount> sizes{};
    Gradient gradient = Gradient::vertical;
    bool bold_tabs = false;

    Rgba colour(Colour which) const { return colours[index(which)]; }
    Rgba& colour(Colour which) { return colours[index(which)]; }
    std::uint16_t size(Size which) const { return sizes[index(which)]; }
    std::uint16_t& size(Size which) { return sizes[index(which)]; }

    static std::size_t index(Colour which) { return static_cast<std::size_t>(which) - 0x0100; }
    static std::size_t index(Size which) { return static_cast<std::size_t>(which) - 0x0200; }
    friend bool operator==(const Theme&, const Theme&) = default;
};

enum class ParseError {
    none,
    no_data,
    too_large,
    bad_magic,
    truncated_header,
    unsupported_version,
    length_mismatch,
    checksum_mismatch,
    record_past_end,
    bad_value,
    duplicate_record,
    missing_record,
};

struct ParseResult {
    std::optional<Theme> theme;
    ParseError error = ParseError::none;
};

ParseResult parse_skin(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> encode_skin(const Theme& theme);

std::uint32_t crc32(std::span<const std::uint8_t> bytes);

}  // namespace skin
