// Progressive photos decoded at 1/8 from the scans that scale uses: for files written by
// libjpeg's own tools with their default scripts and with scripts of other encoders' kinds, the
// picture equals libjpeg's decode of every coefficient (the same coefficients rewritten by
// jpegtran as a sequential file, which the decoder reads whole); files that break a condition of
// that equality are read whole, as before; damaged files never crash or hang.

#include <gtest/gtest.h>

#include "pictures/jpeg/jpeg_decoder.h"
#include "pictures/jpeg/jpeg_decoder_internal.h"
#include "pictures/qt_pixels.h"
#include "support/jpeg_fixture.h"
#include "support/jpeg_tools.h"
#include "support/photo_fixture.h"
#include "support/row_name.h"

namespace {

// Where the picture comes from before the tools write the file under test.
enum class Source {
    photo,         // cjpeg with the row's options
    cmyk,          // libjpeg's CMYK with Adobe's marker
    quarter_turn,  // libjpeg, with an Exif orientation that turns it upright
};

// A scan's entropy-coded data, by the scan's number from 1; the last one when `number` is 0.
struct Span {
    std::size_t begin = 0, end = 0;
};

std::vector<std::size_t> scan_headers(const ByteBlock& jpeg) {
    std::vector<std::size_t> headers;
    for (std::size_t i = 0; i + 1 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) {
            headers.push_back(i);
        }
    }
    return headers;
}

Span scan_data(const ByteBlock& jpeg, int number) {
    const std::vector<std::size_t> headers = scan_headers(jpeg);
    if (headers.empty() || number > static_cast<int>(headers.size())) {
        ADD_FAILURE() << "no scan " << number;
        return {};
    }
    const std::size_t header =
        headers[static_cast<std::size_t>(number == 0 ? headers.size() : number) - 1];
    Span span;
    span.begin = header + 2 + ((std::size_t{jpeg[header + 2]} << 8) | jpeg[header + 3]);
    span.end = span.begin;
    while (span.end + 1 < jpeg.size() &&
           !(jpeg[span.end] == 0xFF && jpeg[span.end + 1] != 0x00 &&
             (jpeg[span.end + 1] < 0xD0 || jpeg[span.end + 1] > 0xD7))) {
        ++span.end;
    }
    return span;
}

// The damage done to a file; the numbers are scans of libjpeg's default script for three
// components: 1 all DC, 2 luma AC 1-5, 3 and 4 chroma AC, 5 and 6 luma AC, 7 DC refinement,
// 8 and 9 chroma AC refinements, 10 luma AC refinement.
using Damage = void (*)(ByteBlock&);

void cut_inside_last_scan(ByteBlock& jpeg) {
    const Span last = scan_data(jpeg, 0);
    jpeg.resize((last.begin + last.end) / 2);
}

void cut_inside_dc_refinement(ByteBlock& jpeg) {
    const Span refinement = scan_data(jpeg, 7);
    jpeg.resize((refinement.begin + refinement.end) / 2);
}

void restart_markers_for_luma_ac(ByteBlock& jpeg) {
    const Span luma_ac = scan_data(jpeg, 5);
    for (std::size_t i = luma_ac.begin; i + 1 < luma_ac.end; i += 2) {
        jpeg[i] = 0xFF;
        jpeg[i + 1] = static_cast<std::uint8_t>(0xD0 + (i / 2) % 8);
    }
}

void restart_markers_for_dc_data(ByteBlock& jpeg) {
    const Span dc = scan_data(jpeg, 1);
    for (std::size_t i = (dc.begin + dc.end) / 2; i + 1 < dc.end; i += 2) {
        jpeg[i] = 0xFF;
        jpeg[i + 1] = 0xD3;
    }
}

void ac_band_past_last_coefficient(ByteBlock& jpeg) {
    jpeg[scan_headers(jpeg)[1] + 8] = 64;  // Se of scan 2
}

void scan_of_unknown_component(ByteBlock& jpeg) {
    jpeg[scan_headers(jpeg)[2] + 5] = 9;  // the component of scan 3
}

void too_many_huffman_symbols(ByteBlock& jpeg) {
    for (std::size_t i = 0; i + 21 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC4) {
            jpeg[i + 20] = 255;  // codes of length 16: the counts then add up past 256
            return;
        }
    }
    ADD_FAILURE() << "no Huffman table";
}

