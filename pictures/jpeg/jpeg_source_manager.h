#pragma once
// The libjpeg source manager of our own sources, which carries its owner to libjpeg's callbacks.
// The owner's `boolean fill_buffer(j_decompress_ptr)` always brings bytes: the data asked for, or
// at the end the two bytes of kJpegEndOfImage.

#include <cstddef>
#include <cstdio>  // jpeglib.h needs FILE declared before it

#include <jpeglib.h>

// What a source ends its stream with, as libjpeg's own sources end a cut file: an EOI of its own,
// so the picture decodes as far as it goes.
inline constexpr JOCTET kJpegEndOfImage[2] = {0xFF, 0xD9};

template <typename Owner>
class OwnedSourceManager {
  public:
    explicit OwnedSourceManager(Owner& owner) : owner_(&owner) {
        pub_.init_source = [](j_decompress_ptr) {};
        pub_.fill_input_buffer = fill;
        pub_.skip_input_data = skip;
        pub_.resync_to_restart = jpeg_resync_to_restart;
        pub_.term_source = [](j_decompress_ptr) {};
    }
    OwnedSourceManager(const OwnedSourceManager&) = delete;
    OwnedSourceManager& operator=(const OwnedSourceManager&) = delete;

    // Makes this the source of `info`, which must not outlive it.
    void attach(jpeg_decompress_struct& info) { info.src = &pub_; }
    jpeg_source_mgr& pub() { return pub_; }

  private:
    // libjpeg hands back the `pub_` it was given, the first member of this standard-layout class.
    static OwnedSourceManager& of(j_decompress_ptr info) {
        return *reinterpret_cast<OwnedSourceManager*>(info->src);
    }

    static boolean fill(j_decompress_ptr info) { return of(info).owner_->fill_buffer(info); }

    // Skips `count` bytes, filling as often as needed; each fill brings at least two bytes, so
    // this ends.
    static void skip(j_decompress_ptr info, long count) {
        if (count <= 0) {
            return;
        }
        jpeg_source_mgr& source = *info->src;
        auto left = static_cast<std::size_t>(count);
        while (left > source.bytes_in_buffer) {
            left -= source.bytes_in_buffer;
            source.bytes_in_buffer = 0;
            (void)source.fill_input_buffer(info);
        }
        source.next_input_byte += left;
        source.bytes_in_buffer -= left;
    }

    jpeg_source_mgr pub_{};
    Owner* owner_;
};
