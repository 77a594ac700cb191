#pragma once
// A 32-bit top-down DIB section selected into a memory device context: GDI draws into it and
// the program reads its pixels straight from memory, for the window to blit and "保存" to write.
// The bitmap, the context and the selection are released together.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <span>

class GdiSurface {
  public:
    // Null when Windows cannot make the bitmap or the context (out of GDI objects or memory),
    // or a side is not positive.
    static std::unique_ptr<GdiSurface> make(int width, int height);
    ~GdiSurface();
    GdiSurface(const GdiSurface&) = delete;
    GdiSurface& operator=(const GdiSurface&) = delete;

    HDC dc() const { return dc_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Rows top first, `width()` pixels each, 0x00RRGGBB as GDI leaves them (its text and fills
    // do not keep the alpha byte).
    std::span<std::uint32_t> pixels() const;

  private:
    GdiSurface(HDC dc, HBITMAP bitmap, HGDIOBJ replaced, std::uint32_t* bits, int width,
               int height);

    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ replaced_;
    std::uint32_t* bits_;
    int width_;
    int height_;
};

// The header of a top-down 32-bit DIB of that size.
BITMAPINFO top_down_bitmap_info(int width, int height);
