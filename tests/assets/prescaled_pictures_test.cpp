// The block of prescaled built-in pictures the program carries, and how lookups treat blocks
// that do not fit the pictures asked for.

#include "pictures/prescaled_pictures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "assets/prescaled/prescaled_built_in_pictures.h"
#include "frame/built_in_picture_decoding.h"
#include "pictures/picture_format.h"
#include "support/row_name.h"

namespace {

// True when the frame's pixel memory starts inside the block's byte range, meaning the image was
// built over the block's bytes rather than decoded into memory of its own; an empty block gives
// false.
bool lies_in(const QImage& frame, ByteView block) {
    const auto* bits = frame.constBits();
    return bits >= block.data() && bits < block.data() + block.size();
}

// Only rows whose picture is sniffed as JPEG are compared; rows without a picture function, or in
// another format, are skipped. `compared` must end above zero so that a table with no such rows
// fails rather than passing with nothing checked.
TEST(PrescaledBuiltInPictures, AreTakenFromTheBlockAndAreExactlyWhatTheDecoderMakes) {
    const ByteView block = assets::prescaled_built_in_pictures();
    BuiltInPictureDecoding decoded;
    // The same decoding type, given the block, takes frames from it; the one without a block
    // decodes every picture.
    BuiltInPictureDecoding prescaled(block);
    int compared = 0;
    for (const ControlSpec& row : control_table()) {
        if (row.picture == nullptr || sniff_picture_format(row.picture()) != PictureFormat::jpeg) {
            continue;
        }
        const auto from_decoder = decoded.take(row.name);
        const auto from_block = prescaled.take(row.name);
        ASSERT_NE(from_decoder, nullptr) << control_name(row.name);
        ASSERT_NE(from_block, nullptr) << control_name(row.name);
        EXPECT_TRUE(lies_in(from_block->frame(), block)) << control_name(row.name);
        // QImage equality compares size, format and every pixel, so the prescaled frame must match
        // the decoder's output exactly.
        EXPECT_EQ(from_block->frame(), from_decoder->frame()) << control_name(row.name);
        ++compared;
    }
    EXPECT_GT(compared, 0);
}

// A block of one 3 × 2 frame under `kKey`, made from `kSource`.
const std::uint8_t kSource[] = {1, 2, 3, 4, 5};
constexpr std::uint32_t kKey = 7;

// One 3 × 2 entry, filled with one colour except the bottom-right pixel, so a lookup that swaps or
// flips the frame shows up in the pixel checks.
ByteBlock small_block() {
    QImage frame(3, 2, QImage::Format_RGB32);
    frame.fill(qRgb(10, 20, 30));
    frame.setPixel(2, 1, qRgb(200, 100, 50));
    return pack_prescaled_pictures({{kKey, ByteView(kSource), frame}});
}

// Copies into 16-byte aligned storage, as embedded blocks are.
struct AlignedBlock {
    // Rounds up to whole 16-byte words: 33 bytes give (33 + 15) / 16 = 3 words, 48 bytes. The view
    // keeps the true size, so the padding is not seen, and memcpy is skipped for an empty block
    // because an empty vector's data() may be null.
    explicit AlignedBlock(const ByteBlock& bytes) : words((bytes.size() + 15) / 16) {
        if (!bytes.empty()) {
            std::memcpy(words.data(), bytes.data(), bytes.size());
        }
        view = ByteView(reinterpret_cast<const std::uint8_t*>(words.data()), bytes.size());
    }
    // Because the element type is 16-byte aligned, the vector's storage starts on a 16-byte
    // boundary.
    struct alignas(16) Word {
        std::uint8_t bytes[16];
    };
    std::vector<Word> words;
    ByteView view;
};

// The good case: the same key, the same source bytes and the same size as packed, so the frame
// comes back with both of its colours in place.
TEST(PrescaledPictureLookup, FindsTheFrameMadeFromTheSameBytesAtTheSameSize) {
    const AlignedBlock block(small_block());
    const QImage frame = find_prescaled_picture(block.view, kKey, kSource, {3, 2});
    ASSERT_EQ(frame.size(), QSize(3, 2));
    EXPECT_EQ(frame.pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(frame.pixel(2, 1), qRgb(200, 100, 50));
}

// One way a lookup must fail. The defaults are the good key, size and source, so each row changes
// one thing: either it damages the block or it asks for something else.
struct Mismatch {
    const char* name;
    std::function<void(ByteBlock&)> damage;  // applied to the good block
    std::uint32_t key = kKey;
    QSize size{3, 2};
    ByteBlock source{std::begin(kSource), std::end(kSource)};
    // gtest prints the row by its name in failure messages, not as raw bytes.
    friend void PrintTo(const Mismatch& row, std::ostream* out) { *out << row.name; }
};

// Writes little-endian, low byte first: 0x01020304 at `at` becomes 04 03 02 01. The caller keeps
// at + 4 within the block.
void set_u32(ByteBlock& block, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        block[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

constexpr std::size_t kEntry = 8;  // the first entry follows the magic and the count

// The first six rows damage the packed block. The last four leave it whole and ask with another
// key, size or source.
const Mismatch kMismatches[] = {
    {"EmptyBlock", [](ByteBlock& b) { b.clear(); }},
    {"WrongMagic", [](ByteBlock& b) { b[0] = 'X'; }},
    {"CountBeyondTheBlock", [](ByteBlock& b) { set_u32(b, 4, 0x7fffffff); }},
    {"PixelsCutShort", [](ByteBlock& b) { b.resize(b.size() - 1); }},
    {"OffsetPastTheEnd", [](ByteBlock& b) { set_u32(b, kEntry + 24, 0xfffffff0); }},
    {"HugeFrameThatWouldWrapTheSizeCheck",
     [](ByteBlock& b) {
         // The fields at +4 and +8 are set to the same values the row asks for as its size, so a
         // size mismatch cannot reject the entry; only the block's bounds checks can.
         set_u32(b, kEntry + 4, 0x40000000);
         set_u32(b, kEntry + 8, 0x40000000);
     },
     kKey, QSize(0x40000000, 0x40000000)},
    {"OtherKey", [](ByteBlock&) {}, kKey + 1},
    {"OtherSize", [](ByteBlock&) {}, kKey, QSize(2, 3)},
    {"OtherSourceBytes", [](ByteBlock&) {}, kKey, QSize(3, 2), ByteBlock{1, 2, 3, 4, 6}},
    {"LongerSource", [](ByteBlock&) {}, kKey, QSize(3, 2), ByteBlock{1, 2, 3, 4, 5, 6}},
};

class PrescaledPictureMismatch : public ::testing::TestWithParam<Mismatch> {};

// The damage is applied before the aligned copy, so the view sees the damaged length. A null
// QImage is what sends the caller to decoding.
TEST_P(PrescaledPictureMismatch, GivesNoFrameSoThePictureIsDecoded) {
    ByteBlock bytes = small_block();
    GetParam().damage(bytes);
    const AlignedBlock block(bytes);
    EXPECT_TRUE(find_prescaled_picture(block.view, GetParam().key, view_of(GetParam().source),
                                       GetParam().size)
                    .isNull());
}

// Makes one test per row of kMismatches.
INSTANTIATE_TEST_SUITE_P(Blocks, PrescaledPictureMismatch, ::testing::ValuesIn(kMismatches),
                         RowName());

}  // namespace
