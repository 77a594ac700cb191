// HEIC photos as phones lay them out, a grid of HEVC tiles, decoded tile by tile by FFmpeg into
// the box: the same picture as libheif's own full-size decode (heif-convert) averaged to the box,
// crop, turn and mirroring included; hostile grids refused. Every fixture is encoded by x265 at
// test time and put together by the tests' own grid writer.

#include <gtest/gtest.h>

#include <QTransform>
#include <functional>

#include "platform/log.h"
#include "support/captured_log.h"
#include "support/heif_fixture.h"
#include "support/heif_grid_fixture.h"
#include "support/qt_decoders.h"
#include "support/row_name.h"
#include "support/webp_fixture.h"

namespace {

// Colour ramps across and down with a hard-edged square off centre, so a turn, a mirror, a
// misplaced tile or a crop shows.
QImage ramps(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const bool square = x > size.width() / 5 && x < size.width() / 2 &&
                                y > size.height() / 5 && y < size.height() / 2;
            const int r = x * 255 / (size.width() - 1);
            const int g = y * 255 / (size.height() - 1);
            image.setPixelColor(x, y, square ? QColor(20, 40, 200) : QColor(r, g, 255 - r / 2));
        }
    }
    return image;
}

bool logged(const CapturedLog& log, const char* words) {
    return log.lines().filter(QString::fromUtf8(words)).size() == 1;
}

struct GridCase {
    const char* name;
    QSize picture;
    HeifGridLayout layout;
    QSize box;
    friend void PrintTo(const GridCase& row, std::ostream* out) { *out << row.name; }
};

class HevcGridTest : public ::testing::TestWithParam<GridCase> {};

// The reference is libheif's full-size decode averaged in floating point: only rounding (of the
// YUV conversion and of the two averages) is left between them. A tile out of place, a chroma
// plane off by a row or a wrong matrix miss by far more than 2.
TEST_P(HevcGridTest, DecodesAsLibheifDoesAveragedToTheBox) {
    const GridCase& row = GetParam();
    const HeifGridFile heif = heif_grid(ramps(row.picture), row.layout);
    const QImage reference = heif_convert_reference(view_of(heif.bytes));
    const QSize box = row.box;

    const CapturedLog log(LogCategory::pictures);
    const QImage shown = decode_heif_for_box(view_of(heif.bytes), box);
    ASSERT_EQ(shown.size(), box);
    EXPECT_TRUE(logged(log, "tiles decoded by FFmpeg")) << log.lines().join('\n').toStdString();
    EXPECT_LE(largest_channel_difference(shown, area_average(reference, box)), 2);
}

HeifGridLayout turned(int quarters, std::optional<int> mirror_axis = std::nullopt) {
    HeifGridLayout layout;
    layout.quarters = quarters;
    layout.mirror_axis = mirror_axis;
    return layout;
}

HeifGridLayout mirrored(int axis) {
    HeifGridLayout layout;
    layout.mirror_axis = axis;
    return layout;
}

HeifGridLayout cropped(QRect crop, std::optional<int> quarters = std::nullopt) {
    HeifGridLayout layout;
    layout.crop = crop;
    layout.quarters = quarters;
    return layout;
}

INSTANTIATE_TEST_SUITE_P(
    Grids, HevcGridTest,
    ::testing::Values(
        GridCase{"WholeTiles", {128, 128}, {}, {40, 30}},
        // 4 × 3 tiles of 64, the last column and row cut to 8 samples by the canvas.
        GridCase{"LastTilesCutByTheCanvas", {200, 136}, {}, {45, 35}},
        GridCase{"AtItsOwnSize", {200, 136}, {}, {200, 136}},
        GridCase{"Enlarged", {200, 136}, {}, {300, 210}},
        GridCase{"OneTile", {64, 64}, {}, {30, 20}},
        GridCase{"QuarterTurnAnticlockwise", {200, 136}, turned(1), {35, 45}},
        GridCase{"HalfTurn", {200, 136}, turned(2), {45, 35}},
        GridCase{"QuarterTurnClockwise", {200, 136}, turned(3), {35, 45}},
        GridCase{"MirroredTopToBottom", {200, 136}, mirrored(0), {45, 35}},
        GridCase{"MirroredLeftToRight", {200, 136}, mirrored(1), {45, 35}},
        GridCase{"TurnedThenMirrored", {200, 136}, turned(1, 0), {35, 45}},
        GridCase{"Cropped", {200, 136}, cropped({10, 6, 150, 100}), {45, 35}},
        GridCase{"CroppedOnATileEdge", {200, 136}, cropped({64, 0, 128, 128}), {45, 35}},
        GridCase{"CroppedThenTurned", {200, 136}, cropped({10, 6, 150, 100}, 1), {35, 45}}),
    RowName());

