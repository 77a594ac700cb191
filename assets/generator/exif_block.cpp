/*
 * Builds the TIFF structure that follows the Exif marker: a big-endian header, IFD0 with its
 * longer values stored after it, then a second IFD that IFD0 points to. Each entry is encoded up
 * front into big-endian bytes by a small helper, and its byte count decides whether `write_ifd`
 * stores it inside the 12-byte entry or after the IFD. `make_exif_block` works out the second
 * IFD's offset from the sizes of IFD0 before writing anything, so the pointer entry holds its
 * final value when IFD0 is written.
 */
#include "assets/generator/exif_block.h"

#include "assets/generator/big_endian.h"

#include <string_view>

namespace generator {
namespace {

// TIFF field type codes, written into every entry; a value occupies count times the type's size: 1
// byte for ascii and undefined, 2 for short, 4 for long, 8 for rational.
enum class FieldType : std::uint16_t {
    ascii = 2,
    short_ = 3,
    long_ = 4,
    rational = 5,
    undefined = 7
};

struct Entry {
    std::uint16_t tag;
    FieldType type;
    std::uint32_t count;
    std::vector<std::uint8_t> value;  // big-endian bytes, count × size of type
};

Entry short_entry(std::uint16_t tag, std::uint16_t v) {
    Entry e{tag, FieldType::short_, 1, {}};
    put16(e.value, v);
    return e;
}

Entry long_entry(std::uint16_t tag, std::uint32_t v) {
    Entry e{tag, FieldType::long_, 1, {}};
    put32(e.value, v);
    return e;
}

Entry rational_entry(std::uint16_t tag, std::uint32_t numerator, std::uint32_t denominator) {
    Entry e{tag, FieldType::rational, 1, {}};
    put32(e.value, numerator);
    put32(e.value, denominator);
    return e;
}

Entry ascii_entry(std::uint16_t tag, std::string_view text) {
    // The count includes the terminating NUL, so six characters give count 7 and seven value
    // bytes.
    Entry e{tag, FieldType::ascii, static_cast<std::uint32_t>(text.size() + 1), {}};
    e.value.assign(text.begin(), text.end());
    e.value.push_back(0);
    return e;
}

Entry undefined_entry(std::uint16_t tag, std::string_view bytes) {
    Entry e{tag, FieldType::undefined, static_cast<std::uint32_t>(bytes.size()), {}};
    e.value.assign(bytes.begin(), bytes.end());
    return e;
}

// Fixed layout: a 2-byte entry count, 12 bytes per entry and a 4-byte next-IFD offset; six entries
// give 2 + 72 + 4 = 78.
std::size_t ifd_size(const std::vector<Entry>& entries) {
    return 2 + entries.size() * 12 + 4;
}

// Only values longer than 4 bytes count here; each is rounded up to an even length, so a 7-byte
// string takes 8.
std::size_t out_of_line_size(const std::vector<Entry>& entries) {
    std::size_t size = 0;
    for (const Entry& e : entries) {
        if (e.value.size() > 4) {
            size += (e.value.size() + 1) & ~std::size_t{1};  // values start on even offsets
        }
    }
    return size;
}

// Writes one IFD at out.size() (which must equal `offset`) followed by its long values.
void write_ifd(std::vector<std::uint8_t>& out, const std::vector<Entry>& entries,
               std::uint32_t offset) {
    // Long values are placed directly after this IFD; offsets are measured from the start of the
    // TIFF header, the first byte of `out`.
    std::uint32_t data_offset = offset + static_cast<std::uint32_t>(ifd_size(entries));
    std::vector<std::uint8_t> data;
    put16(out, static_cast<std::uint32_t>(entries.size()));
    for (const Entry& e : entries) {
        put16(out, e.tag);
        put16(out, static_cast<std::uint32_t>(e.type));
        put32(out, e.count);
        if (e.value.size() <= 4) {
            // Values of 4 bytes or fewer sit left-justified in the offset field, zero-padded, so a
            // short fills the first two bytes.
            std::vector<std::uint8_t> inline_value = e.value;
            inline_value.resize(4, 0);
            out.insert(out.end(), inline_value.begin(), inline_value.end());
        } else {
            put32(out, data_offset + static_cast<std::uint32_t>(data.size()));
            data.insert(data.end(), e.value.begin(), e.value.end());
            // This padding must match `out_of_line_size`, or the offset computed in
            // `make_exif_block` would not land on the second IFD.
            if (data.size() % 2 != 0) {
                data.push_back(0);
            }
        }
    }
    put32(out, 0);  // no further IFD
    out.insert(out.end(), data.begin(), data.end());
}

}  // namespace

std::vector<std::uint8_t> make_exif_block(int width, int height) {
    constexpr std::uint32_t kHeaderSize = 8;
    // Tags in ascending order, as readers require.
    const std::vector<Entry> exif_ifd{
        undefined_entry(0x9000, "0231"),  // Exif version
        short_entry(0xA001, 1),           // colour space: sRGB
        long_entry(0xA002, static_cast<std::uint32_t>(width)),
        long_entry(0xA003, static_cast<std::uint32_t>(height)),
    };
    std::vector<Entry> ifd0{
        short_entry(0x0112, 1),         // orientation: upright
        rational_entry(0x011A, 72, 1),  // x resolution
        rational_entry(0x011B, 72, 1),  // y resolution
        short_entry(0x0128, 2),         // resolution unit: inch
        ascii_entry(0x0131, "Tavrin"),  // software
        long_entry(0x8769, 0),          // Exif IFD pointer, filled in below
    };
    // IFD0 takes 78 bytes plus 16 for the two rationals and 8 for the padded 7-byte string, so the
    // second IFD starts at 8 + 78 + 24 = 110.
    const std::uint32_t exif_offset =
        kHeaderSize + static_cast<std::uint32_t>(ifd_size(ifd0) + out_of_line_size(ifd0));
    // The pointer stays the last entry and an inline long, so replacing it changes none of the
    // sizes used just above.
    ifd0.back() = long_entry(0x8769, exif_offset);

    // "MM" marks big-endian byte order and 42 is the TIFF magic number; the following offset puts
    // IFD0 directly after the 8-byte header.
    std::vector<std::uint8_t> out{'M', 'M', 0, 42};
    put32(out, kHeaderSize);
    write_ifd(out, ifd0, kHeaderSize);
    write_ifd(out, exif_ifd, exif_offset);
    return out;
}

}  // namespace generator
