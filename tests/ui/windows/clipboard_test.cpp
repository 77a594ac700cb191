// Pictures and files through Windows' clipboard under Wine: the blocks other programs exchange
// them in (bitmaps and file lists, read only within their own size whatever their headers
// claim), the frame put there as "PNG" and a bitmap, and what a paste takes from it.

#include "ui/windows/system_clipboard.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pictures/windows/picture_pixels.h"
#include "platform/windows/wide_text.h"
#include "support/byte_fields.h"
#include "support/row_name.h"
#include "support/windows/clipboard_reading.h"
#include "ui/windows/clipboard_blocks.h"

namespace {

// Handed to every decode and to the paste as their background colour; every pixel of the test
// picture carries alpha 0xFF, so each comparison is between opaque pixels.
constexpr std::uint32_t kBackground = 0x102030;

// A small picture whose every pixel differs from its neighbours, 7 × 5 for rows of odd length.
Pixels picture() {
    // Channels sit at bits 16, 8 and 0 under a full alpha byte, and each one stays below 256 (at
    // most 6 × 36 = 216, 4 × 60 = 240, 10 × 20 = 200), so no channel spills into the next; the
    // corner (6, 4) gives 0xFFD8F0C8.
    std::optional<Pixels> pixels = Pixels::make({7, 5});
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            pixels->row(y)[x] = 0xFF000000u | std::uint32_t(x * 36) << 16 |
                                std::uint32_t(y * 60) << 8 | std::uint32_t((x + y) * 20);
        }
    }
    // The pixels are moved out of the optional, so the returned picture is the one just filled.
    return std::move(*pixels);
}

// The picture in a file's bytes, at its own size, by our own decoders.
std::optional<Pixels> decoded(ByteView file, PictureSize size) {
    // The size is given by the caller, so a file that decodes at any other size fails here rather
    // than in the pixel comparison.
    return decode_picture_pixels(file, size, kBackground);
}

// A bitmap's header as another program might write it, for the fields a test rewrites.
ByteBlock dib_header(int width, int height, int bits, std::uint32_t compression,
                     std::size_t pixel_bytes) {
    // The whole block is filled with 0x5A first, so the fields left unset (resolution at 24 and
    // 28, important colours at 36) and every byte after the 40-byte header hold filler rather than
    // zeros.
    ByteBlock dib(40 + pixel_bytes, 0x5A);
    put_little_endian(dib, 0, 40, 4);
    // Width and height are stored as their 32-bit two's complement, so the height -2 reads back as
    // -2 and marks rows stored top row first.
    put_little_endian(dib, 4, std::uint32_t(width), 4);
    put_little_endian(dib, 8, std::uint32_t(height), 4);
    put_little_endian(dib, 12, 1, 2);
    put_little_endian(dib, 14, std::uint32_t(bits), 2);
    put_little_endian(dib, 16, compression, 4);
    // An image size of 0 is allowed for BI_RGB, so the reader has to work out the pixel bytes from
    // width, height and bits.
    put_little_endian(dib, 20, 0, 4);
    // Colours used of 0 means a full palette of 2^bits entries, so 8 bits need 256 × 4 = 1024
    // bytes, which is the 1024 the palette cases add.
    put_little_endian(dib, 32, 0, 4);
    return dib;
}

TEST(ClipboardBlocks, TheFramesBitmapReadsBackAsItsPixels) {
    const Pixels original = picture();
    // The round trip goes from frame to bitmap block, then to a BMP file around that block, then
    // through the decoders, checking all three together.
    const ByteBlock dib = dib_of_picture(original.view());
    const std::optional<ByteBlock> bmp = bmp_file_of_dib(view_of(dib));
    ASSERT_TRUE(bmp);
    const std::optional<Pixels> read = decoded(view_of(*bmp), original.size());
    ASSERT_TRUE(read);
    EXPECT_TRUE(same_pixels(*read, original));
}

// The block comes from a function, not a stored value, because each case's captureless lambda
// converts to a plain function pointer; `taken` says whether bmp_file_of_dib gives a file.
struct BitmapCase {
    const char* name;
    ByteBlock (*dib)();
    bool taken;
    friend void PrintTo(const BitmapCase& row, std::ostream* out) { *out << row.name; }
};

