#pragma once
// libheif, loaded the first time a HEIF or AVIF picture is read instead of when the program
// starts. Linked to the program, it and the HEVC and AV1 codec libraries it pulls in would load
// at every start, before the window can show, for a kind of picture most starts never see.

#include <libheif/heif.h>

#include "platform/shared_library.h"
#include "text/text.h"

// The functions the decoder calls, under their own names.
#define ORVANEL_HEIF_FUNCTIONS(X)                   \
    X(heif_context_alloc)                           \
    X(heif_context_free)                            \
    X(heif_context_get_primary_image_handle)        \
    X(heif_context_read_from_memory_without_copy)   \
    X(heif_context_set_maximum_image_size_limit)    \
    X(heif_decode_image)                            \
    X(heif_decoding_options_alloc)                  \
    X(heif_decoding_options_free)                   \
    X(heif_image_get_bits_per_pixel_range)          \
    X(heif_image_get_height)                        \
    X(heif_image_get_plane)                         \
    X(heif_image_get_width)                         \
    X(heif_image_handle_get_color_profile_type)     \
    X(heif_image_handle_get_height)                 \
    X(heif_image_handle_get_nclx_color_profile)     \
    X(heif_image_handle_get_raw_color_profile)      \
    X(heif_image_handle_get_raw_color_profile_size) \
    X(heif_image_handle_get_width)                  \
    X(heif_image_handle_has_alpha_channel)          \
    X(heif_image_handle_release)                    \
    X(heif_image_is_premultiplied_alpha)            \
    X(heif_image_release)                           \
    X(heif_nclx_color_profile_free)

struct HeifFunctions {
    ORVANEL_HEIF_FUNCTIONS(ORVANEL_FUNCTION_POINTER)
};

// Loads and starts libheif on the first call, once for the whole program and safely from any
// thread; false when it cannot be loaded, lacks one of the functions or does not start.
bool load_libheif();

// Empty once load_libheif() has come back true; otherwise which library could not be loaded,
// which function it lacks or why it did not start.
Text libheif_load_error();

// The functions, once load_libheif() has come back true; every libheif object there is was made
// after that, so their owners call through this alone.
const HeifFunctions& libheif();
