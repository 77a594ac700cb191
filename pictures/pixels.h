#pragma once
// A decoded picture's own pixels, in the layout PixelView reads: 32-bit 0xAARRGGBB in native
// byte order, rows top first and packed. Decoders below the toolkits fill these, so the Windows
// program and the Linux one share them; the Linux side hands the buffer to a QImage without a
// copy (pictures/qt_pixels.h).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "pictures/pixel_view.h"

struct PictureSize {
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    PictureSize transposed() const { return {height, width}; }
    friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

// Whether a picture's pixels carry transparency. Transparent ones are premultiplied, so that
// scaling averages them without bleeding the colour of invisible pixels into the edges and they
// compose over what lies under them.
enum class PixelAlpha { opaque, premultiplied };

class Pixels {
  public:
    // Pixels of that size, not yet filled; nothing when a side is not positive, the count does
    // not fit the address space or the memory cannot be had.
    static std::optional<Pixels> make(PictureSize size, PixelAlpha alpha = PixelAlpha::opaque);
    // Pixels of their own holding what `view` shows; nothing as make() gives nothing.
    static std::optional<Pixels> copy_of(const PixelView& view);

    PictureSize size() const { return size_; }
    PixelAlpha alpha() const { return alpha_; }
    bool premultiplied() const { return alpha_ == PixelAlpha::premultiplied; }
    int width() const { return size_.width; }
    int height() const { return size_.height; }
    std::size_t stride() const { return std::size_t(size_.width); }
    std::size_t bytes_per_line() const { return stride() * sizeof(std::uint32_t); }

    std::uint32_t* row(int y) { return pixels_.get() + std::size_t(y) * stride(); }
    const std::uint32_t* row(int y) const { return pixels_.get() + std::size_t(y) * stride(); }
    std::uint8_t* bytes() { return reinterpret_cast<std::uint8_t*>(pixels_.get()); }

    PixelView view() const {
        return {pixels_.get(), size_.width, size_.height, stride(), premultiplied()};
    }

    PixelRows rows() { return {pixels_.get(), size_.width, size_.height, stride()}; }

    // Lays premultiplied pixels over an opaque `background` (0xRRGGBB), which leaves them
    // opaque; opaque pixels stay as they are.
    void lay_over_background(std::uint32_t background);

    // Gives the buffer up to an owner that frees it with delete[]; the pixels are then empty.
    std::unique_ptr<std::uint32_t[]> release();

  private:
    Pixels(std::unique_ptr<std::uint32_t[]> pixels, PictureSize size, PixelAlpha alpha)
        : pixels_(std::move(pixels)), size_(size), alpha_(alpha) {}

    std::unique_ptr<std::uint32_t[]> pixels_;
    PictureSize size_;
    PixelAlpha alpha_;
};
