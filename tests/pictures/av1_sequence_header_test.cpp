// AV1 sequence headers and the OBUs that carry them: the largest frame read from headers written
// as encoders write them (reduced for still pictures, full with timing, decoder models and
// several operating points) and one from a real encoder's file; OBU streams walked whole or
// refused where a header or size is cut short.

#include "pictures/heif/av1_sequence_header.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "support/codec_header_fixture.h"
#include "support/row_name.h"

namespace {

struct FrameSizeCase {
    const char* name;
    ByteBlock sequence_header;
    std::optional<CodedPictureSize> size;
    friend void PrintTo(const FrameSizeCase& row, std::ostream* out) { *out << row.name; }
};

class Av1MaxFrameSize : public testing::TestWithParam<FrameSizeCase> {};

TEST_P(Av1MaxFrameSize, IsReadFromTheSequenceHeader) {
    EXPECT_EQ(av1_max_frame_size(view_of(GetParam().sequence_header)), GetParam().size);
}

// The header libaom (through heif-enc) wrote for a 16 × 12 picture in 4:2:2.
const ByteBlock kLibaomStill = {0x58, 0x0c, 0xfe, 0xd8, 0x90, 0x20, 0x20, 0x69};

ByteBlock cut(const ByteBlock& bytes, std::size_t keep) {
    return {bytes.begin(), bytes.begin() + std::ptrdiff_t(keep)};
}

INSTANTIATE_TEST_SUITE_P(
    Headers, Av1MaxFrameSize,
    testing::Values(FrameSizeCase{"FromAnEncodersFile", kLibaomStill, CodedPictureSize{16, 12}},
                    FrameSizeCase{"ReducedForAStill", av1_sequence_header({4032, 3024}),
                                  CodedPictureSize{4032, 3024}},
                    FrameSizeCase{"Full", av1_sequence_header({640, 480, false}),
                                  CodedPictureSize{640, 480}},
                    FrameSizeCase{"FullWithTimingAndThreeOperatingPoints",
                                  av1_sequence_header({1920, 1080, false, true, 3}),
                                  CodedPictureSize{1920, 1080}},
                    FrameSizeCase{"TheLargestThereCanBe", av1_sequence_header({65536, 65536}),
                                  CodedPictureSize{65536, 65536}},
                    FrameSizeCase{"CutBeforeItsSize",
                                  cut(av1_sequence_header({640, 480, false}), 3), std::nullopt},
                    FrameSizeCase{"Empty", ByteBlock{}, std::nullopt}),
    RowName());

using Obus = std::vector<std::pair<int, ByteBlock>>;

struct ObuCase {
    const char* name;
    ByteBlock stream;
    bool whole;
    Obus obus;  // those visited before any failure
    friend void PrintTo(const ObuCase& row, std::ostream* out) { *out << row.name; }
};

class Av1Obus : public testing::TestWithParam<ObuCase> {};

TEST_P(Av1Obus, AreVisitedInOrderUntilOneDoesNotRead) {
    Obus visited;
    const bool whole = for_each_obu(view_of(GetParam().stream), [&](int type, ByteView payload) {
        visited.emplace_back(type, ByteBlock(payload.begin(), payload.end()));
    });
    EXPECT_EQ(whole, GetParam().whole);
    EXPECT_EQ(visited, GetParam().obus);
}

ByteBlock joined(const ByteBlock& first, const ByteBlock& second) {
    ByteBlock both = first;
    both.insert(both.end(), second.begin(), second.end());
    return both;
}

const ByteBlock kLongPayload(300, 7);  // a size of two base-128 bytes

INSTANTIATE_TEST_SUITE_P(
    Streams, Av1Obus,
    testing::Values(
        ObuCase{"TemporalDelimiterThenHeader",
                joined(av1_obu(2, {}), av1_obu(1, kLibaomStill)),
                true,
                {{2, {}}, {1, kLibaomStill}}},
        ObuCase{"WithAnExtensionByte", av1_obu(6, {1, 2, 3}, true, true), true, {{6, {1, 2, 3}}}},
        ObuCase{"LastWithoutASizeField",
                joined(av1_obu(1, kLibaomStill), av1_obu(6, {9, 9}, false)),
                true,
                {{1, kLibaomStill}, {6, {9, 9}}}},
        ObuCase{"WithALongSize", av1_obu(6, kLongPayload), true, {{6, kLongPayload}}},
        ObuCase{"SizeOverrunningTheStream",
                joined(av1_obu(2, {}), cut(av1_obu(1, kLibaomStill), 6)),
                false,
                {{2, {}}}},
        ObuCase{"SizeCutShort", ByteBlock{0x32, 0x80}, false, {}},
        ObuCase{"ExtensionByteCutShort", ByteBlock{0x36}, false, {}}),
    RowName());

}  // namespace
