// Baseline photos with restart markers, cut at one and decoded as two halves side by side: for
// files written by cjpeg and jpegtran at test time the picture equals today's decode of the
// same coefficients without restart markers (jpegtran's copy, read whole on one core), byte for
// byte; files that break a condition of that equality are read whole, as before, and damaged
// ones never crash or hang.

#include <gtest/gtest.h>

#include "pictures/jpeg/jpeg_decoder.h"
#include "pictures/jpeg/jpeg_decoder_internal.h"
#include "pictures/jpeg/jpeg_restart_split.h"
#include "pictures/qt_pixels.h"
#include "support/jpeg_tools.h"
#include "support/photo_fixture.h"
#include "support/row_name.h"

namespace {

using V = RestartSplitVerdict;

// Where the picture comes from before jpegtran (when the row has options for it) rewrites it.
enum class Source {
    photo,         // cjpeg with the row's options
    cmyk,          // libjpeg's CMYK with Adobe's marker
    quarter_turn,  // libjpeg, with an Exif orientation that turns it upright
};

// Where the markers of the file's first scan stand: the offsets of the 0xFF of each restart
// marker and of the EOI.
struct Markers {
    std::vector<std::size_t> restarts;
    std::size_t eoi = 0;
};

Markers markers_of(const ByteBlock& jpeg) {
    Markers markers;
    std::size_t at = 2;
    while (at + 4 <= jpeg.size() && jpeg[at + 1] != 0xDA) {
        at += 2 + ((std::size_t{jpeg[at + 2]} << 8) | jpeg[at + 3]);
    }
    for (; at + 1 < jpeg.size(); ++at) {
        if (jpeg[at] != 0xFF) {
            continue;
        }
        if (jpeg[at + 1] >= 0xD0 && jpeg[at + 1] <= 0xD7) {
            markers.restarts.push_back(at);
        } else if (jpeg[at + 1] == 0xD9) {
            markers.eoi = at;
        }
    }
    if (markers.restarts.empty() || markers.eoi == 0) {
        ADD_FAILURE() << "no restart markers";
    }
    return markers;
}

using Damage = void (*)(ByteBlock&);

void cut_in_upper_half(ByteBlock& jpeg) {
    jpeg.resize(markers_of(jpeg).restarts[2] + 5);
}

void cut_in_lower_half(ByteBlock& jpeg) {
    const Markers markers = markers_of(jpeg);
    jpeg.resize(markers.restarts[markers.restarts.size() - 2] + 5);
}

void eoi_missing(ByteBlock& jpeg) {
    jpeg.resize(markers_of(jpeg).eoi);
}

void restart_marker_missing(ByteBlock& jpeg) {
    const std::size_t at = markers_of(jpeg).restarts[3];
    jpeg.erase(jpeg.begin() + static_cast<std::ptrdiff_t>(at),
               jpeg.begin() + static_cast<std::ptrdiff_t>(at + 2));
}

void restart_markers_swapped(ByteBlock& jpeg) {
    const Markers markers = markers_of(jpeg);
    std::swap(jpeg[markers.restarts[4] + 1], jpeg[markers.restarts[5] + 1]);
}

void endless_restart_markers(ByteBlock& jpeg) {
    const Markers markers = markers_of(jpeg);
    ByteBlock more;
    for (std::size_t i = markers.restarts.size(); i < markers.restarts.size() + 5000; ++i) {
        more.push_back(0xFF);
        more.push_back(static_cast<std::uint8_t>(0xD0 + i % 8));
    }
    jpeg.insert(jpeg.begin() + static_cast<std::ptrdiff_t>(markers.eoi), more.begin(), more.end());
}

void comment_inside_data(ByteBlock& jpeg) {
    const std::uint8_t comment[] = {0xFF, 0xFE, 0x00, 0x04, 0xAB, 0xCD};
    const std::size_t at = markers_of(jpeg).restarts[1] + 2;
    jpeg.insert(jpeg.begin() + static_cast<std::ptrdiff_t>(at), std::begin(comment),
                std::end(comment));
}

void restart_interval_zero(ByteBlock& jpeg) {
    for (std::size_t i = 0; i + 5 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDD) {
            jpeg[i + 4] = 0;
            jpeg[i + 5] = 0;
            return;
        }
    }
    ADD_FAILURE() << "no restart interval";
}

struct Row {
    const char* name;
    Source source;
    QSize size;
    QStringList cjpeg;     // options of cjpeg for a photo source
    QStringList jpegtran;  // then rewritten by jpegtran with these, when given
    const char* scans;     // cjpeg's scan script, when given
    Damage damage;
    RestartSplitVerdict verdict;
    int scale_eighths = 1;  // the scale the box asks for
    friend void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }
};

ByteBlock written(const Row& row) {
    ByteBlock jpeg;
    switch (row.source) {
        case Source::photo:
            jpeg = cjpeg(photo(row.size), row.cjpeg, row.scans);
            break;
        case Source::cmyk:
            jpeg = photo_by_libjpeg(row.size, JpegKind::cmyk_adobe, 0);
            break;
        case Source::quarter_turn:
            jpeg = photo_by_libjpeg(row.size, JpegKind::baseline, 6);
            break;
    }
    return row.jpegtran.isEmpty() ? jpeg : jpegtran(view_of(jpeg), row.jpegtran);
}

