// The carried pictures are whole files of the stated format and size: the JPEG header segments
// that readers rely on, the pixel sizes the window layout assumes, and an icon directory that
// icon readers accept.

#include <gtest/gtest.h>
#include <QBuffer>
#include <QByteArray>
#include <QColorSpace>
#include <QImage>
#include <QImageReader>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "assets/builtin_pictures.h"
#include "support/row_name.h"

namespace {

using Block = std::span<const std::uint8_t>;

enum class Kind { jfif, exif, jfif_exif_icc, ico };

struct AssetRow {
    const char* name;
    Block (*bytes)();
    Kind kind;
    int width;
    int height;
    friend void PrintTo(const AssetRow& row, std::ostream* out) { *out << row.name; }
};

const std::vector<AssetRow> kAssets{
    {"default_picture_1", assets::default_picture_1, Kind::jfif, 450, 296},
    {"default_picture_2", assets::default_picture_2, Kind::jfif, 411, 277},
    {"default_picture_3", assets::default_picture_3, Kind::jfif, 450, 292},
    {"default_picture_4", assets::default_picture_4, Kind::jfif, 550, 304},
    {"default_picture_5", assets::default_picture_5, Kind::jfif, 440, 262},
    {"default_picture_6", assets::default_picture_6, Kind::jfif, 599, 331},
    {"pip_background_picture", assets::pip_background_picture, Kind::exif, 550, 332},
    {"studio_picture", assets::studio_picture, Kind::jfif, 599, 359},
    {"inset_picture", assets::inset_picture, Kind::jfif, 616, 598},
    {"band_picture", assets::band_picture, Kind::jfif_exif_icc, 600, 434},
    {"advert_picture", assets::advert_picture, Kind::exif, 1024, 342},
    {"chat_button_picture", assets::chat_button_picture, Kind::jfif, 77, 23},
    {"window_icon", assets::window_icon, Kind::ico, 0, 0},
};

QByteArray to_qbytes(Block block) {
    return QByteArray(reinterpret_cast<const char*>(block.data()),
                      static_cast<qsizetype>(block.size()));
}

bool starts_with(Block block, std::string_view prefix) {
    return block.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), block.begin(),
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

std::uint32_t be16(Block b, std::size_t at) {
    return (b[at] << 8) | b[at + 1];
}
std::uint32_t le16(Block b, std::size_t at) {
    return b[at] | (b[at + 1] << 8);
}
std::uint32_t le32(Block b, std::size_t at) {
    return le16(b, at) | (le16(b, at + 2) << 16);
}

struct Segment {
    std::uint8_t marker;
    Block payload;
};

// The marker segments between SOI and the start of the scan; nothing when they do not chain.
std::optional<std::vector<Segment>> header_segments(Block jpeg) {
    std::vector<Segment> segments;
    std::size_t at = 2;
    while (at + 4 <= jpeg.size()) {
        if (jpeg[at] != 0xFF) {
            return std::nullopt;
        }
        const std::uint8_t marker = jpeg[at + 1];
        const std::size_t length = be16(jpeg, at + 2);
        if (length < 2 || at + 2 + length > jpeg.size()) {
            return std::nullopt;
        }
        segments.push_back({marker, jpeg.subspan(at + 4, length - 2)});
        if (marker == 0xDA) {
            return segments;
        }
        at += 2 + length;
    }
    return std::nullopt;
}

std::vector<Block> payloads(const std::vector<Segment>& segments, std::uint8_t marker,
                            std::string_view tag) {
    std::vector<Block> found;
    for (const Segment& s : segments) {
        if (s.marker == marker && starts_with(s.payload, tag)) {
            found.push_back(s.payload.subspan(tag.size()));
        }
    }
    return found;
}

// The orientation tag of IFD0 in a big- or little-endian TIFF block, or nothing when the
// structure is broken or the tag is absent.
std::optional<std::uint32_t> tiff_orientation(Block tiff) {
    if (tiff.size() < 8) {
        return std::nullopt;
    }
    const bool big = starts_with(tiff, std::string_view("MM\0*", 4));
    const bool little = starts_with(tiff, std::string_view("II*\0", 4));
    if (!big && !little) {
        return std::nullopt;
    }
    auto u16 = [&](std::size_t at) { return big ? be16(tiff, at) : le16(tiff, at); };
    auto u32 = [&](std::size_t at) {
        return big ? (be16(tiff, at) << 16) | be16(tiff, at + 2) : le32(tiff, at);
    };
    const std::size_t ifd = u32(4);
    if (ifd + 2 > tiff.size()) {
        return std::nullopt;
    }
    const std::size_t count = u16(ifd);
    if (count == 0 || ifd + 2 + count * 12 + 4 > tiff.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = ifd + 2 + i * 12;
        if (u16(entry) == 0x0112) {
            return u16(entry + 8);
        }
    }
    return std::nullopt;
}

class JpegAsset : public ::testing::TestWithParam<AssetRow> {};

TEST_P(JpegAsset, IsAWholeJpegFileWithTheStatedSegments) {
    const AssetRow& row = GetParam();
    const Block jpeg = row.bytes();
    ASSERT_GE(jpeg.size(), 4u);
    EXPECT_TRUE(starts_with(jpeg, "\xFF\xD8\xFF"));
    EXPECT_EQ(jpeg[jpeg.size() - 2], 0xFF);
    EXPECT_EQ(jpeg[jpeg.size() - 1], 0xD9);

    const auto segments = header_segments(jpeg);
    ASSERT_TRUE(segments.has_value()) << "header segments do not chain to the scan";
    const auto jfif = payloads(*segments, 0xE0, std::string_view("JFIF\0", 5));
    const auto exif = payloads(*segments, 0xE1, std::string_view("Exif\0\0", 6));
    const auto icc = payloads(*segments, 0xE2, std::string_view("ICC_PROFILE\0", 12));
    const bool wants_jfif = row.kind != Kind::exif;
    const bool wants_exif = row.kind != Kind::jfif;
    const bool wants_icc = row.kind == Kind::jfif_exif_icc;
    EXPECT_EQ(jfif.size(), wants_jfif ? 1u : 0u);
    if (wants_jfif) {
        EXPECT_EQ(segments->front().marker, 0xE0) << "JFIF must directly follow SOI";
    }
    ASSERT_EQ(exif.size(), wants_exif ? 1u : 0u);
    if (wants_exif) {
        // The program turns pictures by their Exif orientation, so ours must say upright.
        EXPECT_EQ(tiff_orientation(exif.front()), 1u);
    }
    ASSERT_EQ(icc.size(), wants_icc ? 1u : 0u);
    if (wants_icc) {
        ASSERT_GE(icc.front().size(), 2u + 128u);
        EXPECT_EQ(icc.front()[0], 1) << "chunk number";
        EXPECT_EQ(icc.front()[1], 1) << "chunk count";
        const QColorSpace space = QColorSpace::fromIccProfile(to_qbytes(icc.front().subspan(2)));
        EXPECT_TRUE(space.isValid());
        EXPECT_EQ(space.primaries(), QColorSpace::Primaries::SRgb);
    }
}

TEST_P(JpegAsset, DecodesToTheStatedPixelSize) {
    const AssetRow& row = GetParam();
    QByteArray bytes = to_qbytes(row.bytes());
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "jpeg");
    EXPECT_EQ(reader.size(), QSize(row.width, row.height));
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(image.size(), QSize(row.width, row.height));
}

