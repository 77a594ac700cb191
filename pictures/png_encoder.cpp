#include "pictures/png_encoder.h"

#include <csetjmp>
#include <new>
#include <vector>

#include <png.h>

#include "pictures/rgb_rows.h"

namespace {

[[noreturn]] void jump_out(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void stay_silent(png_structp, png_const_charp) {}

// libpng is C: a failure to grow the block goes back through its own error path, never as an
// exception through its frames.
void append_to_block(png_structp png, png_bytep data, std::size_t count) {
    auto* block = static_cast<ByteBlock*>(png_get_io_ptr(png));
    bool appended = true;
    try {
        block->insert(block->end(), data, data + count);
    } catch (const std::bad_alloc&) {
        appended = false;
    }
    if (!appended) {
        png_error(png, "out of memory");
    }
}

// The block needs no flushing; without a function of its own libpng would take the I/O pointer
// for a C stream.
void flush_nothing(png_structp) {}

// Owns libpng's write and info structures for one picture.
class PngWriter {
  public:
    PngWriter()
        : png_(png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, jump_out, stay_silent)),
          info_(png_ == nullptr ? nullptr : png_create_info_struct(png_)) {}
    ~PngWriter() { png_destroy_write_struct(&png_, &info_); }
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    bool made() const { return png_ != nullptr && info_ != nullptr; }

    // Runs `step`, which calls into libpng, and tells whether it ran to its end. A libpng error
    // comes back here by longjmp, so `step` keeps only trivially destructible locals: no
    // destructor can be skipped.
    bool run(auto&& step) {
        if (setjmp(png_jmpbuf(png_)) != 0) {
            return false;
        }
        step();
        return true;
    }

    png_structp png() { return png_; }
    png_infop info() { return info_; }

  private:
    png_structp png_;
    png_infop info_;
};

}  // namespace

ByteBlock encode_png(const PixelView& picture, int compression_level) {
    if (!encodable_opaque(picture)) {
        return {};
    }
    ByteBlock png;
    std::vector<std::uint8_t> row(std::size_t(picture.width) * 3);
    PngWriter writer;
    if (!writer.made()) {
        return {};
    }
    const bool written = writer.run([&] {
        png_set_write_fn(writer.png(), &png, append_to_block, flush_nothing);
        png_set_compression_level(writer.png(), compression_level);
        png_set_IHDR(writer.png(), writer.info(), png_uint_32(picture.width),
                     png_uint_32(picture.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(writer.png(), writer.info());
        for (int y = 0; y < picture.height; ++y) {
            pack_rgb_row(picture.row(y), picture.width, row.data());
            png_write_row(writer.png(), row.data());
        }
        png_write_end(writer.png(), nullptr);
    });
    return written ? png : ByteBlock();
}