class JpegRestartSplitTest : public ::testing::TestWithParam<Row> {};

TEST_P(JpegRestartSplitTest, HalvesShowWhatTheWholeFileShowsOrItIsReadWhole) {
    const Row& row = GetParam();
    const ByteBlock whole = written(row);
    ByteBlock file = whole;
    if (row.damage != nullptr) {
        row.damage(file);
    }
    const QSize upright = qsize_of(jpeg_picture_size(view_of(whole)));
    ASSERT_TRUE(upright.isValid());
    // Nine tenths of the picture at the row's scale, which libjpeg still decodes at that scale:
    // target rows then straddle the cut.
    const auto side = [&](int length) { return (length * row.scale_eighths * 9 + 79) / 80; };
    const QSize box(side(upright.width()), side(upright.height()));

    EXPECT_EQ(jpeg_restart_split_for_box(view_of(file), box).verdict, row.verdict);
    const QImage halves = decode_jpeg_halves_for_box(view_of(file), box);
    EXPECT_EQ(halves.isNull(), row.verdict != V::split);
    const QImage from_memory = decode_jpeg_for_box(view_of(file), box);
    EXPECT_EQ(from_memory, decode_jpeg_file_copy_for_box(view_of(file), box));
    if (row.damage != nullptr) {
        return;
    }
    // The same coefficients without restart markers, read whole on one core as before.
    const ByteBlock twin = jpegtran(view_of(whole), {"-copy", "all"});
    ASSERT_EQ(jpeg_restart_split_for_box(view_of(twin), box).verdict, V::no_restart_interval);
    const QImage reference = decode_jpeg_for_box(view_of(twin), box);
    ASSERT_EQ(reference.size(), box);
    EXPECT_EQ(largest_difference(from_memory, reference), 0);
    if (!halves.isNull()) {
        EXPECT_EQ(largest_difference(halves, reference), 0);
        EXPECT_EQ(halves, reference);
    }
}

const QSize kOdd(803, 611);
const QStringList kEveryRow{"-restart", "1"};