std::vector<AssetRow> jpeg_rows() {
    std::vector<AssetRow> rows;
    for (const AssetRow& row : kAssets) {
        if (row.kind != Kind::ico) {
            rows.push_back(row);
        }
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Builtin, JpegAsset, ::testing::ValuesIn(jpeg_rows()), RowName());

TEST(WindowIcon, HoldsThreeUncompressedAlphaBitmapsThatFillTheFile) {
    const Block ico = assets::window_icon();
    ASSERT_GE(ico.size(), 6u + 3 * 16);
    EXPECT_EQ(le16(ico, 0), 0u);
    EXPECT_EQ(le16(ico, 2), 1u) << "type icon";
    ASSERT_EQ(le16(ico, 4), 3u);

    std::size_t expected_offset = 6 + 3 * 16;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const int size = std::vector<int>{128, 64, 48}[static_cast<std::size_t>(i)];
        const std::size_t entry = 6 + static_cast<std::size_t>(i) * 16;
        EXPECT_EQ(ico[entry], size);
        EXPECT_EQ(ico[entry + 1], size);
        EXPECT_EQ(le16(ico, entry + 4), 1u) << "planes";
        EXPECT_EQ(le16(ico, entry + 6), 32u) << "bits per pixel";
        const std::size_t length = le32(ico, entry + 8);
        const std::size_t offset = le32(ico, entry + 12);
        ASSERT_EQ(offset, expected_offset) << "images lie back to back";
        const std::size_t mask_row = (size + 31) / 32 * 4;
        const std::size_t colour = static_cast<std::size_t>(size * size * 4);
        ASSERT_EQ(length, 40 + colour + mask_row * size);
        ASSERT_LE(offset + length, ico.size());

        const Block dib = ico.subspan(offset, length);
        EXPECT_EQ(le32(dib, 0), 40u) << "BITMAPINFOHEADER, not PNG";
        EXPECT_EQ(le32(dib, 4), static_cast<std::uint32_t>(size));
        EXPECT_EQ(le32(dib, 8), static_cast<std::uint32_t>(size * 2)) << "colour and mask rows";
        EXPECT_EQ(le16(dib, 14), 32u);
        EXPECT_EQ(le32(dib, 16), 0u) << "BI_RGB";

        // Alpha really is used, and the AND mask agrees with it pixel for pixel.
        int clear = 0;
        int opaque = 0;
        int mask_disagrees = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const std::uint8_t alpha =
                    dib[40 + (static_cast<std::size_t>(y) * size + x) * 4 + 3];
                const std::uint8_t bits = dib[40 + colour + y * mask_row + x / 8];
                const bool masked = (bits & (0x80 >> (x % 8))) != 0;
                clear += alpha == 0;
                opaque += alpha == 255;
                mask_disagrees += masked != (alpha == 0);
            }
        }
        EXPECT_GT(clear, 0);
        EXPECT_GT(opaque, size * size / 2);
        EXPECT_EQ(mask_disagrees, 0);
        expected_offset += length;
    }
    EXPECT_EQ(expected_offset, ico.size()) << "no trailing bytes";
}

