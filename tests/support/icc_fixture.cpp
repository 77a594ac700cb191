#include "support/icc_fixture.h"

#include <memory>
#include <stdexcept>

#include "pictures/colour/lcms_handles.h"

namespace {

using Profile = LcmsProfile;
using Curve = LcmsCurve;
using Transform = LcmsTransform;

struct PipelineFreer {
    void operator()(cmsPipeline* pipeline) const { cmsPipelineFree(pipeline); }
};
using Pipeline = std::unique_ptr<cmsPipeline, PipelineFreer>;

constexpr cmsCIExyY kD65{0.3127, 0.3290, 1.0};

Profile checked(cmsHPROFILE profile) {
    if (profile == nullptr) {
        throw std::runtime_error("lcms2 profile");
    }
    return Profile(profile);
}

// The sRGB transfer curve, which Display P3 shares.
Curve srgb_curve() {
    const cmsFloat64Number parameters[] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
    return Curve(cmsBuildParametricToneCurve(nullptr, 4, parameters));
}

Profile rgb_profile(const cmsCIExyYTRIPLE& primaries, cmsToneCurve* curve) {
    cmsToneCurve* const curves[3] = {curve, curve, curve};
    return checked(cmsCreateRGBProfile(&kD65, &primaries, curves));
}

// Impure inks: each of cyan, magenta and yellow takes away mostly its complementary sRGB
// channel and some of another, black takes away all three; unlike the plain arithmetic used
// for CMYK without a profile.
int cmyk_to_lab(const cmsUInt16Number in[], cmsUInt16Number out[], void* srgb_to_lab) {
    const auto ink = [&](int i) { return in[i] / 65535.0; };
    const auto left = [](double value) { return cmsFloat32Number(value < 0 ? 0 : value); };
    const double keep = 1.0 - ink(3);
    const cmsFloat32Number rgb[] = {left((1.0 - ink(0) - 0.1 * ink(2)) * keep),
                                    left((1.0 - ink(1) - 0.3 * ink(0)) * keep),
                                    left((1.0 - ink(2) - 0.2 * ink(1)) * keep)};
    cmsCIELab lab{};
    cmsDoTransform(srgb_to_lab, rgb, &lab, 1);
    cmsFloat2LabEncoded(out, &lab);
    return TRUE;
}

Profile cmyk_profile() {
    const Profile srgb = checked(cmsCreate_sRGBProfile());
    const Profile lab = checked(cmsCreateLab4Profile(nullptr));
    const Transform srgb_to_lab(cmsCreateTransform(srgb.get(), TYPE_RGB_FLT, lab.get(),
                                                   TYPE_Lab_DBL, INTENT_PERCEPTUAL, 0));
    Profile profile = checked(cmsCreateProfilePlaceholder(nullptr));
    cmsSetProfileVersion(profile.get(), 4.3);
    cmsSetDeviceClass(profile.get(), cmsSigOutputClass);
    cmsSetColorSpace(profile.get(), cmsSigCmykData);
    cmsSetPCS(profile.get(), cmsSigLabData);
    Pipeline pipeline(cmsPipelineAlloc(nullptr, 4, 3));
    cmsStage* grid = cmsStageAllocCLut16bit(nullptr, 9, 4, 3, nullptr);
    if (srgb_to_lab == nullptr || pipeline == nullptr || grid == nullptr ||
        !cmsStageSampleCLut16bit(grid, cmyk_to_lab, srgb_to_lab.get(), 0) ||
        !cmsPipelineInsertStage(pipeline.get(), cmsAT_BEGIN, grid) ||
        // Version 4 stores a table between curves, identities here.
        !cmsPipelineInsertStage(pipeline.get(), cmsAT_BEGIN,
                                cmsStageAllocToneCurves(nullptr, 4, nullptr)) ||
        !cmsPipelineInsertStage(pipeline.get(), cmsAT_END,
                                cmsStageAllocToneCurves(nullptr, 3, nullptr)) ||
        !cmsWriteTag(profile.get(), cmsSigAToB0Tag, pipeline.get())) {
        throw std::runtime_error("lcms2 CMYK profile");
    }
    return profile;
}

Profile made(TestProfile which) {
    switch (which) {
        case TestProfile::display_p3: {
            const Curve curve = srgb_curve();
            return rgb_profile({{0.680, 0.320, 1}, {0.265, 0.690, 1}, {0.150, 0.060, 1}},
                               curve.get());
        }
        case TestProfile::adobe_rgb: {
            const Curve curve(cmsBuildGamma(nullptr, 563.0 / 256.0));
            return rgb_profile({{0.64, 0.33, 1}, {0.21, 0.71, 1}, {0.15, 0.06, 1}}, curve.get());
        }
        case TestProfile::srgb:
            return checked(cmsCreate_sRGBProfile());
        case TestProfile::grey: {
            // Far enough from sRGB's curve that converting shows.
            const Curve curve(cmsBuildGamma(nullptr, 1.5));
            return checked(cmsCreateGrayProfile(&kD65, curve.get()));
        }
        case TestProfile::cmyk:
            return cmyk_profile();
    }
    throw std::logic_error("profile");
}

}  // namespace

ByteBlock icc_profile(TestProfile which) {
    const Profile profile = made(which);
    cmsUInt32Number size = 0;
    if (!cmsSaveProfileToMem(profile.get(), nullptr, &size)) {
        throw std::runtime_error("lcms2 save");
    }
    ByteBlock bytes(size);
    if (!cmsSaveProfileToMem(profile.get(), bytes.data(), &size)) {
        throw std::runtime_error("lcms2 save");
    }
    return bytes;
}
