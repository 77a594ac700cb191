#include "pictures/jpeg/exif_orientation.h"

#include <algorithm>
#include <optional>

namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kTypeShort = 3;
constexpr std::size_t kEntrySize = 12;

// Reads the TIFF structure inside the Exif block in its own byte order, refusing every read
// that would leave the block.
class TiffReader {
  public:
    TiffReader(ByteView tiff, bool big_endian) : tiff_(tiff), big_endian_(big_endian) {}

    std::optional<std::uint32_t> read(std::size_t offset, std::size_t width) const {
        if (offset > tiff_.size() || tiff_.size() - offset < width) {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            const std::size_t at = big_endian_ ? i : width - 1 - i;
            value = value << 8 | tiff_[offset + at];
        }
        return value;
    }

  private:
    ByteView tiff_;
    bool big_endian_;
};

}  // namespace

int exif_orientation(ByteView app1) {
    static constexpr std::uint8_t kExifHeader[] = {'E', 'x', 'i', 'f', 0, 0};
    if (app1.size() < sizeof kExifHeader ||
        !std::equal(std::begin(kExifHeader), std::end(kExifHeader), app1.begin())) {
        return 1;
    }
    const ByteView tiff = app1.subspan(sizeof kExifHeader);
    if (tiff.size() < 8) {
        return 1;
    }
    bool big_endian = false;
    if (tiff[0] == 'M' && tiff[1] == 'M') {
        big_endian = true;
    } else if (tiff[0] != 'I' || tiff[1] != 'I') {
        return 1;
    }
    const TiffReader reader(tiff, big_endian);
    const auto magic = reader.read(2, 2);
    const auto directory = reader.read(4, 4);
    if (magic != 42u || !directory) {
        return 1;
    }
    const auto entries = reader.read(*directory, 2);
    if (!entries) {
        return 1;
    }
    for (std::uint32_t i = 0; i < *entries; ++i) {
        const std::size_t entry = std::size_t{*directory} + 2 + i * kEntrySize;
        const auto tag = reader.read(entry, 2);
        const auto type = reader.read(entry + 2, 2);
        const auto count = reader.read(entry + 4, 4);
        const auto value = reader.read(entry + 8, 2);
        if (!tag || !type || !count || !value) {
            return 1;
        }
        if (*tag == kOrientationTag) {
            const bool valid = *type == kTypeShort && *count == 1 && *value >= 1 && *value <= 8;
            return valid ? static_cast<int>(*value) : 1;
        }
    }
    return 1;
}
