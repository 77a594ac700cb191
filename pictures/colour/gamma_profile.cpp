#include "pictures/colour/gamma_profile.h"

#include <cmath>

#include "pictures/colour/lcms_handles.h"

namespace {

constexpr Chromaticities kSrgbPrimaries{0.3127, 0.3290, 0.64, 0.33, 0.30, 0.60, 0.15, 0.06};

ByteBlock saved(cmsHPROFILE profile) {
    cmsUInt32Number size = 0;
    if (profile == nullptr || !cmsSaveProfileToMem(profile, nullptr, &size) || size == 0) {
        return {};
    }
    ByteBlock bytes(size);
    if (!cmsSaveProfileToMem(profile, bytes.data(), &size)) {
        return {};
    }
    bytes.resize(size);
    return bytes;
}

// Chromaticities lie inside the unit square, and a y of zero would divide by zero.
bool plausible(const Chromaticities& c) {
    for (const double x : {c.white_x, c.red_x, c.green_x, c.blue_x}) {
        if (!(x >= 0.0 && x <= 1.0)) {
            return false;
        }
    }
    for (const double y : {c.white_y, c.red_y, c.green_y, c.blue_y}) {
        if (!(y > 0.0 && y <= 1.0)) {
            return false;
        }
    }
    return true;
}

ByteBlock rgb_profile(cmsContext context, const Chromaticities& c, cmsToneCurve* curve) {
    const cmsCIExyY white{c.white_x, c.white_y, 1.0};
    const cmsCIExyYTRIPLE rgb{
        {c.red_x, c.red_y, 1.0}, {c.green_x, c.green_y, 1.0}, {c.blue_x, c.blue_y, 1.0}};
    cmsToneCurve* const curves[3] = {curve, curve, curve};
    return saved(LcmsProfile(cmsCreateRGBProfileTHR(context, &white, &rgb, curves)).get());
}

// The decoding curve of an H.273 transfer characteristic; null for those not made here.
LcmsCurve coded_curve(cmsContext context, int transfer_characteristics) {
    switch (transfer_characteristics) {
        case 1:
        case 6:
        case 13:
        case 14:
        case 15: {
            const cmsFloat64Number srgb[] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
            return LcmsCurve(cmsBuildParametricToneCurve(context, 4, srgb));
        }
        case 4:
            return LcmsCurve(cmsBuildGamma(context, 2.2));
        case 5:
            return LcmsCurve(cmsBuildGamma(context, 2.8));
        case 8:
            return LcmsCurve(cmsBuildGamma(context, 1.0));
        default:
            return nullptr;
    }
}

}  // namespace

ByteBlock coded_colour_profile(const Chromaticities& primaries, int transfer_characteristics) {
    cmsContext context = quiet_lcms_context();
    if (context == nullptr || !plausible(primaries)) {
        return {};
    }
    const LcmsCurve curve = coded_curve(context, transfer_characteristics);
    return curve == nullptr ? ByteBlock() : rgb_profile(context, primaries, curve.get());
}

ByteBlock gamma_profile(double file_gamma, const std::optional<Chromaticities>& primaries,
                        bool grey) {
    cmsContext context = quiet_lcms_context();
    // The gamma a picture's file states is the encoding exponent; decoding raises to its
    // reciprocal. Past these bounds the pixels would be all black or all white.
    if (context == nullptr || !std::isfinite(file_gamma) || file_gamma < 0.01 ||
        file_gamma > 100.0) {
        return {};
    }
    const LcmsCurve curve(cmsBuildGamma(context, 1.0 / file_gamma));
    if (curve == nullptr) {
        return {};
    }
    const Chromaticities& c = primaries.value_or(kSrgbPrimaries);
    if (!plausible(c)) {
        return {};
    }
    if (grey) {
        const cmsCIExyY white{c.white_x, c.white_y, 1.0};
        return saved(LcmsProfile(cmsCreateGrayProfileTHR(context, &white, curve.get())).get());
    }
    return rgb_profile(context, c, curve.get());
}
