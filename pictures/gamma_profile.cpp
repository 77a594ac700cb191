#include "pictures/gamma_profile.h"

#include <cmath>

#include "pictures/lcms_handles.h"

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

}  // namespace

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
    const cmsCIExyY white{c.white_x, c.white_y, 1.0};
    if (grey) {
        return saved(LcmsProfile(cmsCreateGrayProfileTHR(context, &white, curve.get())).get());
    }
    const cmsCIExyYTRIPLE rgb{
        {c.red_x, c.red_y, 1.0}, {c.green_x, c.green_y, 1.0}, {c.blue_x, c.blue_y, 1.0}};
    cmsToneCurve* const curves[3] = {curve.get(), curve.get(), curve.get()};
    return saved(LcmsProfile(cmsCreateRGBProfileTHR(context, &white, &rgb, curves)).get());
}
