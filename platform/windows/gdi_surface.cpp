#include "platform/windows/gdi_surface.h"

BITMAPINFO top_down_bitmap_info(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // negative: the first row is the top one
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

std::unique_ptr<GdiSurface> GdiSurface::make(int width, int height) {
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc == nullptr) {
        return nullptr;
    }
    const BITMAPINFO info = top_down_bitmap_info(width, height);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr || bits == nullptr) {
        DeleteDC(dc);
        return nullptr;
    }
    HGDIOBJ replaced = SelectObject(dc, bitmap);
    if (replaced == nullptr || replaced == HGDI_ERROR) {
        DeleteObject(bitmap);
        DeleteDC(dc);
        return nullptr;
    }
    return std::unique_ptr<GdiSurface>(
        new GdiSurface(dc, bitmap, replaced, static_cast<std::uint32_t*>(bits), width, height));
}

GdiSurface::GdiSurface(HDC dc, HBITMAP bitmap, HGDIOBJ replaced, std::uint32_t* bits, int width,
                       int height)
    : dc_(dc), bitmap_(bitmap), replaced_(replaced), bits_(bits), width_(width), height_(height) {}

GdiSurface::~GdiSurface() {
    // The bitmap can only be deleted once nothing has it selected.
    SelectObject(dc_, replaced_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
}

std::span<std::uint32_t> GdiSurface::pixels() const {
    GdiFlush();  // GDI may still be batching drawing calls into the bits
    return {bits_, std::size_t(width_) * std::size_t(height_)};
}
