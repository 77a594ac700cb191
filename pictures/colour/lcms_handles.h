#pragma once
// Little CMS handles owned by RAII, all made in one context whose error handler stays silent: a
// broken profile in somebody's picture is an ordinary event, not something to print.

#include <lcms2.h>

#include <memory>

struct LcmsProfileDeleter {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using LcmsProfile = std::unique_ptr<void, LcmsProfileDeleter>;

struct LcmsTransformDeleter {
    void operator()(void* transform) const { cmsDeleteTransform(transform); }
};
using LcmsTransform = std::unique_ptr<void, LcmsTransformDeleter>;

struct LcmsCurveDeleter {
    void operator()(cmsToneCurve* curve) const { cmsFreeToneCurve(curve); }
};
using LcmsCurve = std::unique_ptr<cmsToneCurve, LcmsCurveDeleter>;

// The program's one context, made on first use; null only when Little CMS cannot allocate it.
cmsContext quiet_lcms_context();
