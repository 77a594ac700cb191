#include "pictures/picture_refusal.h"

#include <algorithm>
#include <string>
#include <utility>

#include "pictures/limits.h"
#include "platform/log.h"

namespace {

thread_local PictureRefusalScope* innermost = nullptr;

}  // namespace

PictureRefusalScope::PictureRefusalScope(Text name)
    : name_(std::move(name)), outer_(std::exchange(innermost, this)) {}

PictureRefusalScope::~PictureRefusalScope() {
    innermost = outer_;
    if (!shown_ && picture_refusals_wanted()) {
        log_line(LogCategory::pictures,
                 name_ + ": " + (reason_.empty() ? Text("shows nothing") : reason_));
    }
}

bool picture_refusals_wanted() {
    return log_enabled(LogCategory::pictures);
}

void refuse_picture(std::string_view reason) {
    if (innermost != nullptr && innermost->reason_.empty() && picture_refusals_wanted()) {
        innermost->reason_ = Text(reason);
    }
}

void refuse_picture_size(std::uint64_t width, std::uint64_t height) {
    if (picture_refusals_wanted()) {
        refuse_picture("size guard: " + std::to_string(width) + " x " + std::to_string(height) +
                       " pixels, more than the " + std::to_string(kMaxPicturePixels) +
                       " a picture may have");
    }
}

void refuse_unknown_format(ByteView bytes) {
    if (!picture_refusals_wanted()) {
        return;
    }
    if (bytes.empty()) {
        refuse_picture("the file is empty");
        return;
    }
    Text start;
    for (std::size_t i = 0; i < std::min<std::size_t>(bytes.size(), 8); ++i) {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        start += i == 0 ? "" : " ";
        start += kDigits[bytes[i] >> 4];
        start += kDigits[bytes[i] & 0xF];
    }
    refuse_picture("no picture format the program shows starts with " + start);
}