class BitmapFromAnotherProgram : public testing::TestWithParam<BitmapCase> {};

TEST_P(BitmapFromAnotherProgram, IsTakenOnlyWhenTheBlockHoldsWhatItsHeaderClaims) {
    EXPECT_EQ(bmp_file_of_dib(view_of(GetParam().dib())).has_value(), GetParam().taken);
}

// Rows are padded to four bytes: 3 pixels × 3 bytes = 9 become 12, so two rows take 24; at 32
// bits, 3 × 4 = 12 needs no padding; the 4 × 4 8-bit picture takes 16 bytes after its 1024-byte
// palette; BI_BITFIELDS puts three 4-byte masks (12) before 2 × 2 × 4 = 16 pixel bytes; 4000 ×
// 4000 × 4 claims 64,000,000 bytes against 100.
INSTANTIATE_TEST_SUITE_P(
    ClipboardBlocks, BitmapFromAnotherProgram,
    testing::Values(
        BitmapCase{"Rows24BottomFirst", [] { return dib_header(3, 2, 24, BI_RGB, 2 * 12); }, true},
        BitmapCase{"Rows32TopFirst", [] { return dib_header(3, -2, 32, BI_RGB, 2 * 12); }, true},
        BitmapCase{"PaletteOf256", [] { return dib_header(4, 4, 8, BI_RGB, 1024 + 16); }, true},
        BitmapCase{"MasksAfterTheHeader",
                   [] { return dib_header(2, 2, 32, BI_BITFIELDS, 12 + 16); }, true},
        BitmapCase{"ClaimsFourThousandSquareHoldsAHundredBytes",
                   [] { return dib_header(4000, 4000, 32, BI_RGB, 100); }, false},
        // As some writers leave it; the decoders' own check takes it too.
        BitmapCase{"LastRowWithoutItsPadding", [] { return dib_header(3, 2, 24, BI_RGB, 12 + 9); },
                   true},
        BitmapCase{"LastRowShortOfAPixel", [] { return dib_header(3, 2, 24, BI_RGB, 12 + 6); },
                   false},
        BitmapCase{"PaletteMissing", [] { return dib_header(4, 4, 8, BI_RGB, 16); }, false},
        BitmapCase{"MasksMissing", [] { return dib_header(2, 2, 32, BI_BITFIELDS, 16); }, false},
        BitmapCase{"ColoursUsedPastAnyPalette",
                   [] {
                       // 4096 bytes would hold the full 256-entry palette and the pixels.
                       ByteBlock dib = dib_header(2, 2, 8, BI_RGB, 4096);
                       // One million colours used would need 4,000,000 palette bytes, far past the
                       // 4096 held.
                       put_little_endian(dib, 32, 1'000'000, 4);
                       return dib;
                   },
                   false},
        BitmapCase{"HeaderLongerThanTheBlock",
                   [] {
                       // The block is 44 bytes: the 40-byte header and one 32-bit pixel.
                       ByteBlock dib = dib_header(1, 1, 32, BI_RGB, 4);
                       // The header now claims 124 bytes, more than the 44 the block holds.
                       put_little_endian(dib, 0, 124, 4);
                       return dib;
                   },
                   false},
        BitmapCase{"RunLengthCodedPastTheBlock",
                   [] {
                       // The 1024 bytes cover the full palette, which leaves 10 bytes of
                       // run-length data.
                       ByteBlock dib = dib_header(16, 16, 8, BI_RLE8, 1024 + 10);
                       // The image size now claims 10,000 bytes of coded data, against the 10
                       // present.
                       put_little_endian(dib, 20, 10'000, 4);
                       return dib;
                   },
                   false},
        BitmapCase{"NoWidth", [] { return dib_header(0, 2, 24, BI_RGB, 16); }, false},
        BitmapCase{"NoHeight", [] { return dib_header(2, 0, 24, BI_RGB, 16); }, false},
        BitmapCase{"SevenBitsAPixel", [] { return dib_header(2, 2, 7, BI_RGB, 16); }, false},
        BitmapCase{"ShorterThanAnyHeader",
                   [] {
                       // Three bytes, against the 40 that the header's own size field claims.
                       return ByteBlock{40, 0, 0};
                   },
                   false}),
    RowName());

// A wide literal with the NULs inside it, all but the one the compiler ends it with.
template <std::size_t kLength>
std::wstring_view with_nuls(const wchar_t (&text)[kLength]) {
    // kLength counts the terminating NUL the compiler adds, so L"C:\\a.png\0\0" has kLength 11 and
    // gives a view of 10 characters that keeps both written NULs, which constructing from a plain
    // pointer would stop at.
    return {text, kLength - 1};
}

// A file list as Explorer copies files: wide names, each ended by NUL, the list by another.
ByteBlock drop_files_block(std::wstring_view names, bool wide = true) {
    // pFiles is the offset of the names from the start of the block, here right after the header;
    // fWide chooses between UTF-16 names and names of one byte per character.
    DROPFILES header{};
    header.pFiles = sizeof header;
    header.fWide = wide;
    ByteBlock block(sizeof header);
    std::memcpy(block.data(), &header, sizeof header);
    if (wide) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(names.data());
        block.insert(block.end(), bytes, bytes + names.size() * sizeof(wchar_t));
    } else {
        // Each character is cut to its low byte, which keeps only ASCII names intact, as the one
        // narrow case uses.
        for (const wchar_t character : names) {
            block.push_back(std::uint8_t(character));
        }
    }
    return block;
}

