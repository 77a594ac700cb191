/*
 * Converts between the program's pictures and file lists and the raw blocks Windows exchanges.
 * Writing is direct: dib_of_picture lays out a 32-bit DIB and drop_list_of a wide DROPFILES block.
 * Reading goes through checks: layout_of picks the core or info header branch, which works out
 * where the pixels start and how many bytes they need. bmp_file_of_dib prefixes a file header only
 * once both fit in the block, and files_of_drop_list bounds its name offset by the block size.
 */
#include "ui/windows/clipboard_blocks.h"

#include <windows.h>

#include <shlobj.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>
#include <string>

#include "pictures/rgb_rows.h"
#include "pictures/structure/little_endian.h"
#include "platform/windows/wide_text.h"

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
// BI_ALPHABITFIELDS, which not every SDK names.
constexpr std::uint32_t kAlphaBitFields = 6;
constexpr std::uint32_t kMostColours = 256;

// Writes four bytes at `at`; the caller makes sure the block has room, as the 14-byte file header
// does for offsets 2 and 10.
void put_little_endian(ByteBlock& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[at + i] = std::uint8_t(value >> (8 * i));
    }
}

bool valid_bit_count(std::uint32_t bits, std::uint32_t compression) {
    // A JPEG or PNG inside a DIB carries its own depth, so the header's bit count must be zero.
    if (compression == BI_JPEG || compression == BI_PNG) {
        return bits == 0;
    }
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// The bytes of `rows` uncompressed rows, each padded to a multiple of four except the last,
// whose padding some writers leave out (as the decoders' own check, pictures/structure/bmp_rows.h,
// allows).
std::uint64_t row_bytes(std::uint64_t width, std::uint64_t rows, std::uint32_t bits) {
    // Callers pass at least one row, since both layouts reject a zero height. For width 3 at 24
    // bits and 2 rows: 72 bits a row gives 12 padded bytes for the first row and 9 for the last,
    // 21 in all.
    const std::uint64_t row_bits = width * bits;
    return (row_bits + 31) / 32 * 4 * (rows - 1) + (row_bits + 7) / 8;
}

// Where the DIB's pixels start and how many bytes they take, as its header says.
struct Layout {
    std::uint64_t pixels_at = 0;
    std::uint64_t pixel_bytes = 0;
};

std::optional<Layout> core_layout(ByteView dib) {
    if (dib.size() < kCoreHeaderSize) {
        return std::nullopt;
    }
    // The core header holds 16-bit width, height, planes and bit count, and its colour table has
    // 3-byte entries, one per possible colour up to 8 bits.
    const std::uint32_t width = little_endian(dib, 4, 2);
    const std::uint32_t height = little_endian(dib, 6, 2);
    const std::uint32_t bits = little_endian(dib, 10, 2);
    if (width == 0 || height == 0 || little_endian(dib, 8, 2) != 1 ||
        !valid_bit_count(bits, BI_RGB)) {
        return std::nullopt;
    }
    const std::uint64_t colours = bits <= 8 ? std::uint64_t{1} << bits : 0;
    return Layout{kCoreHeaderSize + colours * 3, row_bytes(width, height, bits)};
}

std::optional<Layout> info_layout(ByteView dib, std::uint32_t header_size) {
    // Read as signed 32-bit values; a negative height marks rows stored top first, so its
    // magnitude gives the row count.
    const std::int64_t width = std::int32_t(little_endian(dib, 4, 4));
    const std::int64_t height = std::int32_t(little_endian(dib, 8, 4));
    const std::uint32_t bits = little_endian(dib, 14, 2);
    const std::uint32_t compression = little_endian(dib, 16, 4);
    const std::uint32_t coded_size = little_endian(dib, 20, 4);
    const std::uint32_t colours_used = little_endian(dib, 32, 4);
    // A stated colour count above 256 is rejected, so the colour table never exceeds 1024 bytes.
    if (width <= 0 || height == 0 || little_endian(dib, 12, 2) != 1 ||
        !valid_bit_count(bits, compression) || colours_used > kMostColours) {
        return std::nullopt;
    }
    std::uint64_t masks = 0;
    // Only a 40-byte header is followed by separate masks: three of 4 bytes for bitfields, four
    // with alpha. Larger headers hold their masks within their own size.
    if (header_size == kInfoHeaderSize && compression == BI_BITFIELDS) {
        masks = 12;
    } else if (header_size == kInfoHeaderSize && compression == kAlphaBitFields) {
        masks = 16;
    }
    const std::uint64_t colours =
        colours_used != 0 ? colours_used : (bits <= 8 ? std::uint64_t{1} << bits : 0);
    // For example, a 40-byte header at 8 bits with no colour count gets 256 entries, so the pixels
    // start at 40 + 1024 = 1064.
    Layout layout{header_size + masks + colours * 4, 0};
    if (compression == BI_RGB || compression == BI_BITFIELDS || compression == kAlphaBitFields) {
        layout.pixel_bytes =
            row_bytes(std::uint64_t(width), std::uint64_t(height < 0 ? -height : height), bits);
    } else if (coded_size != 0) {
        // Compressed pixels have no size that follows from the dimensions, so a zero coded size is
        // rejected rather than guessed.
        layout.pixel_bytes = coded_size;  // run-length coded, or a JPEG or PNG inside
    } else {
        return std::nullopt;
    }
    return layout;
}

std::optional<Layout> layout_of(ByteView dib) {
    if (dib.size() < 4) {
        return std::nullopt;
    }
    const std::uint32_t header_size = little_endian(dib, 0, 4);
    if (header_size == kCoreHeaderSize) {
        return core_layout(dib);
    }
    // Checking header_size against the block keeps every field info_layout reads, all below offset
    // 36, inside the block.
    if (header_size < kInfoHeaderSize || header_size > dib.size()) {
        return std::nullopt;
    }
    return info_layout(dib, header_size);
}

}  // namespace

