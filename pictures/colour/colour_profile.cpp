#include "pictures/colour/colour_profile.h"

#include <algorithm>
#include <bit>
#include <string_view>
#include <vector>

#include "pictures/pixel_arithmetic.h"

namespace {

// A box pixel is a native number 0xAARRGGBB; these are its bytes in memory.
constexpr bool kLittleEndian = std::endian::native == std::endian::little;
constexpr cmsUInt32Number kRgb32 = kLittleEndian ? TYPE_BGRA_8 : TYPE_ARGB_8;

cmsColorSpaceSignature colour_space_for(StoredColour stored) {
    switch (stored) {
        case StoredColour::grey:
            return cmsSigGrayData;
        case StoredColour::cmyk:
        case StoredColour::inverted_cmyk:
            return cmsSigCmykData;
        default:
            return cmsSigRgbData;
    }
}

// Profiles of devices and colour spaces describe a picture's pixels; links, abstract and named
// colour profiles do not.
bool describes_pixels(cmsHPROFILE profile) {
    switch (cmsGetDeviceClass(profile)) {
        case cmsSigInputClass:
        case cmsSigDisplayClass:
        case cmsSigOutputClass:
        case cmsSigColorSpaceClass:
            return true;
        default:
            return false;
    }
}

// Every sRGB profile in circulation says so at the start of its description; converting with
// one would only add rounding.
bool is_srgb(cmsHPROFILE profile) {
    char description[64] = {};
    const cmsUInt32Number length = cmsGetProfileInfoASCII(profile, cmsInfoDescription, "en", "US",
                                                          description, sizeof description);
    return length > 0 && std::string_view(description).starts_with("sRGB");
}

LcmsProfile usable_profile(cmsContext context, ByteView icc, StoredColour stored) {
    if (context == nullptr || icc.empty() || icc.size() > 0xFFFFFFFFu) {
        return nullptr;
    }
    LcmsProfile profile(
        cmsOpenProfileFromMemTHR(context, icc.data(), static_cast<cmsUInt32Number>(icc.size())));
    if (profile == nullptr || cmsGetColorSpace(profile.get()) != colour_space_for(stored) ||
        !describes_pixels(profile.get()) || is_srgb(profile.get())) {
        return nullptr;
    }
    return profile;
}

cmsUInt32Number input_format(StoredColour stored) {
    switch (stored) {
        case StoredColour::grey:
            return TYPE_GRAY_8;
        case StoredColour::cmyk:
            return TYPE_CMYK_8;
        case StoredColour::inverted_cmyk:
            return TYPE_CMYK_8_REV;
        default:
            return kRgb32;
    }
}

cmsUInt32Number output_format(StoredColour stored) {
    return stored == StoredColour::rgb ? kRgb32 : TYPE_RGB_8;
}

constexpr std::uint32_t argb(unsigned alpha, unsigned red, unsigned green, unsigned blue) {
    return alpha << 24 | red << 16 | green << 8 | blue;
}

constexpr unsigned channel(std::uint32_t pixel, int shift) {
    return (pixel >> shift) & 0xFF;
}

}  // namespace

SrgbConversion::SrgbConversion(ByteView icc, StoredColour stored) : stored_(stored) {
    cmsContext context = quiet_lcms_context();
    const LcmsProfile profile = usable_profile(context, icc, stored);
    if (profile == nullptr) {
        return;
    }
    const LcmsProfile srgb(cmsCreate_sRGBProfileTHR(context));
    if (srgb == nullptr) {
        return;
    }
    // RGB pixels are converted where they lie, their alpha carried over as it is.
    transform_.reset(cmsCreateTransformTHR(context, profile.get(), input_format(stored), srgb.get(),
                                           output_format(stored), INTENT_PERCEPTUAL,
                                           cmsFLAGS_COPY_ALPHA));
    if (transform_ != nullptr && stored == StoredColour::grey) {
        std::array<std::uint8_t, 256> levels{};
        std::array<std::uint8_t, 256 * 3> rgb{};
        for (int level = 0; level < 256; ++level) {
            levels[level] = static_cast<std::uint8_t>(level);
        }
        cmsDoTransform(transform_.get(), levels.data(), rgb.data(), 256);
        for (int level = 0; level < 256; ++level) {
            grey_levels_[level] = argb(255, rgb[level * 3], rgb[level * 3 + 1], rgb[level * 3 + 2]);
        }
    }
}