// The same quantisation tables defined once more between scans: the picture stays the same, but
// libjpeg takes a component's tables where its first scan starts, so the rewrite stands back.
void quantisation_tables_again_before_scan_2(ByteBlock& jpeg) {
    for (std::size_t i = 0; i + 4 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDB) {
            const std::size_t length = 2 + ((std::size_t{jpeg[i + 2]} << 8) | jpeg[i + 3]);
            const ByteBlock tables(jpeg.begin() + static_cast<std::ptrdiff_t>(i),
                                   jpeg.begin() + static_cast<std::ptrdiff_t>(i + length));
            jpeg.insert(jpeg.begin() + static_cast<std::ptrdiff_t>(scan_headers(jpeg)[1]),
                        tables.begin(), tables.end());
            return;
        }
    }
    ADD_FAILURE() << "no quantisation table";
}

void comment_inside_luma_ac_scan(ByteBlock& jpeg) {
    const Span luma_ac = scan_data(jpeg, 5);
    const std::uint8_t comment[] = {0xFF, 0xFE, 0x00, 0x04, 0xAB, 0xCD};
    jpeg.insert(jpeg.begin() + static_cast<std::ptrdiff_t>((luma_ac.begin + luma_ac.end) / 2),
                std::begin(comment), std::end(comment));
}

// What the decode of the file under test shows.
enum class Outcome {
    reference,  // exactly the sequential twin's picture
    shown,      // a picture (libjpeg's estimate of what is missing differs from the twin)
    refused,    // no picture, as before
};

// How the decoder reads the file.
enum class Route {
    rewritten,      // the kept scans rewritten as one sequential scan, decoded a row at a time
    kept_scans,     // the kept scans as they are, every coefficient held by libjpeg
    rewrite_fails,  // the rewrite meets damaged data and the whole file is read instead
    whole_file,     // as before the scans were filtered
};

struct Row {
    const char* name;
    Source source;
    QSize size;
    QStringList cjpeg;     // options of cjpeg for a photo source
    QStringList jpegtran;  // then rewritten by jpegtran with these, when given
    const char* scans;     // the script of the last tool, when given
    Damage damage;
    ScanFilterVerdict verdict;
    Route route;
    Outcome outcome;
    int scale_eighths = 1;  // the box is the picture at this scale
    friend void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }
};

// Every component's DC in a scan of its own, first at half precision and later refined; chroma
// in bands of their own, as some encoders write them.
constexpr const char* kSeparateDcScans = R"(
0: 0-0, 0, 1;
1: 0-0, 0, 1;
2: 0-0, 0, 1;
0: 1-5, 0, 2;
2: 1-63, 0, 1;
1: 1-2, 0, 1;
1: 3-63, 0, 1;
0: 6-63, 0, 2;
0: 1-63, 2, 1;
0: 0-0, 1, 0;
2: 0-0, 1, 0;
1: 0-0, 1, 0;
2: 1-63, 1, 0;
1: 1-63, 1, 0;
0: 1-63, 1, 0;
)";
// Luma and the first chroma component share a DC scan, the other chroma one has its own.
constexpr const char* kMixedDcScans = R"(
0, 1: 0-0, 0, 0;
2: 0-0, 0, 0;
0: 1-63, 0, 0;
1: 1-63, 0, 0;
2: 1-63, 0, 0;
)";
constexpr const char* kChromaNeverRefined = R"(
0, 1, 2: 0-0, 0, 0;
0: 1-63, 0, 0;
1: 1-63, 0, 1;
2: 1-63, 0, 1;
)";
constexpr const char* kLumaWithoutAc = R"(
0, 1, 2: 0-0, 0, 0;
1: 1-63, 0, 0;
2: 1-63, 0, 0;
)";

const QSize kOdd(803, 611);
const QStringList kProgressive{"-progressive"};

ByteBlock written(const Row& row) {
    ByteBlock jpeg;
    switch (row.source) {
        case Source::photo:
            jpeg = cjpeg(photo(row.size), row.cjpeg, row.jpegtran.isEmpty() ? row.scans : nullptr);
            break;
        case Source::cmyk:
            jpeg = photo_by_libjpeg(row.size, JpegKind::cmyk_adobe, 0);
            break;
        case Source::quarter_turn:
            jpeg = photo_by_libjpeg(row.size, JpegKind::baseline, 6);
            break;
    }
    return row.jpegtran.isEmpty() ? jpeg : jpegtran(view_of(jpeg), row.jpegtran, row.scans);
}