TEST(HevcGrid, LeavesAPictureOfOneImageToLibheifAndSaysSo) {
    QImage picture = ramps({96, 64});
    const ByteBlock heif = heif_enc(picture, {"-q", "90"});

    const CapturedLog log(LogCategory::pictures);
    EXPECT_EQ(decode_heif_for_box(view_of(heif), {40, 30}).size(), QSize(40, 30));
    EXPECT_TRUE(logged(log, "decoded whole by libheif: the primary image is not a grid"))
        << log.lines().join('\n').toStdString();
}

HeifGridFile small_grid() {
    return heif_grid(ramps({200, 136}));
}

ByteBlock cut(std::size_t bytes_off_the_end) {
    ByteBlock heif = small_grid().bytes;
    heif.resize(heif.size() - bytes_off_the_end);
    return heif;
}

// The last tile's extent told `less` bytes shorter than its NAL units are.
ByteBlock last_tile_shortened(std::uint32_t less) {
    HeifGridFile heif = small_grid();
    const std::size_t length = heif.last_tile_extent + 4;
    const std::uint32_t was = std::uint32_t(heif.bytes[length]) << 24 |
                              std::uint32_t(heif.bytes[length + 1]) << 16 |
                              std::uint32_t(heif.bytes[length + 2]) << 8 | heif.bytes[length + 3];
    put_big_endian(heif.bytes, length, was - less, 4);
    return heif.bytes;
}

ByteBlock last_tile_at(std::uint32_t offset) {
    HeifGridFile heif = small_grid();
    put_big_endian(heif.bytes, heif.last_tile_extent, offset, 4);
    return heif.bytes;
}

// The grid's description says one row of tiles fewer than it references.
ByteBlock fewer_rows_than_tiles() {
    HeifGridFile heif = small_grid();
    heif.bytes.at(heif.grid_description + 2) -= 1;
    return heif.bytes;
}

// Canvas and image size agree on a picture of four gigapixels.
ByteBlock absurd_canvas() {
    HeifGridFile heif = small_grid();
    put_big_endian(heif.bytes, heif.grid_description + 4, 0xFFFF, 2);
    put_big_endian(heif.bytes, heif.grid_description + 6, 0xFFFF, 2);
    put_big_endian(heif.bytes, heif.grid_image_size + 12, 0xFFFF, 4);
    put_big_endian(heif.bytes, heif.grid_image_size + 16, 0xFFFF, 4);
    return heif.bytes;
}

struct HostileGridCase {
    const char* name;
    std::function<ByteBlock()> make;
    friend void PrintTo(const HostileGridCase& row, std::ostream* out) { *out << row.name; }
};

class HostileHevcGridTest : public ::testing::TestWithParam<HostileGridCase> {};

TEST_P(HostileHevcGridTest, IsRefused) {
    const ByteBlock heif = GetParam().make();
    EXPECT_TRUE(decode_heif_for_box(view_of(heif), {45, 35}).isNull());
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileHevcGridTest,
    ::testing::Values(
        HostileGridCase{"CutInTheLastTile", [] { return cut(100); }},
        HostileGridCase{"LastTileShorterThanItsNalUnits", [] { return last_tile_shortened(100); }},
        HostileGridCase{"LastTileOutsideTheFile", [] { return last_tile_at(0xFFFFFF00); }},
        HostileGridCase{"MoreTilesThanTheGridHolds", fewer_rows_than_tiles},
        HostileGridCase{"CanvasOfFourGigapixels", absurd_canvas}),
    RowName());

}  // namespace
