#include "pictures/pixels.h"

#include <limits>
#include <new>

std::optional<Pixels> Pixels::make(PictureSize size) {
    if (size.empty()) {
        return std::nullopt;
    }
    const auto count = std::uint64_t(size.width) * std::uint64_t(size.height);
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(std::uint32_t)) {
        return std::nullopt;
    }
    std::unique_ptr<std::uint32_t[]> pixels(new (std::nothrow)
                                                std::uint32_t[static_cast<std::size_t>(count)]);
    if (pixels == nullptr) {
        return std::nullopt;
    }
    return Pixels(std::move(pixels), size);
}

std::unique_ptr<std::uint32_t[]> Pixels::release() {
    size_ = {};
    return std::move(pixels_);
}
