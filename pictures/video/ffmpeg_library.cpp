#include "pictures/video/ffmpeg_library.h"

#include <array>
#include <mutex>
#include <optional>

namespace {

// The libraries by the ABI of the headers this program was built with, the codec libraries
// first: decoding a picture needs those alone.
enum Library { kUtil, kCodec, kFormat, kFilter, kScale, kLibraryCount };
constexpr int kCodecLibraries = kFormat;
constexpr std::array<const char*, kLibraryCount> kLibraryNames = {
    "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
    "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
    "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
    "libavfilter.so." AV_STRINGIFY(LIBAVFILTER_VERSION_MAJOR),
    "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
};

// Points the functions of library `which` at its exports; the first it lacks, or null.
const char* bind_library(Library which, const SharedLibrary& library, FfmpegFunctions& functions) {
    switch (which) {
        case kUtil:
            return ORVANEL_BIND_FUNCTIONS(library, functions, ORVANEL_AVUTIL_FUNCTIONS);
        case kCodec:
            return ORVANEL_BIND_FUNCTIONS(library, functions, ORVANEL_AVCODEC_FUNCTIONS);
        case kFormat:
            return ORVANEL_BIND_FUNCTIONS(library, functions, ORVANEL_AVFORMAT_FUNCTIONS);
        case kFilter:
            return ORVANEL_BIND_FUNCTIONS(library, functions, ORVANEL_AVFILTER_FUNCTIONS);
        case kScale:
            return ORVANEL_BIND_FUNCTIONS(library, functions, ORVANEL_SWSCALE_FUNCTIONS);
        case kLibraryCount:
            break;
    }
    return nullptr;
}

class LoadedFfmpeg {
  public:
    // Loads the first `count` libraries, those not loaded yet; empty when every one of them is
    // there with every function asked of it, otherwise why the first that is not is not.
    Text load(int count) {
        const std::lock_guard lock(mutex_);
        for (; loaded_ < count && error_.empty(); ++loaded_) {
            const auto which = Library(loaded_);
            Result<SharedLibrary> library =
                open_bound_library(kLibraryNames[which], [&](const SharedLibrary& opened) {
                    return bind_library(which, opened, functions_);
                });
            if (!library) {
                error_ = library.failure().detail;
                failed_ = loaded_;
                break;
            }
            libraries_[which] = std::move(library).value();
        }
        return failed_ < count ? error_ : Text();
    }

    const FfmpegFunctions& functions() const { return functions_; }

  private:
    std::mutex mutex_;
    std::array<std::optional<SharedLibrary>, kLibraryCount> libraries_;
    FfmpegFunctions functions_;
    int loaded_ = 0;
    int failed_ = kLibraryCount;  // the library that did not load, if one did not
    Text error_;
};

LoadedFfmpeg& loaded() {
    // Loaded for the rest of the process, never unloaded: an export may still run on another
    // thread at exit, and leak checkers can only name the allocations of loaded libraries.
    static LoadedFfmpeg* const libraries = new LoadedFfmpeg();
    return *libraries;
}

}  // namespace

Text load_ffmpeg_codecs() {
    return loaded().load(kCodecLibraries);
}

Text load_ffmpeg() {
    return loaded().load(kLibraryCount);
}

const FfmpegFunctions& ffmpeg() {
    return loaded().functions();
}
