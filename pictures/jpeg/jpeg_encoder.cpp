#include "pictures/jpeg/jpeg_encoder.h"

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE declared before it
#include <new>
#include <type_traits>
#include <vector>

#include <jpeglib.h>

#include "pictures/rgb_rows.h"

namespace {

// libjpeg hands the error manager back to its callbacks; the jump buffer travels with it.
struct ErrorTrap {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jump_back(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorTrap*>(info->err)->jump, 1);
}

void stay_silent(j_common_ptr) {}

// libjpeg's destination writing into a block a buffer at a time. libjpeg is C: a failure to grow
// the block goes back through its own error path, never as an exception through its frames.
class BlockDestination {
  public:
    explicit BlockDestination(ByteBlock& block) : block_(&block) {
        manager_.init_destination = start;
        manager_.empty_output_buffer = pass_on_full_buffer;
        manager_.term_destination = pass_on_rest;
    }

    void attach(jpeg_compress_struct& info) { info.dest = &manager_; }

  private:
    static BlockDestination& of(j_compress_ptr info) {
        return *reinterpret_cast<BlockDestination*>(info->dest);
    }

    static void start(j_compress_ptr info) {
        BlockDestination& self = of(info);
        self.manager_.next_output_byte = self.buffer_;
        self.manager_.free_in_buffer = sizeof self.buffer_;
    }

    static void append(j_compress_ptr info, std::size_t count) {
        BlockDestination& self = of(info);
        bool appended = true;
        try {
            self.block_->insert(self.block_->end(), self.buffer_, self.buffer_ + count);
        } catch (const std::bad_alloc&) {
            appended = false;
        }
        if (!appended) {
            info->err->error_exit(reinterpret_cast<j_common_ptr>(info));
        }
    }

    static boolean pass_on_full_buffer(j_compress_ptr info) {
        append(info, sizeof of(info).buffer_);
        start(info);
        return TRUE;
    }

    static void pass_on_rest(j_compress_ptr info) {
        BlockDestination& self = of(info);
        append(info, sizeof self.buffer_ - self.manager_.free_in_buffer);
    }

    // First, in a class of standard layout: libjpeg's pointer to the manager is this object's.
    jpeg_destination_mgr manager_{};
    ByteBlock* block_;
    JOCTET buffer_[16384];
};
static_assert(std::is_standard_layout_v<BlockDestination>);

// Owns one compress object for one picture.
class Compressor {
  public:
    Compressor() {
        info_.err = jpeg_std_error(&trap_.manager);
        trap_.manager.error_exit = jump_back;
        trap_.manager.output_message = stay_silent;
    }
    ~Compressor() { jpeg_destroy_compress(&info_); }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    // Runs `step`, which calls into libjpeg, and tells whether it ran to its end. A libjpeg error
    // comes back here by longjmp, so `step` keeps only trivially destructible locals: no
    // destructor can be skipped.
    bool run(auto&& step) {
        if (setjmp(trap_.jump) != 0) {
            return false;
        }
        step();
        return true;
    }

    jpeg_compress_struct& info() { return info_; }

  private:
    ErrorTrap trap_{};
    jpeg_compress_struct info_{};
};

}  // namespace

ByteBlock encode_jpeg(const PixelView& picture, int quality) {
    if (!encodable_opaque(picture)) {
        return {};
    }
    ByteBlock jpeg;
    std::vector<std::uint8_t> row(std::size_t(picture.width) * 3);
    BlockDestination destination(jpeg);
    Compressor compressor;
    jpeg_compress_struct& info = compressor.info();
    const bool written = compressor.run([&] {
        jpeg_create_compress(&info);
        destination.attach(info);
        info.image_width = JDIMENSION(picture.width);
        info.image_height = JDIMENSION(picture.height);
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, quality, TRUE);
        jpeg_start_compress(&info, TRUE);
        while (info.next_scanline < info.image_height) {
            pack_rgb_row(picture.row(int(info.next_scanline)), picture.width, row.data());
            JSAMPROW rows[] = {row.data()};
            jpeg_write_scanlines(&info, rows, 1);
        }
        jpeg_finish_compress(&info);
    });
    return written ? jpeg : ByteBlock();
}
