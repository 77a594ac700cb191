// The coded picture size read from HEVC sequence parameter sets: written as encoders write them
// (sub-layers, 4:4:4, emulation-prevention bytes), one taken from a real encoder's file, and ones
// that are cut, absurd or no parameter set at all.

#include "pictures/heif/hevc_parameter_set.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/codec_header_fixture.h"
#include "support/row_name.h"

namespace {

struct SizeCase {
    const char* name;
    ByteBlock nal_unit;
    std::optional<CodedPictureSize> size;
    friend void PrintTo(const SizeCase& row, std::ostream* out) { *out << row.name; }
};

class HevcCodedPictureSize : public testing::TestWithParam<SizeCase> {};

TEST_P(HevcCodedPictureSize, IsReadFromTheParameterSet) {
    EXPECT_EQ(hevc_coded_picture_size(view_of(GetParam().nal_unit)), GetParam().size);
}

// The parameter set heif-enc (x265) wrote for a 16 × 12 picture coded as one 64 × 64 tile: its
// zero-filled profile fields carry emulation-prevention bytes (the 03s).
const ByteBlock kX265Tile = {0x42, 0x01, 0x01, 0x04, 0x08, 0x00, 0x00, 0x03, 0x00, 0x9d, 0xb8,
                             0x00, 0x00, 0x03, 0x00, 0x00, 0x1e, 0xa0, 0x20, 0x81, 0x04, 0xd9,
                             0x6e, 0xaa, 0xe9, 0xae, 0x6e, 0x04, 0x04, 0x0c, 0x08, 0x00, 0x00,
                             0x03, 0x00, 0x08, 0x00, 0x00, 0x03, 0x00, 0x08, 0x40};

ByteBlock with_type(ByteBlock nal_unit, int type) {
    nal_unit.at(0) = std::uint8_t(type << 1);
    return nal_unit;
}

INSTANTIATE_TEST_SUITE_P(
    ParameterSets, HevcCodedPictureSize,
    testing::Values(
        SizeCase{"FromAnEncodersFile", kX265Tile, CodedPictureSize{64, 64}},
        SizeCase{"Plain", hevc_sequence_parameter_set({4032, 3024}), CodedPictureSize{4032, 3024}},
        SizeCase{"WithSubLayers", hevc_sequence_parameter_set({512, 512, 3}),
                 CodedPictureSize{512, 512}},
        SizeCase{"WithSevenSubLayers", hevc_sequence_parameter_set({8, 16, 7}),
                 CodedPictureSize{8, 16}},
        SizeCase{"FourFourFour", hevc_sequence_parameter_set({640, 480, 0, 3}),
                 CodedPictureSize{640, 480}},
        SizeCase{"AbsurdlyLarge", hevc_sequence_parameter_set({1 << 20, 1 << 20}),
                 CodedPictureSize{1 << 20, 1 << 20}},
        SizeCase{"WiderThanAnyFieldCanBe",
                 hevc_sequence_parameter_set({std::uint64_t{1} << 40, 64}), std::nullopt},
        SizeCase{"CutInItsProfile", ByteBlock(kX265Tile.begin(), kX265Tile.begin() + 9),
                 std::nullopt},
        SizeCase{"APictureParameterSet", with_type(kX265Tile, 34), std::nullopt},
        SizeCase{"HeaderOnly", ByteBlock{0x42}, std::nullopt}),
    RowName());

}  // namespace