void SrgbConversion::apply(PixelRows box, PixelAlpha alpha) const {
    if (!converts() || box.pixels == nullptr || box.width <= 0 || box.height <= 0) {
        return;
    }
    switch (stored_) {
        case StoredColour::grey:
            apply_to_grey(box);
            break;
        case StoredColour::cmyk:
        case StoredColour::inverted_cmyk:
            apply_to_cmyk(box);
            break;
        default:
            if (alpha == PixelAlpha::premultiplied) {
                transform_premultiplied_rows(box);
            } else {
                transform_rows(box);
            }
            break;
    }
}

void SrgbConversion::transform_premultiplied_rows(PixelRows box) const {
    for (int y = 0; y < box.height; ++y) {
        std::uint32_t* row = box.row(y);
        for (int x = 0; x < box.width; ++x) {
            row[x] = unpremultiplied(row[x]);
        }
    }
    transform_rows(box);
    for (int y = 0; y < box.height; ++y) {
        std::uint32_t* row = box.row(y);
        for (int x = 0; x < box.width; ++x) {
            row[x] = premultiplied(row[x]);
        }
    }
}

void SrgbConversion::transform_rows(PixelRows box) const {
    const auto stride = static_cast<cmsUInt32Number>(box.stride * sizeof(std::uint32_t));
    cmsDoTransformLineStride(transform_.get(), box.pixels, box.pixels,
                             static_cast<cmsUInt32Number>(box.width),
                             static_cast<cmsUInt32Number>(box.height), stride, stride, 0, 0);
}

void SrgbConversion::apply_to_grey(PixelRows box) const {
    for (int y = 0; y < box.height; ++y) {
        std::uint32_t* row = box.row(y);
        for (int x = 0; x < box.width; ++x) {
            const unsigned alpha = channel(row[x], 24);
            if (alpha == 0) {
                continue;
            }
            // The level of a translucent pixel is converted unpremultiplied.
            const unsigned level = std::min(255u, (channel(row[x], 0) * 255u + alpha / 2) / alpha);
            const std::uint32_t colour = grey_levels_[level];
            row[x] = alpha == 255 ? colour
                                  : argb(alpha, times_over_255(channel(colour, 16), alpha),
                                         times_over_255(channel(colour, 8), alpha),
                                         times_over_255(channel(colour, 0), alpha));
        }
    }
}

void SrgbConversion::apply_to_cmyk(PixelRows box) const {
    const auto width = static_cast<std::size_t>(box.width);
    std::vector<std::uint8_t> ink(width * 4);
    std::vector<std::uint8_t> rgb(width * 3);
    for (int y = 0; y < box.height; ++y) {
        std::uint32_t* row = box.row(y);
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint32_t packed = row[x];
            ink[x * 4] = static_cast<std::uint8_t>(packed >> 16);
            ink[x * 4 + 1] = static_cast<std::uint8_t>(packed >> 8);
            ink[x * 4 + 2] = static_cast<std::uint8_t>(packed);
            ink[x * 4 + 3] = static_cast<std::uint8_t>(packed >> 24);
        }
        cmsDoTransform(transform_.get(), ink.data(), rgb.data(),
                       static_cast<cmsUInt32Number>(width));
        for (std::size_t x = 0; x < width; ++x) {
            row[x] = argb(255, rgb[x * 3], rgb[x * 3 + 1], rgb[x * 3 + 2]);
        }
    }
}