const Row kRows[] = {
    // Cut in two.
    {"every_row_420_odd_size", Source::photo, kOdd, kEveryRow, {}, nullptr, nullptr, V::split},
    {"every_row_422",
     Source::photo,
     kOdd,
     {"-sample", "2x1", "-restart", "1"},
     {},
     nullptr,
     nullptr,
     V::split},
    {"every_row_444",
     Source::photo,
     kOdd,
     {"-sample", "1x1", "-restart", "1"},
     {},
     nullptr,
     nullptr,
     V::split},
    {"grey", Source::photo, kOdd, {"-grayscale", "-restart", "1"}, {}, nullptr, nullptr, V::split},
    {"every_three_rows_420",
     Source::photo,
     {640, 1200},
     {"-restart", "3"},
     {},
     nullptr,
     nullptr,
     V::split},
    // 101 MCUs a row: every 808th interval opens a row and follows RST7.
    {"every_5_blocks_444",
     Source::photo,
     kOdd,
     {"-sample", "1x1", "-restart", "5B"},
     {},
     nullptr,
     nullptr,
     V::split},
    {"every_row_cmyk_adobe",
     Source::cmyk,
     {411, 290},
     {},
     {"-restart", "1", "-copy", "all"},
     nullptr,
     nullptr,
     V::split},
    {"every_row_exif_quarter_turn",
     Source::quarter_turn,
     {409, 251},
     {},
     {"-restart", "1", "-copy", "all"},
     nullptr,
     nullptr,
     V::split},
    // Below full size libjpeg gives 4:2:0 chroma an inverse DCT twice as large instead of
    // upsampling it; 4:2:2 and 4:4:4 are not upsampled vertically at any scale; at 1/8 the
    // chroma rows of 4:4:0 are repeated, not blended.
    {"quarter_scale_420", Source::photo, kOdd, kEveryRow, {}, nullptr, nullptr, V::split, 2},
    {"three_eighths_420", Source::photo, kOdd, kEveryRow, {}, nullptr, nullptr, V::split, 3},
    {"five_eighths_420", Source::photo, kOdd, kEveryRow, {}, nullptr, nullptr, V::split, 5},
    {"eighth_scale_440",
     Source::photo,
     kOdd,
     {"-sample", "1x2", "-restart", "1"},
     {},
     nullptr,
     nullptr,
     V::split},
    {"full_scale_422",
     Source::photo,
     kOdd,
     {"-sample", "2x1", "-restart", "1"},
     {},
     nullptr,
     nullptr,
     V::split,
     8},
    {"full_scale_444",
     Source::photo,
     kOdd,
     {"-sample", "1x1", "-restart", "1"},
     {},
     nullptr,
     nullptr,
     V::split,
     8},
    // Read whole.
    {"no_restart_interval", Source::photo, kOdd, {}, {}, nullptr, nullptr, V::no_restart_interval},
    {"full_scale_420_upsampled",
     Source::photo,
     kOdd,
     kEveryRow,
     {},
     nullptr,
     nullptr,
     V::rows_shared_at_seam,
     8},
    {"quarter_scale_440_upsampled",
     Source::photo,
     kOdd,
     {"-sample", "1x2", "-restart", "1"},
     {},
     nullptr,
     nullptr,
     V::rows_shared_at_seam,
     2},
    // 51 MCUs a row: the first interval after RST7 to open a row lies past the picture.
    {"every_7_blocks_420",
     Source::photo,
     kOdd,
     {"-restart", "7B"},
     {},
     nullptr,
     nullptr,
     V::no_cut_near_middle},
    {"only_three_rows",
     Source::photo,
     {803, 48},
     kEveryRow,
     {},
     nullptr,
     nullptr,
     V::no_cut_near_middle},
    {"progressive",
     Source::photo,
     kOdd,
     {"-progressive", "-restart", "1"},
     {},
     nullptr,
     nullptr,
     V::not_baseline},
    {"arithmetic_coded",
     Source::photo,
     kOdd,
     {"-arithmetic", "-restart", "1"},
     {},
     nullptr,
     nullptr,
     V::not_baseline},
    {"a_scan_per_component",
     Source::photo,
     kOdd,
     {"-restart", "1"},
     {},
     "0;1;2;",
     nullptr,
     V::several_scans},
    // Damaged.
    {"cut_in_upper_half", Source::photo, kOdd, kEveryRow, {}, nullptr, cut_in_upper_half, V::cut},
    {"cut_in_lower_half", Source::photo, kOdd, kEveryRow, {}, nullptr, cut_in_lower_half, V::cut},
    {"eoi_missing", Source::photo, kOdd, kEveryRow, {}, nullptr, eoi_missing, V::cut},
    {"restart_marker_missing",
     Source::photo,
     kOdd,
     kEveryRow,
     {},
     nullptr,
     restart_marker_missing,
     V::markers_out_of_order},
    {"restart_markers_swapped",
     Source::photo,
     kOdd,
     kEveryRow,
     {},
     nullptr,
     restart_markers_swapped,
     V::markers_out_of_order},
    {"endless_restart_markers",
     Source::photo,
     kOdd,
     kEveryRow,
     {},
     nullptr,
     endless_restart_markers,
     V::markers_out_of_order},
    {"comment_inside_data",
     Source::photo,
     kOdd,
     kEveryRow,
     {},
     nullptr,
     comment_inside_data,
     V::markers_out_of_order},
    {"restart_interval_zero",
     Source::photo,
     kOdd,
     kEveryRow,
     {},
     nullptr,
     restart_interval_zero,
     V::no_restart_interval},
};

INSTANTIATE_TEST_SUITE_P(Files, JpegRestartSplitTest, ::testing::ValuesIn(kRows), RowName());

// Where the cut falls, from the frame alone.
struct CutRow {
    const char* name;
    RestartGeometry geometry;
    RestartSplitVerdict verdict;
    std::uint64_t interval;
    int top_height;
    friend void PrintTo(const CutRow& row, std::ostream* out) { *out << row.name; }
};

class RestartCutTest : public ::testing::TestWithParam<CutRow> {};

TEST_P(RestartCutTest, OpensARowAfterRst7NearTheMiddle) {
    const CutRow& row = GetParam();
    const RestartCut cut = plan_restart_cut(row.geometry);
    EXPECT_EQ(cut.verdict, row.verdict);
    EXPECT_EQ(cut.interval, row.interval);
    EXPECT_EQ(cut.top_height, row.top_height);
}

const CutRow kCuts[] = {
    // 250 rows of 16: interval 128 of 250 is nearer the middle than 120.
    {"every_row_24_megapixels", {6000, 4000, 16, 16, 375}, V::split, 128, 2048},
    // Two intervals a row: 16 intervals, 8 rows, a cut after 8 intervals.
    {"half_rows", {160, 128, 16, 16, 5}, V::split, 8, 64},
    {"no_interval", {6000, 4000, 16, 16, 0}, V::no_restart_interval, 0, 0},
    {"one_row", {6000, 16, 16, 16, 375}, V::no_cut_near_middle, 0, 0},
    // Eight rows a cut at the least: 9 rows leave one of eight below.
    {"nine_rows", {64, 72, 8, 8, 8}, V::no_cut_near_middle, 0, 0},
    // 7 MCUs do not divide a row of 10: only every 10th of the 286 intervals opens a row, every
    // 40th after RST7; the 160th opens row 112 of 200, nearer the middle than row 84.
    {"intervals_across_rows", {80, 1600, 8, 8, 7}, V::split, 160, 112 * 8},
    {"absurd_interval", {8, 8, 8, 8, 65535}, V::no_cut_near_middle, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Geometries, RestartCutTest, ::testing::ValuesIn(kCuts), RowName());

}  // namespace