class JpegScanFilterTest : public ::testing::TestWithParam<Row> {};

TEST_P(JpegScanFilterTest, ShowsWhatTheWholeFileShowsOrReadsItWhole) {
    const Row& row = GetParam();
    const ByteBlock whole = written(row);
    ByteBlock file = whole;
    if (row.damage != nullptr) {
        row.damage(file);
    }
    // The box the picture fills at the row's scale, upright.
    const QSize upright = qsize_of(jpeg_picture_size(view_of(whole)));
    ASSERT_TRUE(upright.isValid());
    const auto side = [&](int length) { return (length * row.scale_eighths + 7) / 8; };
    const QSize box(side(upright.width()), side(upright.height()));

    const ScanFilter filter = jpeg_scan_filter_for_box(view_of(file), box);
    EXPECT_EQ(filter.verdict, row.verdict);
    EXPECT_EQ(filter.rewritable,
              row.route == Route::rewritten || row.route == Route::rewrite_fails);
    // The kept scans alone give a picture exactly where the decoder takes them.
    const QImage kept_scans_only = decode_jpeg_kept_scans_for_box(view_of(file), box);
    EXPECT_EQ(kept_scans_only.isNull(),
              row.route == Route::whole_file || row.route == Route::rewrite_fails);
    const QImage from_memory = decode_jpeg_for_box(view_of(file), box);
    EXPECT_EQ(from_memory, decode_jpeg_file_copy_for_box(view_of(file), box));
    if (row.outcome == Outcome::refused) {
        EXPECT_TRUE(from_memory.isNull());
        return;
    }
    ASSERT_EQ(from_memory.size(), box);
    if (row.outcome == Outcome::reference) {
        const ByteBlock twin = jpegtran(view_of(whole), {"-copy", "all"});
        ASSERT_EQ(jpeg_scan_filter_for_box(view_of(twin), box).verdict,
                  ScanFilterVerdict::not_progressive);
        const QImage reference = decode_jpeg_for_box(view_of(twin), box);
        ASSERT_EQ(reference.size(), box);
        EXPECT_EQ(largest_difference(from_memory, reference), 0);
        if (!kept_scans_only.isNull()) {
            EXPECT_EQ(largest_difference(kept_scans_only, reference), 0);
        }
    }
}