// `paths` is the expected result of files_of_drop_list, with backslashes turned to forward
// slashes.
struct FileListCase {
    const char* name;
    ByteBlock (*block)();
    TextList paths;
    friend void PrintTo(const FileListCase& row, std::ostream* out) { *out << row.name; }
};

class FileList : public testing::TestWithParam<FileListCase> {};

TEST_P(FileList, GivesTheNamesItHoldsWhole) {
    EXPECT_EQ(files_of_drop_list(view_of(GetParam().block())), GetParam().paths);
}

// LastNameRunsPastTheEnd ends on "C:\\b" with no NUL, so only the ended name counts; names through
// drop_list_of must come back equal, the Chinese ones included.
INSTANTIATE_TEST_SUITE_P(
    ClipboardBlocks, FileList,
    testing::Values(
        FileListCase{"WideNames",
                     [] { return drop_files_block(with_nuls(L"C:\\图片\\猫.jpg\0D:\\b.png\0\0")); },
                     {"C:/图片/猫.jpg", "D:/b.png"}},
        FileListCase{"NamesOfTheCodePage",
                     [] { return drop_files_block(with_nuls(L"C:\\a.png\0\0"), false); },
                     {"C:/a.png"}},
        FileListCase{"LastNameRunsPastTheEnd",
                     [] { return drop_files_block(with_nuls(L"C:\\a.png\0C:\\b")); },
                     {"C:/a.png"}},
        FileListCase{"ListStartsPastTheEnd",
                     [] {
                         ByteBlock block = drop_files_block(with_nuls(L"C:\\a.png\0\0"));
                         // The offset of the names is moved to 100,000, well past the block's end.
                         put_little_endian(block, 0, 100'000, 4);
                         return block;
                     },
                     {}},
        FileListCase{"ShorterThanItsHeader",
                     [] {
                         // Four bytes, fewer than a DROPFILES header holds.
                         return ByteBlock{20, 0, 0, 0};
                     },
                     {}},
        FileListCase{"MadeByUsFromPaths",
                     [] {
                         return drop_list_of({"C:/图片/猫.jpg", "D:/b.png"});
                     },
                     {"C:/图片/猫.jpg", "D:/b.png"}}),
    RowName());

// A UTF-16 copy of the text plus two zero bytes, the wide NUL that ends CF_UNICODETEXT.
ByteBlock text_bytes(std::wstring_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    ByteBlock block(bytes, bytes + text.size() * sizeof(wchar_t));
    block.insert(block.end(), {0, 0});
    return block;
}

// Registering the same name again gives the same number, so the test and the code it checks agree
// on the formats "PNG" and "JFIF".
UINT format_named(const wchar_t* name) {
    return RegisterClipboardFormatW(name);
}

// Only these three names map to standard formats; any other name is registered as a format of its
// own.
UINT format_of(const std::wstring& name) {
    if (name == L"CF_DIB") {
        return CF_DIB;
    }
    if (name == L"CF_HDROP") {
        return CF_HDROP;
    }
    if (name == L"CF_UNICODETEXT") {
        return CF_UNICODETEXT;
    }
    return format_named(name.c_str());
}

// Formats by name ("CF_DIB", "CF_HDROP" and "CF_UNICODETEXT" for the standard ones) with their
// bytes.
using Offered = std::vector<std::pair<std::wstring, ByteBlock>>;

// A window of the test's own to own the clipboard, which Windows ties to a window.
class SystemClipboard : public testing::Test {
  protected:
    // A 1×1 popup that is never shown; it only needs a handle that OpenClipboard and
    // SetClipboardData can be given.
    SystemClipboard()
        : owner_(CreateWindowExW(0, L"STATIC", L"clipboard owner", WS_POPUP, 0, 0, 1, 1, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr)) {}
    ~SystemClipboard() override { DestroyWindow(owner_); }

    // What another program put there: each format, by its name, with its bytes, in that order.
    void offer(const Offered& formats) {
        // ASSERT_TRUE in a void helper only leaves offer; the test goes on unless it checks
        // HasFatalFailure.
        ASSERT_TRUE(OpenClipboard(owner_));
        // Emptying drops what earlier tests left and makes this window the owner the data is set
        // under.
        EmptyClipboard();
        for (const auto& [name, bytes] : formats) {
            OwnedGlobal memory = global_copy_of(view_of(bytes));
            // Should this fail, the assertion leaves offer with the memory still held by
            // OwnedGlobal, which frees it.
            ASSERT_NE(SetClipboardData(format_of(name), memory.get()), nullptr);
            // Once SetClipboardData succeeds the system owns the memory, so it is let go without
            // being freed.
            static_cast<void>(memory.release());
        }
        CloseClipboard();
    }

    HWND owner() const { return owner_; }

  private:
    HWND owner_;
};

TEST_F(SystemClipboard, ACopyHoldsThePictureAsPngAndAsABitmap) {
    // Text is placed first, so that the end of the test can see a copy clear it.
    offer({{L"CF_UNICODETEXT", text_bytes(L"earlier")}});
    const Pixels original = picture();
    ASSERT_TRUE(copy_picture_to_clipboard(owner(), original.view(), "a picture"));

    // "PNG" is looked up under its registered name, since it has no standard format number.
    const std::optional<ByteBlock> png = clipboard_block(format_named(L"PNG"));
    ASSERT_TRUE(png);
    // Its description as the PNG's own text; the fields are pictures/picture_description's.
    EXPECT_NE(std::string(png->begin(), png->end())
                  .find(std::string("Description\0\0\0\0\0", 16) + "a picture"),
              std::string::npos);
    // The PNG must decode to the same pixels at the same size, not just carry the description
    // text.
    const std::optional<Pixels> from_png = decoded(view_of(*png), original.size());
    ASSERT_TRUE(from_png);
    EXPECT_TRUE(same_pixels(*from_png, original));

    // The bitmap goes through the same path as a bitmap from another program: BMP file first, then
    // the decoders.
    const std::optional<ByteBlock> dib = clipboard_block(CF_DIB);
    ASSERT_TRUE(dib);
    const std::optional<ByteBlock> bmp = bmp_file_of_dib(view_of(*dib));
    ASSERT_TRUE(bmp);
    const std::optional<Pixels> from_dib = decoded(view_of(*bmp), original.size());
    ASSERT_TRUE(from_dib);
    EXPECT_TRUE(same_pixels(*from_dib, original));
    // The earlier text is gone with the rest of what the clipboard held.
    EXPECT_FALSE(clipboard_block(CF_UNICODETEXT));
}

// What another program copied, and what a paste takes from it.
struct PasteCase {
    // `files` is what the paste should give as copied files; when it is empty, the picture is what
    // counts.
    const char* name;
    Offered offered;
    TextList files;
    // The picture's bytes taken as they are; or, with `decodes_to_the_picture`, a file that
    // decodes to the test's picture.
    ByteBlock picture;
    bool decodes_to_the_picture = false;
    friend void PrintTo(const PasteCase& row, std::ostream* out) { *out << row.name; }
};

// These bytes are no real PNG or JPEG, only marked differently, so a paste that matches them
// proves it passed the bytes along without decoding or encoding them.
const ByteBlock kPngBytes{0x89, 'P', 'N', 'G', 1, 2, 3};
const ByteBlock kJpegBytes{0xFF, 0xD8, 0xFF, 4, 5, 6};

class Paste : public SystemClipboard, public testing::WithParamInterface<PasteCase> {};

TEST_P(Paste, TakesWhatTheLinuxPasteTakes) {
    offer(GetParam().offered);

    // The paste reads the clipboard through the fixture's owner window, the same window that
    // offered the data.
    const ClipboardPicture pasted = clipboard_picture(owner(), kBackground);

    EXPECT_EQ(pasted.files, GetParam().files);
    // Only a pasted bitmap is re-encoded, so its bytes cannot be compared as they stand; it is
    // decoded and checked against the test picture instead.
    if (GetParam().decodes_to_the_picture) {
        const Pixels original = picture();
        const std::optional<Pixels> read = decoded(view_of(pasted.picture), original.size());
        ASSERT_TRUE(read);
        EXPECT_TRUE(same_pixels(*read, original));
    } else {
        EXPECT_EQ(pasted.picture, GetParam().picture);
    }
}

// Formats are offered in the listed order, and PNG still wins when it comes after JFIF or the
// bitmap, so the choice goes by format, not by position; files offered after a PNG beat it and
// leave the picture empty; a bitmap whose header claims more than its block holds gives neither
// files nor picture.
INSTANTIATE_TEST_SUITE_P(
    SystemClipboard, Paste,
    testing::Values(
        PasteCase{"PngAsTheSourceEncodedIt", {{L"PNG", kPngBytes}}, {}, kPngBytes},
        PasteCase{"JpegUnderItsWindowsName", {{L"JFIF", kJpegBytes}}, {}, kJpegBytes},
        PasteCase{"PngBeforeJpeg", {{L"JFIF", kJpegBytes}, {L"PNG", kPngBytes}}, {}, kPngBytes},
        PasteCase{"PngBeforeTheBitmap",
                  {{L"CF_DIB", dib_of_picture(picture().view())}, {L"PNG", kPngBytes}},
                  {},
                  kPngBytes},
        PasteCase{"CopiedFilesBeforeAnyPicture",
                  {{L"PNG", kPngBytes}, {L"CF_HDROP", drop_list_of({"C:/图片/猫.jpg"})}},
                  {"C:/图片/猫.jpg"},
                  {}},
        PasteCase{
            "BitmapAloneAsAPng", {{L"CF_DIB", dib_of_picture(picture().view())}}, {}, {}, true},
        PasteCase{"BitmapClaimingMoreThanItsMemoryIsRefused",
                  {{L"CF_DIB", dib_header(4000, 4000, 32, BI_RGB, 100)}},
                  {},
                  {}},
        PasteCase{"TextAloneIsNoPicture", {{L"CF_UNICODETEXT", text_bytes(L"typed")}}, {}, {}}),
    RowName());

// `holds` gives the text and picture flags clipboard_holds should report, in that order.
struct HoldsCase {
    const char* name;
    Offered offered;
    ClipboardHolds holds;
    friend void PrintTo(const HoldsCase& row, std::ostream* out) { *out << row.name; }
};

class Holds : public SystemClipboard, public testing::WithParamInterface<HoldsCase> {};

TEST_P(Holds, TellsTextAndPicturesApart) {
    offer(GetParam().offered);
    const ClipboardHolds holds = clipboard_holds();
    EXPECT_EQ(holds.text, GetParam().holds.text);
    EXPECT_EQ(holds.picture, GetParam().holds.picture);
}

// A bitmap alone counts as a picture, just as a PNG does; an empty clipboard counts as neither.
INSTANTIATE_TEST_SUITE_P(
    SystemClipboard, Holds,
    testing::Values(
        HoldsCase{"Text", {{L"CF_UNICODETEXT", text_bytes(L"typed")}}, {true, false}},
        HoldsCase{"PictureOnly", {{L"PNG", kPngBytes}}, {false, true}},
        HoldsCase{"BitmapOnly", {{L"CF_DIB", dib_of_picture(picture().view())}}, {false, true}},
        HoldsCase{
            "Both", {{L"CF_UNICODETEXT", text_bytes(L"typed")}, {L"PNG", kPngBytes}}, {true, true}},
        HoldsCase{"Nothing", {}, {false, false}}),
    RowName());

}  // namespace
