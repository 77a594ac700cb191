// The sizes a HEIF file declares where the decoders allocate, against its image sizes: files
// built box by box around one coded tile and one grid or overlay.

#include "pictures/heif/heif_declared_sizes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "support/codec_header_fixture.h"
#include "support/row_name.h"

namespace {

// Writes the low byte_count bytes of value, most significant first, as the box fields are stored.
// Any higher bytes are dropped, so number(0x1234, 1) gives {0x34}.
ByteBlock number(std::uint64_t value, int byte_count) {
    ByteBlock bytes;
    for (int i = byte_count - 1; i >= 0; --i) {
        bytes.push_back(std::uint8_t(value >> (8 * i)));
    }
    return bytes;
}

// Concatenates the parts in order; an empty list gives an empty block.
ByteBlock joined(std::initializer_list<ByteBlock> parts) {
    ByteBlock bytes;
    for (const ByteBlock& part : parts) {
        bytes.insert(bytes.end(), part.begin(), part.end());
    }
    return bytes;
}

ByteBlock type_bytes(std::string_view type) {
    return ByteBlock(type.begin(), type.end());
}

// A box whose four-byte size counts its own eight-byte header as well as the body. An empty body
// gives size 8. The type is copied byte for byte, so it must be four characters for the header to
// read.
ByteBlock box(std::string_view type, const ByteBlock& body) {
    return joined({number(8 + body.size(), 4), type_bytes(type), body});
}

// Puts the one-byte version and the 24-bit flags ahead of the body, so a full box is four bytes
// longer than a plain box with the same body.
ByteBlock full_box(std::string_view type, int version, std::uint32_t flags, const ByteBlock& body) {
    return box(type, joined({number(std::uint64_t(version), 1), number(flags, 3), body}));
}

// Version 0 comes first, then a flags byte whose bit 0 asks for 32-bit canvas fields. Zero
// rows-minus-one and columns-minus-one make one tile, followed by the canvas width and height.
// grid(16, 12) is eight bytes, the length the rows with explicit 8-byte extents rely on.
ByteBlock grid(std::uint32_t width, std::uint32_t height, bool wide = false) {
    const int field = wide ? 4 : 2;
    return joined(
        {{0, std::uint8_t(wide ? 1 : 0), 0, 0}, number(width, field), number(height, field)});
}

ByteBlock overlay(std::uint32_t width, std::uint32_t height) {
    // Fill colour, canvas, then the one layer's offset.
    return joined({{0, 0}, number(0xFFFF, 8), number(width, 2), number(height, 2), number(0, 4)});
}

// One iloc extent of the derived item, counted from that item's base offset.
struct Extent {
    std::uint32_t offset;
    std::uint32_t length;
};

// NAL units each after its four-byte length, as an item's coded data holds them.
ByteBlock nal_units(std::initializer_list<ByteBlock> units) {
    ByteBlock data;
    for (const ByteBlock& unit : units) {
        data = joined({data, number(unit.size(), 4), unit});
    }
    return data;
}

// An HEVC decoder configuration: profile and format (21 bytes), four-byte NAL lengths, then one
// array holding the sequence parameter set.
ByteBlock hevc_configuration(const ByteBlock& parameter_set) {
    // After the 20 zero bytes, 0xFF carries the length size and 1 is the array count. 0x80 | 33
    // marks that array complete and of unit type 33. The unit count and the unit's own 16-bit
    // length follow.
    return box("hvcC", joined({{1},
                               ByteBlock(20, 0),
                               {0xFF, 1, 0x80 | 33},
                               number(1, 2),
                               number(parameter_set.size(), 2),
                               parameter_set}));
}

// An AV1 decoder configuration: marker and version, profile and level, format, no initial delay,
// then the OBUs it carries.
ByteBlock av1_configuration(const ByteBlock& obus) {
    return box("av1C", joined({{0x81, 0x08, 0x0C, 0x00}, obus}));
}

// One coded tile (item 1, 64 × 64, its data in mdat) and one derived image (item 2).
struct TwoImages {
    // The defaults make a 16 × 12 grid in idat whose ispe also says 16 × 12, the file
    // GridOfItsImageSize expects to agree. Each row changes only the fields it names.
    std::string_view type = "grid";
    ByteBlock data = grid(16, 12);
    std::optional<std::pair<std::uint32_t, std::uint32_t>> image_size =
        std::pair<std::uint32_t, std::uint32_t>{16, 12};
    int construction_method = 1;  // 0: the data is put in mdat, offsets count from the file start
    std::uint32_t base_offset = 0;
    std::vector<Extent> extents{{0, 0}};  // a length of 0 is the whole source
    // The tile's codec, what its decoder configuration carries (a parameter set for HEVC, OBUs
    // for AV1), its coded data, and whether it has a decoder configuration at all.
    std::string_view tile_type = "hvc1";
    ByteBlock tile_parameter_set = hevc_sequence_parameter_set({64, 64});
    ByteBlock tile_data = nal_units({{0x26, 0x01, 0xAF}});
    bool tile_configured = true;
};

// Lays out ftyp, meta and mdat. Item 1 is the tile, always in mdat. Item 2 is the derived image:
// its data goes in idat for method 1 and after the tile in mdat for method 0. For any other method
// its data is written nowhere.
ByteBlock heif_file(const TwoImages& derived) {
    const ByteBlock ftyp = box(
        "ftyp", joined({type_bytes("heic"), number(0, 4), type_bytes("mif1"), type_bytes("heic")}));
    // Two infe entries of version 2, each holding a 16-bit item ID, a zero protection index, the
    // four-character type and an empty name ended by its zero byte.
    const ByteBlock iinf = full_box(
        "iinf", 0, 0,
        joined({number(2, 2),
                full_box("infe", 2, 0,
                         joined({number(1, 2), number(0, 2), type_bytes(derived.tile_type), {0}})),
                full_box("infe", 2, 0,
                         joined({number(2, 2), number(0, 2), type_bytes(derived.type), {0}}))}));
    ByteBlock extents;
    for (const Extent& extent : derived.extents) {
        extents = joined({extents, number(extent.offset, 4), number(extent.length, 4)});
    }
    // Offsets where mdat's data will start, so the tile and a derived image in mdat can point
    // there: the iloc's own size depends only on the extent count.
    const auto iloc_for = [&](std::uint32_t mdat_data) {
        // Version 1 with 0x44 0x40 gives four-byte offsets, lengths and base offsets, and no index
        // field. Item 1 uses method 0 with one extent covering the tile's data at mdat_data. Item
        // 2's base offset adds the tile's size when its data sits in mdat, so its extent offset 0
        // lands just after the tile.
        return full_box(
            "iloc", 1, 0,
            joined({{0x44, 0x40},
                    number(2, 2),
                    number(1, 2),
                    number(0, 2),
                    number(0, 2),
                    number(mdat_data, 4),
                    number(1, 2),
                    number(0, 4),
                    number(derived.tile_data.size(), 4),
                    number(2, 2),
                    number(std::uint64_t(derived.construction_method), 2),
                    number(0, 2),
                    number(derived.base_offset + (derived.construction_method == 0
                                                      ? mdat_data + derived.tile_data.size()
                                                      : 0),
                           4),
                    number(derived.extents.size(), 2),
                    extents}));
    };
    // Properties 1 and 2 (when configured) are the tile's, the last the derived image's.
    ByteBlock properties = full_box("ispe", 0, 0, joined({number(64, 4), number(64, 4)}));
    // Each ipma entry holds a 16-bit item ID, an association count, then one byte per property
    // index. Here item 1 takes only property 1, its 64 × 64 ispe.
    ByteBlock tile_association{0, 1, 1, 1};
    if (derived.tile_configured) {
        properties = joined({properties, derived.tile_type == "av01"
                                             ? av1_configuration(derived.tile_parameter_set)
                                             : hevc_configuration(derived.tile_parameter_set)});
        // The decoder configuration becomes property 2, so the tile lists two associations, 1 and
        // 2.
        tile_association = {0, 1, 2, 1, 2};
    }
    ByteBlock derived_association{0, 2, 0};  // item 2, no property
    if (derived.image_size) {
        properties =
            joined({properties, full_box("ispe", 0, 0,
                                         joined({number(derived.image_size->first, 4),
                                                 number(derived.image_size->second, 4)}))});
        // tile_association[2] is the tile's association count, which equals its last property
        // index. The derived ispe is therefore property 2 without a configuration and property 3
        // with one.
        derived_association = {0, 2, 1, std::uint8_t(tile_association[2] + 1)};
    }
    // The version-0 ipma starts with a four-byte entry count of 2, one entry per item.
    const ByteBlock iprp = box(
        "iprp", joined({box("ipco", properties),
                        full_box("ipma", 0, 0,
                                 joined({number(2, 4), tile_association, derived_association}))}));
    // An idat box is always written, empty unless the derived data lives there. An idat-relative
    // extent that overruns it therefore reads into iprp, the box written after it.
    const ByteBlock idat =
        box("idat", derived.construction_method == 1 ? derived.data : ByteBlock{});
    const auto meta_for = [&](std::uint32_t mdat_data) {
        return full_box("meta", 0, 0, joined({iinf, iloc_for(mdat_data), idat, iprp}));
    };
    // The iloc's size does not depend on mdat_data, so laying meta out once with 0 measures it
    // exactly. mdat's data then starts after ftyp, meta and mdat's own eight-byte header; ftyp
    // alone is 24 bytes here.
    const auto mdat_data = std::uint32_t(ftyp.size() + meta_for(0).size() + 8);
    const ByteBlock mdat_body =
        joined({derived.tile_data, derived.construction_method == 0 ? derived.data : ByteBlock{}});
    // The derived data comes last in mdat. A base offset pushed 4 bytes further
    // (GridPastTheEndOfTheFile) therefore makes its 8-byte extent end 4 bytes beyond the file.
    return joined({ftyp, meta_for(mdat_data), box("mdat", mdat_body)});
}

struct CanvasCase {
    const char* name;
    TwoImages derived;
    bool agrees;
    friend void PrintTo(const CanvasCase& row, std::ostream* out) { *out << row.name; }
};

class HeifDeclaredSizeTest : public ::testing::TestWithParam<CanvasCase> {};

TEST_P(HeifDeclaredSizeTest, IsTrustedOnlyWhenItMatchesItsImageSize) {
    const ByteBlock file = heif_file(GetParam().derived);
    EXPECT_EQ(heif_declared_sizes_agree(view_of(file)), GetParam().agrees);
}

// GridWithWideFieldsLarger's height 0x10000C has 12 in its low 16 bits, so that row disagrees only
// when the height is read in full 32 bits.
INSTANTIATE_TEST_SUITE_P(
    DerivedImages, HeifDeclaredSizeTest,
    ::testing::Values(
        CanvasCase{"GridOfItsImageSize", {}, true},
        CanvasCase{"GridLargerThanItsImageSize", {.data = grid(14441, 27759)}, false},
        CanvasCase{"GridSmallerThanItsImageSize", {.data = grid(16, 11)}, false},
        CanvasCase{"GridWithWideFields", {.data = grid(16, 12, true)}, true},
        CanvasCase{"GridWithWideFieldsLarger", {.data = grid(16, 0x10000C, true)}, false},
        CanvasCase{"GridWithoutAnImageSize", {.image_size = std::nullopt}, false},
        CanvasCase{"GridTooShortForItsCanvas", {.data = {0, 0, 0, 0, 0, 16}}, false},
        // libheif read these eight bytes from one byte of idat and seven of the next box.
        CanvasCase{"GridReadingPastItsDataBox", {.base_offset = 7, .extents = {{0, 8}}}, false},
        CanvasCase{"GridExtentLongerThanItsDataBox", {.extents = {{0, 9}}}, false},
        CanvasCase{"GridSplitOverTwoExtents", {.extents = {{0, 5}, {5, 3}}}, true},
        CanvasCase{"GridSplitOverTwoExtentsLarger",
                   {.data = grid(16, 4000), .extents = {{0, 5}, {5, 3}}},
                   false},
        CanvasCase{"GridInTheFile", {.construction_method = 0, .extents = {{0, 8}}}, true},
        CanvasCase{"GridInTheFileLarger",
                   {.data = grid(4000, 12), .construction_method = 0, .extents = {{0, 8}}},
                   false},
        CanvasCase{"GridPastTheEndOfTheFile",
                   {.construction_method = 0, .base_offset = 4, .extents = {{0, 8}}},
                   false},
        CanvasCase{"GridInAnotherItem", {.construction_method = 2}, false},
        CanvasCase{"OverlayOfItsImageSize", {.type = "iovl", .data = overlay(16, 12)}, true},
        CanvasCase{
            "OverlayLargerThanItsImageSize", {.type = "iovl", .data = overlay(16, 30000)}, false},
        CanvasCase{
            "MetadataItemWhateverItsBytesSay", {.type = "Exif", .data = grid(14441, 27759)}, true}),
    RowName());

// A parameter set far beyond the tile's 64 × 64 ispe, used both as a configuration and inside the
// tile's own coded data.
const ByteBlock kHugeParameterSet = hevc_sequence_parameter_set({16384, 16384});

// The tile's ispe stays 64 × 64 in every row. A coded 128 × 128 still agrees, while 129 in either
// direction does not. A parameter set found in the coded data counts just as the configured one
// does.
INSTANTIATE_TEST_SUITE_P(
    CodedImages, HeifDeclaredSizeTest,
    testing::Values(
        CanvasCase{"TilePaddedByACodingBlock",
                   {.tile_parameter_set = hevc_sequence_parameter_set({128, 128})},
                   true},
        CanvasCase{"TileWiderThanACodingBlockMore",
                   {.tile_parameter_set = hevc_sequence_parameter_set({129, 64})},
                   false},
        CanvasCase{"TileTallerThanACodingBlockMore",
                   {.tile_parameter_set = hevc_sequence_parameter_set({64, 129})},
                   false},
        CanvasCase{"TileCodedHuge", {.tile_parameter_set = kHugeParameterSet}, false},
        CanvasCase{"TileCodedHugeByASecondParameterSetInItsData",
                   {.tile_data = nal_units({kHugeParameterSet, {0x26, 0x01, 0xAF}})},
                   false},
        CanvasCase{"TileRepeatingItsParameterSetInItsData",
                   {.tile_data = nal_units({hevc_sequence_parameter_set({64, 64}), {0x26, 0x01}})},
                   true},
        // The decoder is never given a unit that runs past the item's data.
        CanvasCase{"TileDataEndingInsideAUnit",
                   {.tile_data = joined({number(400, 4), kHugeParameterSet})},
                   true},
        CanvasCase{"TileParameterSetCutInItsProfile",
                   {.tile_parameter_set = ByteBlock(kHugeParameterSet.begin(),
                                                    kHugeParameterSet.begin() + 9)},
                   false},
        CanvasCase{"TileWithoutDecoderConfiguration", {.tile_configured = false}, false}),
    RowName());

// An OBU of type 1 holding a sequence header, whose coded size is set against the tile's 64 × 64
// ispe.
ByteBlock sequence_header_obu(std::uint64_t width, std::uint64_t height) {
    return av1_obu(1, av1_sequence_header({width, height}));
}

// AV1 carries its sequence header among the OBUs of its data; a configuration may repeat it.
INSTANTIATE_TEST_SUITE_P(
    Av1Images, HeifDeclaredSizeTest,
    testing::Values(
        CanvasCase{"TileOfItsImageSize",
                   {.tile_type = "av01",
                    .tile_parameter_set = {},
                    .tile_data = joined({av1_obu(2, {}), sequence_header_obu(64, 64)})},
                   true},
        CanvasCase{"TileConfiguredAtItsImageSize",
                   {.tile_type = "av01", .tile_parameter_set = sequence_header_obu(64, 64)},
                   true},
        CanvasCase{"TileCodedHuge",
                   {.tile_type = "av01",
                    .tile_parameter_set = {},
                    .tile_data = joined({av1_obu(2, {}), sequence_header_obu(16384, 16384)})},
                   false},
        CanvasCase{"TileConfiguredHuge",
                   {.tile_type = "av01", .tile_parameter_set = sequence_header_obu(16384, 64)},
                   false},
        CanvasCase{"TileWithASequenceHeaderCutShort",
                   {.tile_type = "av01", .tile_parameter_set = {}, .tile_data = av1_obu(1, {0x18})},
                   false}),
    RowName());

// A file holding only ftyp and a meta with one iinf, for item tables that fail to read.
ByteBlock with_meta_item_table(const ByteBlock& iinf_body) {
    return joined({box("ftyp", type_bytes("heic")),
                   full_box("meta", 0, 0, full_box("iinf", 0, 0, iinf_body))});
}

// Each row is shorter than its sizes claim. ftyp's 400 runs past an eight-byte file, and a size of
// 4 is smaller than the box's own header. One infe claims 40 bytes with nothing after its type,
// and a version-2 infe has one byte where its 16-bit item ID goes.
TEST(HeifDeclaredSizes, BoxesThatDoNotReadAreNotTrusted) {
    const std::pair<const char*, ByteBlock> rows[] = {
        {"FileTypeBoxOverrunningTheFile", joined({number(400, 4), type_bytes("ftyp")})},
        {"FileTypeBoxShorterThanItsHeader", joined({number(4, 4), type_bytes("ftyp")})},
        {"ItemTableOverrunningItsBox",
         with_meta_item_table(joined({number(1, 2), number(40, 4), type_bytes("infe")}))},
        {"ItemEntryCutInItsIdentifier",
         with_meta_item_table(joined({number(1, 2), full_box("infe", 2, 0, {0})}))},
    };
    for (const auto& [name, file] : rows) {
        EXPECT_FALSE(heif_declared_sizes_agree(view_of(file))) << name;
    }
}

// Empty input and an ftyp without meta both have no declared sizes to check, and the answer is
// true.
TEST(HeifDeclaredSizes, FilesWithoutMetadataAreLeftToTheDecoder) {
    EXPECT_TRUE(heif_declared_sizes_agree({}));
    const ByteBlock ftyp_only = box("ftyp", type_bytes("heic"));
    EXPECT_TRUE(heif_declared_sizes_agree(view_of(ftyp_only)));
}

// After version and flags, the iloc holds field sizes all 0 and one item (ID 2) with construction
// method 1 and data reference 0. There is no base offset, and an extent count of 0xFFFF whose
// extents take no bytes.
TEST(HeifDeclaredSizes, ExtentsOfNoBytesCannotRepeatASourceEndlessly) {
    // An iloc with every field size 0: each of its 65535 extents would be the whole of idat.
    const ByteBlock iloc = full_box(
        "iloc", 1, 0,
        joined(
            {{0, 0}, number(1, 2), number(2, 2), number(1, 2), number(0, 2), number(0xFFFF, 2)}));
    const ByteBlock iinf =
        full_box("iinf", 0, 0,
                 joined({number(1, 2),
                         full_box("infe", 2, 0,
                                  joined({number(2, 2), number(0, 2), type_bytes("grid"), {0}}))}));
    // No iprp is written, so the grid item has no ispe either; its 16 × 12 canvas sits in idat.
    const ByteBlock file =
        joined({box("ftyp", type_bytes("heic")),
                full_box("meta", 0, 0, joined({iinf, iloc, box("idat", grid(16, 12))}))});
    EXPECT_FALSE(heif_declared_sizes_agree(view_of(file)));
}

}  // namespace