using V = ScanFilterVerdict;
const Row kRows[] = {
    // Read from the scans 1/8 uses.
    {"jpegtran_420_odd_size",
     Source::photo,
     kOdd,
     {},
     kProgressive,
     nullptr,
     nullptr,
     V::exact,
     Route::rewritten,
     Outcome::reference},
    {"cjpeg_422",
     Source::photo,
     kOdd,
     {"-progressive", "-sample", "2x1"},
     {},
     nullptr,
     nullptr,
     V::exact,
     Route::rewritten,
     Outcome::reference},
    {"cjpeg_444",
     Source::photo,
     kOdd,
     {"-progressive", "-sample", "1x1"},
     {},
     nullptr,
     nullptr,
     V::exact,
     Route::rewritten,
     Outcome::reference},
    {"grey",
     Source::photo,
     kOdd,
     {"-grayscale", "-progressive"},
     {},
     nullptr,
     nullptr,
     V::exact,
     Route::rewritten,
     Outcome::reference},
    {"cmyk_adobe",
     Source::cmyk,
     {411, 290},
     {},
     {"-progressive", "-copy", "all"},
     nullptr,
     nullptr,
     V::exact,
     Route::rewritten,
     Outcome::reference},
    {"separate_dc_scans_refined_420",
     Source::photo,
     kOdd,
     {"-sample", "2x2"},
     {},
     kSeparateDcScans,
     nullptr,
     V::exact,
     Route::rewritten,
     Outcome::reference},
    {"luma_and_chroma_in_one_dc_scan_444",
     Source::photo,
     kOdd,
     {"-sample", "1x1"},
     {},
     kMixedDcScans,
     nullptr,
     V::exact,
     Route::rewritten,
     Outcome::reference},
    {"restart_every_row_420",
     Source::photo,
     kOdd,
     {"-progressive", "-restart", "1"},
     {},
     nullptr,
     nullptr,
     V::exact,
     Route::rewritten,
     Outcome::reference},
    {"restart_every_3_blocks_444",
     Source::photo,
     kOdd,
     {"-progressive", "-sample", "1x1", "-restart", "3B"},
     {},
     nullptr,
     nullptr,
     V::exact,
     Route::rewritten,
     Outcome::reference},
    {"exif_quarter_turn",
     Source::quarter_turn,
     {409, 251},
     {},
     {"-progressive", "-copy", "all"},
     nullptr,
     nullptr,
     V::exact,
     Route::rewritten,
     Outcome::reference},
    {"tiny_odd_size",
     Source::photo,
     {19, 9},
     {"-progressive"},
     {},
     nullptr,
     nullptr,
     V::exact,
     Route::rewritten,
     Outcome::reference},
    {"cut_inside_last_scan",
     Source::photo,
     kOdd,
     {},
     kProgressive,
     nullptr,
     cut_inside_last_scan,
     V::exact,
     Route::rewritten,
     Outcome::reference},
    {"restart_markers_for_luma_ac_data",
     Source::photo,
     kOdd,
     {},
     kProgressive,
     nullptr,
     restart_markers_for_luma_ac,
     V::exact,
     Route::rewritten,
     Outcome::reference},
    {"quantisation_tables_again_between_scans",
     Source::photo,
     kOdd,
     {},
     kProgressive,
     nullptr,
     quantisation_tables_again_before_scan_2,
     V::exact,
     Route::kept_scans,
     Outcome::reference},
    // Read whole, as before.
    {"baseline",
     Source::photo,
     kOdd,
     {},
     {},
     nullptr,
     nullptr,
     V::not_progressive,
     Route::whole_file,
     Outcome::reference},
    {"arithmetic_coded",
     Source::photo,
     kOdd,
     {"-arithmetic", "-progressive"},
     {},
     nullptr,
     nullptr,
     V::not_progressive,
     Route::whole_file,
     Outcome::reference},
    {"box_needing_a_quarter",
     Source::photo,
     kOdd,
     {},
     kProgressive,
     nullptr,
     nullptr,
     V::scale_above_eighth,
     Route::whole_file,
     Outcome::reference,
     2},
    {"cut_inside_dc_refinement",
     Source::photo,
     kOdd,
     {},
     kProgressive,
     nullptr,
     cut_inside_dc_refinement,
     V::needed_data_missing,
     Route::whole_file,
     Outcome::shown},
    {"chroma_ac_never_refined_420",
     Source::photo,
     kOdd,
     {},
     {},
     kChromaNeverRefined,
     nullptr,
     V::needed_data_missing,
     Route::whole_file,
     Outcome::shown},
    {"luma_without_ac_444",
     Source::photo,
     kOdd,
     {"-sample", "1x1"},
     {},
     kLumaWithoutAc,
     nullptr,
     V::dc_estimated,
     Route::whole_file,
     Outcome::shown},
    {"restart_markers_for_dc_data",
     Source::photo,
     kOdd,
     {},
     kProgressive,
     nullptr,
     restart_markers_for_dc_data,
     V::exact,
     Route::rewrite_fails,
     Outcome::shown},
    {"ac_band_past_last_coefficient",
     Source::photo,
     kOdd,
     {},
     kProgressive,
     nullptr,
     ac_band_past_last_coefficient,
     V::malformed,
     Route::whole_file,
     Outcome::refused},
    {"scan_of_unknown_component",
     Source::photo,
     kOdd,
     {},
     kProgressive,
     nullptr,
     scan_of_unknown_component,
     V::malformed,
     Route::whole_file,
     Outcome::refused},
    {"too_many_huffman_symbols",
     Source::photo,
     kOdd,
     {},
     kProgressive,
     nullptr,
     too_many_huffman_symbols,
     V::malformed,
     Route::whole_file,
     Outcome::refused},
    {"comment_inside_luma_ac_scan",
     Source::photo,
     kOdd,
     {},
     kProgressive,
     nullptr,
     comment_inside_luma_ac_scan,
     V::malformed,
     Route::whole_file,
     Outcome::shown},
};

INSTANTIATE_TEST_SUITE_P(Files, JpegScanFilterTest, ::testing::ValuesIn(kRows), RowName());

}  // namespace
