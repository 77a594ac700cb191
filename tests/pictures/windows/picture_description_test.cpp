// The description in the files the Windows program's own encoders make, read back by the formats'
// own libraries as the program links them: libpng's text chunks, libwebp's demuxer, libjpeg's
// saved markers; and the described file still decodes to the very pixels of the plain one.

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <webp/demux.h>

#include <csetjmp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pictures/picture_description.h"
#include "pictures/windows/picture_pixels.h"
#include "support/row_name.h"

namespace {

constexpr PictureSize kSize{61, 37};

Pixels picture() {
    std::optional<Pixels> pixels = Pixels::make(kSize, PixelAlpha::opaque);
    for (int y = 0; y < kSize.height; ++y) {
        for (int x = 0; x < kSize.width; ++x) {
            pixels->row(y)[x] = 0xFF000000u | std::uint32_t(x * 4) << 16 | std::uint32_t(y * 6);
        }
    }
    return std::move(*pixels);
}

std::string utf8(std::u8string_view text) {
    return std::string(text.begin(), text.end());
}

// Every text of the PNG by libpng, keyword and text; nothing when libpng refused the file.
std::optional<std::vector<std::pair<std::string, std::string>>> png_texts(ByteView png) {
    struct Reading {
        ByteView bytes;
        std::size_t at = 0;
    } reading{png};
    png_structp read = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(read);
    std::optional<std::vector<std::pair<std::string, std::string>>> texts;
    if (setjmp(png_jmpbuf(read)) == 0) {
        png_set_read_fn(read, &reading, [](png_structp from, png_bytep into, png_size_t length) {
            auto* source = static_cast<Reading*>(png_get_io_ptr(from));
            if (length > source->bytes.size() - source->at) {
                png_error(from, "cut short");
            }
            std::copy_n(source->bytes.begin() + std::ptrdiff_t(source->at), length, into);
            source->at += length;
        });
        png_read_info(read, info);
        png_textp text = nullptr;
        int count = 0;
        png_get_text(read, info, &text, &count);
        texts.emplace();
        for (int i = 0; i < count; ++i) {
            texts->emplace_back(text[i].key, std::string(text[i].text, text[i].itxt_length));
        }
    }
    png_destroy_read_struct(&read, &info, nullptr);
    return texts;
}

std::string webp_xmp(ByteView webp) {
    const WebPData data{webp.data(), webp.size()};
    WebPDemuxer* demuxer = WebPDemux(&data);
    std::string xmp;
    WebPChunkIterator chunk;
    if (demuxer != nullptr && (WebPDemuxGetI(demuxer, WEBP_FF_FORMAT_FLAGS) & XMP_FLAG) != 0 &&
        WebPDemuxGetChunk(demuxer, "XMP ", 1, &chunk)) {
        xmp.assign(reinterpret_cast<const char*>(chunk.chunk.bytes), chunk.chunk.size);
        WebPDemuxReleaseChunkIterator(&chunk);
    }
    WebPDemuxDelete(demuxer);
    return xmp;
}

struct JpegFailure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// The APP1 segments' data by libjpeg; nothing when libjpeg refused the file.
std::optional<std::vector<std::string>> jpeg_app1_segments(ByteView jpeg) {
    jpeg_decompress_struct decompress{};
    JpegFailure failure{};
    decompress.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = [](j_common_ptr common) {
        std::longjmp(reinterpret_cast<JpegFailure*>(common->err)->jump, 1);
    };
    std::optional<std::vector<std::string>> segments;
    if (setjmp(failure.jump) == 0) {
        jpeg_create_decompress(&decompress);
        jpeg_mem_src(&decompress, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
        jpeg_save_markers(&decompress, JPEG_APP0 + 1, 0xFFFF);
        if (jpeg_read_header(&decompress, TRUE) == JPEG_HEADER_OK) {
            segments.emplace();
            for (jpeg_saved_marker_ptr marker = decompress.marker_list; marker != nullptr;
                 marker = marker->next) {
                segments->emplace_back(reinterpret_cast<const char*>(marker->data),
                                       marker->data_length);
            }
        }
    }
    jpeg_destroy_decompress(&decompress);
    return segments;
}

const std::string kDescription = utf8(u8"新闻画面：熊猫 <出逃> & \"追捕\" 📺");
const std::string kEscaped = utf8(u8"新闻画面：熊猫 &lt;出逃&gt; &amp; &quot;追捕&quot; 📺");

struct DescribedCase {
    const char* name;
    PictureEncoding encoding;
    friend void PrintTo(const DescribedCase& row, std::ostream* out) { *out << row.name; }
};

class DescribedByOwnEncoder : public testing::TestWithParam<DescribedCase> {
  protected:
    void SetUp() override {
        plain = encode_pixels(original.view(), GetParam().encoding);
        ASSERT_FALSE(plain.empty());
        Result<ByteBlock> made =
            described_picture(view_of(plain), GetParam().encoding, kDescription);
        ASSERT_TRUE(made) << made.failure().describe();
        described = std::move(made).value();
    }

    Pixels original = picture();
    ByteBlock plain;
    ByteBlock described;
};

TEST_P(DescribedByOwnEncoder, DecodesToThePlainFilesPixels) {
    const std::optional<Pixels> from_plain = decode_picture_pixels(view_of(plain), kSize, 0);
    const std::optional<Pixels> from_described =
        decode_picture_pixels(view_of(described), kSize, 0);
    ASSERT_TRUE(from_plain && from_described);
    for (int y = 0; y < kSize.height; ++y) {
        EXPECT_TRUE(std::equal(from_plain->row(y), from_plain->row(y) + kSize.width,
                               from_described->row(y)))
            << "row " << y;
    }
}

TEST_P(DescribedByOwnEncoder, CarriesTheDescriptionWhereTheFormatsLibraryFindsIt) {
    const std::string xmp_value = "<rdf:li xml:lang=\"x-default\">" + kEscaped + "</rdf:li>";
    switch (GetParam().encoding) {
        case PictureEncoding::png: {
            const auto texts = png_texts(view_of(described));
            ASSERT_TRUE(texts);
            ASSERT_EQ(texts->size(), 2u);
            EXPECT_EQ((*texts)[0], std::pair(std::string("Description"), kDescription));
            EXPECT_EQ((*texts)[1].first, "XML:com.adobe.xmp");
            EXPECT_NE((*texts)[1].second.find(xmp_value), std::string::npos);
            return;
        }
        case PictureEncoding::webp:
            EXPECT_NE(webp_xmp(view_of(described)).find(xmp_value), std::string::npos);
            return;
        case PictureEncoding::jpeg: {
            const auto segments = jpeg_app1_segments(view_of(described));
            ASSERT_TRUE(segments);
            ASSERT_EQ(segments->size(), 2u);
            EXPECT_TRUE((*segments)[0].starts_with(std::string("Exif\0\0", 6)));
            EXPECT_NE((*segments)[0].find(kDescription + '\0'), std::string::npos);
            EXPECT_TRUE((*segments)[1].starts_with("http://ns.adobe.com/xap/1.0/"));
            EXPECT_NE((*segments)[1].find(xmp_value), std::string::npos);
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PictureDescription, DescribedByOwnEncoder,
                         testing::Values(DescribedCase{"Png", PictureEncoding::png},
                                         DescribedCase{"Webp", PictureEncoding::webp},
                                         DescribedCase{"Jpeg", PictureEncoding::jpeg}),
                         RowName());

}  // namespace