ByteBlock dib_of_picture(const PixelView& picture) {
    if (!encodable_opaque(picture)) {
        return {};
    }
    // At 32 bits every row is already a multiple of four bytes, so no padding is written.
    const std::size_t row_bytes = std::size_t(picture.width) * 4;
    const std::size_t pixel_bytes = row_bytes * std::size_t(picture.height);
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = picture.width;
    header.biHeight = picture.height;  // positive: the bottom row first
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    header.biSizeImage = DWORD(pixel_bytes);
    ByteBlock dib(sizeof header + pixel_bytes);
    std::memcpy(dib.data(), &header, sizeof header);
    std::uint8_t* out = dib.data() + sizeof header;
    // Walks the picture bottom row first to match the positive height. Each pixel's low byte goes
    // first, then the next two, then 0xFF.
    for (int y = picture.height - 1; y >= 0; --y) {
        const std::uint32_t* row = picture.row(y);
        for (int x = 0; x < picture.width; ++x) {
            *out++ = std::uint8_t(row[x]);
            *out++ = std::uint8_t(row[x] >> 8);
            *out++ = std::uint8_t(row[x] >> 16);
            *out++ = 0xFF;
        }
    }
    return dib;
}

std::optional<ByteBlock> bmp_file_of_dib(ByteView dib) {
    const std::optional<Layout> layout = layout_of(dib);
    if (!layout || layout->pixels_at > dib.size() ||
        layout->pixel_bytes > dib.size() - layout->pixels_at ||
        kFileHeaderSize + dib.size() > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    ByteBlock file(kFileHeaderSize + dib.size());
    file[0] = 'B';
    file[1] = 'M';
    put_little_endian(file, 2, std::uint32_t(file.size()));
    // The pixel offset counts from the file's start, so the file header's 14 bytes are added: 1064
    // becomes 1078.
    put_little_endian(file, 10, std::uint32_t(kFileHeaderSize + layout->pixels_at));
    std::copy(dib.begin(), dib.end(), file.begin() + kFileHeaderSize);
    return file;
}

TextList files_of_drop_list(ByteView drop_files) {
    DROPFILES header{};
    if (drop_files.size() < sizeof header) {
        return {};
    }
    std::memcpy(&header, drop_files.data(), sizeof header);
    // pFiles must point past the header and stay inside the block.
    if (header.pFiles < sizeof header || header.pFiles > drop_files.size()) {
        return {};
    }
    std::wstring names;
    const ByteView list = drop_files.subspan(header.pFiles);
    if (header.fWide) {
        // The division drops an odd trailing byte, and a name with no NUL after it is then not
        // taken by the loop below.
        names.resize(list.size() / sizeof(wchar_t));
        std::memcpy(names.data(), list.data(), names.size() * sizeof(wchar_t));
    } else if (!list.empty() && list.size() <= std::size_t(INT_MAX)) {
        const int length = MultiByteToWideChar(
            CP_ACP, 0, reinterpret_cast<const char*>(list.data()), int(list.size()), nullptr, 0);
        names.resize(std::size_t(std::max(length, 0)));
        // The whole list is converted, NULs included, so the separators survive as wide NULs.
        MultiByteToWideChar(CP_ACP, 0, reinterpret_cast<const char*>(list.data()), int(list.size()),
                            names.data(), length);
    }
    TextList paths;
    std::size_t start = 0;
    // Stops at the first empty name (end equal to start), which ends the list, or when no NUL
    // remains.
    for (std::size_t end = names.find(L'\0'); end != std::wstring::npos && end > start;
         start = end + 1, end = names.find(L'\0', start)) {
        paths.push_back(text_path(std::wstring_view(names).substr(start, end - start)));
    }
    return paths;
}

ByteBlock drop_list_of(const TextList& paths) {
    std::wstring names;
    for (const Text& path : paths) {
        names += system_path(path);
        names.push_back(L'\0');
    }
    // This extra NUL after the last name's own ends the list; an empty list is this one NUL alone.
    names.push_back(L'\0');
    DROPFILES header{};
    header.pFiles = sizeof header;
    header.fWide = TRUE;
    ByteBlock block(sizeof header + names.size() * sizeof(wchar_t));
    std::memcpy(block.data(), &header, sizeof header);
    std::memcpy(block.data() + sizeof header, names.data(), names.size() * sizeof(wchar_t));
    return block;
}
