#include "render/ffmpeg_library.h"

#include <array>
#include <optional>

namespace {

// The libraries by the ABI of the headers this program was built with.
enum Library { kUtil, kCodec, kFormat, kFilter, kScale, kLibraryCount };
constexpr std::array<const char*, kLibraryCount> kLibraryNames = {
    "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
    "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
    "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
    "libavfilter.so." AV_STRINGIFY(LIBAVFILTER_VERSION_MAJOR),
    "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
};

class LoadedFfmpeg {
  public:
    LoadedFfmpeg() {
        for (int which = 0; which < kLibraryCount; ++which) {
            Result<SharedLibrary> loaded = SharedLibrary::open(kLibraryNames[which]);
            if (!loaded) {
                error_ = library_not_loaded(loaded.failure());
                return;
            }
            libraries_[which] = std::move(loaded).value();
        }
        // Stops at the first function missing, which error_ then names.
        const auto& l = libraries_;
        static_cast<void>(
            bound(kUtil, ORVANEL_BIND_FUNCTIONS(*l[kUtil], functions_, ORVANEL_AVUTIL_FUNCTIONS)) &&
            bound(kCodec,
                  ORVANEL_BIND_FUNCTIONS(*l[kCodec], functions_, ORVANEL_AVCODEC_FUNCTIONS)) &&
            bound(kFormat,
                  ORVANEL_BIND_FUNCTIONS(*l[kFormat], functions_, ORVANEL_AVFORMAT_FUNCTIONS)) &&
            bound(kFilter,
                  ORVANEL_BIND_FUNCTIONS(*l[kFilter], functions_, ORVANEL_AVFILTER_FUNCTIONS)) &&
            bound(kScale,
                  ORVANEL_BIND_FUNCTIONS(*l[kScale], functions_, ORVANEL_SWSCALE_FUNCTIONS)));
    }

    const Text& error() const { return error_; }
    const FfmpegFunctions& functions() const { return functions_; }

  private:
    // True when `missing` is null, that is when library `which` had every function asked of it.
    bool bound(Library which, const char* missing) {
        if (missing == nullptr) {
            return true;
        }
        error_ = library_lacks(kLibraryNames[which], missing);
        return false;
    }

    std::array<std::optional<SharedLibrary>, kLibraryCount> libraries_;
    FfmpegFunctions functions_;
    Text error_;
};

const LoadedFfmpeg& loaded() {
    // Loaded for the rest of the process, never unloaded: an export may still run on another
    // thread at exit, and leak checkers can only name the allocations of loaded libraries.
    static const LoadedFfmpeg* const libraries = new LoadedFfmpeg();
    return *libraries;
}

}  // namespace

Text load_ffmpeg() {
    return loaded().error();
}

const FfmpegFunctions& ffmpeg() {
    return loaded().functions();
}
