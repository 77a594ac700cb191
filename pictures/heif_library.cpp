#include "pictures/heif_library.h"

#include <optional>

#include "platform/shared_library.h"

namespace {

// The library's name by its ABI, which has held since libheif 1.0.
constexpr const char* kHeifLibrary = "libheif.so.1";

class LoadedHeif {
  public:
    LoadedHeif() {
        LoadedLibrary loaded = SharedLibrary::open(kHeifLibrary);
        if (!loaded.library) {
            return;
        }
        library_ = std::move(loaded.library);
        const SharedLibrary& l = *library_;
        HeifFunctions& f = functions_;
        decltype(&heif_init) init = nullptr;
        const bool bound =
            l.bind(init, "heif_init") && l.bind(f.heif_context_alloc, "heif_context_alloc") &&
            l.bind(f.heif_context_free, "heif_context_free") &&
            l.bind(f.heif_context_get_primary_image_handle,
                   "heif_context_get_primary_image_handle") &&
            l.bind(f.heif_context_read_from_memory_without_copy,
                   "heif_context_read_from_memory_without_copy") &&
            l.bind(f.heif_context_set_maximum_image_size_limit,
                   "heif_context_set_maximum_image_size_limit") &&
            l.bind(f.heif_decode_image, "heif_decode_image") &&
            l.bind(f.heif_decoding_options_alloc, "heif_decoding_options_alloc") &&
            l.bind(f.heif_decoding_options_free, "heif_decoding_options_free") &&
            l.bind(f.heif_image_get_bits_per_pixel_range, "heif_image_get_bits_per_pixel_range") &&
            l.bind(f.heif_image_get_height, "heif_image_get_height") &&
            l.bind(f.heif_image_get_plane, "heif_image_get_plane") &&
            l.bind(f.heif_image_get_width, "heif_image_get_width") &&
            l.bind(f.heif_image_handle_get_color_profile_type,
                   "heif_image_handle_get_color_profile_type") &&
            l.bind(f.heif_image_handle_get_height, "heif_image_handle_get_height") &&
            l.bind(f.heif_image_handle_get_nclx_color_profile,
                   "heif_image_handle_get_nclx_color_profile") &&
            l.bind(f.heif_image_handle_get_raw_color_profile,
                   "heif_image_handle_get_raw_color_profile") &&
            l.bind(f.heif_image_handle_get_raw_color_profile_size,
                   "heif_image_handle_get_raw_color_profile_size") &&
            l.bind(f.heif_image_handle_get_width, "heif_image_handle_get_width") &&
            l.bind(f.heif_image_handle_has_alpha_channel, "heif_image_handle_has_alpha_channel") &&
            l.bind(f.heif_image_handle_release, "heif_image_handle_release") &&
            l.bind(f.heif_image_is_premultiplied_alpha, "heif_image_is_premultiplied_alpha") &&
            l.bind(f.heif_image_release, "heif_image_release") &&
            l.bind(f.heif_nclx_color_profile_free, "heif_nclx_color_profile_free");
        // The codecs it registers here live for the rest of the process, as the library does.
        started_ = bound && init(nullptr).code == heif_error_Ok;
    }

    bool started() const { return started_; }
    const HeifFunctions& functions() const { return functions_; }

  private:
    std::optional<SharedLibrary> library_;
    HeifFunctions functions_{};
    bool started_ = false;
};

const LoadedHeif& loaded() {
    // Never unloaded: a decode may still run on another thread at exit, and leak checkers can
    // only name the allocations of loaded libraries.
    static const LoadedHeif* const library = new LoadedHeif();
    return *library;
}

}  // namespace

bool load_libheif() {
    return loaded().started();
}

const HeifFunctions& libheif() {
    return loaded().functions();
}
