#pragma once
// libheif, loaded the first time a HEIF or AVIF picture is read instead of when the program
// starts. Linked to the program, it and the HEVC and AV1 codec libraries it pulls in would load
// at every start, before the window can show, for a kind of picture most starts never see.

#include <libheif/heif.h>

// The functions the decoder calls, under their own names.
struct HeifFunctions {
    decltype(&::heif_context_alloc) heif_context_alloc;
    decltype(&::heif_context_free) heif_context_free;
    decltype(&::heif_context_get_primary_image_handle) heif_context_get_primary_image_handle;
    decltype(&::heif_context_read_from_memory_without_copy)
        heif_context_read_from_memory_without_copy;
    decltype(&::heif_context_set_maximum_image_size_limit)
        heif_context_set_maximum_image_size_limit;
    decltype(&::heif_decode_image) heif_decode_image;
    decltype(&::heif_decoding_options_alloc) heif_decoding_options_alloc;
    decltype(&::heif_decoding_options_free) heif_decoding_options_free;
    decltype(&::heif_image_get_bits_per_pixel_range) heif_image_get_bits_per_pixel_range;
    decltype(&::heif_image_get_height) heif_image_get_height;
    decltype(&::heif_image_get_plane) heif_image_get_plane;
    decltype(&::heif_image_get_width) heif_image_get_width;
    decltype(&::heif_image_handle_get_color_profile_type) heif_image_handle_get_color_profile_type;
    decltype(&::heif_image_handle_get_height) heif_image_handle_get_height;
    decltype(&::heif_image_handle_get_nclx_color_profile) heif_image_handle_get_nclx_color_profile;
    decltype(&::heif_image_handle_get_raw_color_profile) heif_image_handle_get_raw_color_profile;
    decltype(&::heif_image_handle_get_raw_color_profile_size)
        heif_image_handle_get_raw_color_profile_size;
    decltype(&::heif_image_handle_get_width) heif_image_handle_get_width;
    decltype(&::heif_image_handle_has_alpha_channel) heif_image_handle_has_alpha_channel;
    decltype(&::heif_image_handle_release) heif_image_handle_release;
    decltype(&::heif_image_is_premultiplied_alpha) heif_image_is_premultiplied_alpha;
    decltype(&::heif_image_release) heif_image_release;
    decltype(&::heif_nclx_color_profile_free) heif_nclx_color_profile_free;
};

// Loads and starts libheif on the first call, once for the whole program and safely from any
// thread; false when it cannot be loaded, lacks one of the functions or does not start.
bool load_libheif();

// The functions, once load_libheif() has come back true; every libheif object there is was made
// after that, so their owners call through this alone.
const HeifFunctions& libheif();
