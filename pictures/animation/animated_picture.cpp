#include "pictures/animation/animated_picture.h"

#include "pictures/animation/gif_frames.h"
#include "pictures/animation/webp_frames.h"
#include "pictures/structure/structure_fits.h"
#include "pictures/webp_decoder.h"

std::optional<AnimatedPicture> animated_picture(ByteView bytes, PictureFormat format) {
    if (format == PictureFormat::webp && webp_is_animated(bytes)) {
        const auto copy = std::make_shared<const ByteBlock>(bytes.begin(), bytes.end());
        return AnimatedPicture{[copy] { return open_webp_animation(view_of(*copy)); },
                               std::make_shared<const SrgbConversion>(
                                   view_of(webp_colour_profile(bytes)), StoredColour::rgb)};
    }
    if (format == PictureFormat::gif && structure_fits(bytes, format) && gif_is_animated(bytes)) {
        const auto copy = std::make_shared<const ByteBlock>(bytes.begin(), bytes.end());
        return AnimatedPicture{[copy] { return open_gif_frames(view_of(*copy)); }, nullptr};
    }
    return std::nullopt;
}