TEST(WindowIcon, IsReadByTheIconReaderAtEachSize) {
    QByteArray bytes = to_qbytes(assets::window_icon());
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "ico");
    ASSERT_EQ(reader.imageCount(), 3);
    std::vector<QSize> sizes;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(reader.jumpToImage(i));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(image.hasAlphaChannel());
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "rounded corner is transparent";
        EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 255);
        sizes.push_back(image.size());
    }
    EXPECT_EQ(sizes, (std::vector<QSize>{{128, 128}, {64, 64}, {48, 48}}));
}

TEST(DefaultPictures, AreSixDifferentPictures) {
    const std::vector<Block> pictures{assets::default_picture_1(), assets::default_picture_2(),
                                      assets::default_picture_3(), assets::default_picture_4(),
                                      assets::default_picture_5(), assets::default_picture_6()};
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        for (std::size_t j = i + 1; j < pictures.size(); ++j) {
            EXPECT_FALSE(std::ranges::equal(pictures[i], pictures[j]))
                << "default_picture_" << i + 1 << " equals default_picture_" << j + 1;
        }
    }
}

}  // namespace

// The installed program's icons in the desktop's theme are the window icon's artwork: where both
// have a size, the pixels are the same, so the menu shows what the window's title bar shows.
// Compared premultiplied, as Qt's icon reader gives them: taking the alpha out again rounds
// differently with the processor's vector instructions.
TEST(DesktopIcons, AreTheWindowIconsArtworkAtTheSizesBothHave) {
    QByteArray bytes = to_qbytes(assets::window_icon());
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "ico");
    ASSERT_EQ(reader.imageCount(), 3);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(reader.jumpToImage(i));
        const QImage window_icon =
            reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const int size = window_icon.width();
        SCOPED_TRACE(size);
        const QString square = QString::number(size) + "x" + QString::number(size);
        const QImage desktop_icon =
            QImage(QStringLiteral(ORVANEL_SOURCE_DIR "/assets/icons/hicolor/") + square +
                   "/apps/example.tavrin.Orvanel.png")
                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(desktop_icon.size(), window_icon.size());
        EXPECT_EQ(desktop_icon, window_icon);
    }
}
