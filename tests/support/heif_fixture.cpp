#include "support/heif_fixture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>

#include "support/external_tool.h"
#include "support/test_files.h"

namespace {

std::filesystem::path in(const QTemporaryDir& directory, const char* name) {
    return std::filesystem::path(directory.filePath(name).toStdString());
}

std::uint32_t big_endian(ByteView bytes, std::size_t at) {
    return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 |
           std::uint32_t(bytes[at + 2]) << 8 | std::uint32_t(bytes[at + 3]);
}

bool is_type(ByteView bytes, std::size_t box, const char* type) {
    return std::equal(bytes.begin() + box + 4, bytes.begin() + box + 8, type);
}

// The offset of the first child box of `type` among the boxes in [begin, end).
std::optional<std::size_t> child(ByteView bytes, std::size_t begin, std::size_t end,
                                 const char* type) {
    for (std::size_t at = begin; at + 8 <= end;) {
        const std::uint32_t size = big_endian(bytes, at);
        if (size < 8 || at + size > end) {
            return std::nullopt;
        }
        if (is_type(bytes, at, type)) {
            return at;
        }
        at += size;
    }
    return std::nullopt;
}

}  // namespace

ByteBlock heif_enc(const QImage& picture, const QStringList& options) {
    QTemporaryDir directory;
    EXPECT_TRUE(picture.save(directory.filePath("in.png"), "PNG"));
    run("heif-enc", QStringList(options)
                        << directory.filePath("in.png") << "-o" << directory.filePath("out.heif"));
    return read_bytes(in(directory, "out.heif"));
}

QImage heif_convert_reference(ByteView heif) {
    QTemporaryDir directory;
    write_bytes(in(directory, "in.heif"), heif);
    run("heif-convert", {directory.filePath("in.heif"), directory.filePath("out.png")});
    QImage decoded(directory.filePath("out.png"), "PNG");
    EXPECT_FALSE(decoded.isNull()) << "heif-convert wrote no PNG";
    return decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

std::optional<std::size_t> heif_meta_box_offset(ByteView heif, const char (&type)[5]) {
    // meta is a full box: four bytes of version and flags before its children.
    const std::optional<std::size_t> meta = child(heif, 0, heif.size(), "meta");
    if (!meta) {
        return std::nullopt;
    }
    return child(heif, *meta + 12, *meta + big_endian(heif, *meta), type);
}

std::optional<std::size_t> heif_property_offset(ByteView heif, const char (&type)[5]) {
    const std::optional<std::size_t> iprp = heif_meta_box_offset(heif, "iprp");
    if (!iprp) {
        return std::nullopt;
    }
    const std::size_t iprp_end = *iprp + big_endian(heif, *iprp);
    const std::optional<std::size_t> ipco = child(heif, *iprp + 8, iprp_end, "ipco");
    if (!ipco) {
        return std::nullopt;
    }
    return child(heif, *ipco + 8, *ipco + big_endian(heif, *ipco), type);
}

void put_big_endian(ByteBlock& bytes, std::size_t at, std::uint32_t value, int byte_count) {
    for (int i = 0; i < byte_count; ++i) {
        bytes.at(at + std::size_t(i)) = std::uint8_t(value >> (8 * (byte_count - 1 - i)));
    }
}

ByteBlock with_rotation(ByteBlock heif, int quarters) {
    const std::optional<std::size_t> pixi = heif_property_offset(view_of(heif), "pixi");
    EXPECT_TRUE(pixi.has_value()) << "no pixel-information property to replace";
    if (!pixi) {
        return heif;
    }
    // The rotation property holds one byte; the rest of the old box is padding a reader skips.
    const std::size_t size = big_endian(view_of(heif), *pixi);
    std::fill(heif.begin() + *pixi + 8, heif.begin() + *pixi + size, 0);
    std::copy_n("irot", 4, heif.begin() + *pixi + 4);
    heif[*pixi + 8] = std::uint8_t(quarters & 3);
    return heif;
}
