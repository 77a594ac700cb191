#include "frame/windows/gdi_compositor.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>

#include "frame/frame_layout.h"
#include "platform/windows/wide_text.h"

namespace {

struct GdiObjectDeleter {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
using OwnedFont = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiObjectDeleter>;

// Every stored font is bold; the stored height is the character height without internal
// leading, which GDI takes as a negative height. Grey antialiasing, not ClearType: the frame is
// saved and shared as a picture, where ClearType's coloured fringes would show.
OwnedFont font_of(const FontSpec& spec) {
    const std::wstring family = wide_from_text(spec.family);
    return OwnedFont(CreateFontW(-spec.pixel_height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE,
                                 DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                 ANTIALIASED_QUALITY, DEFAULT_PITCH, family.c_str()));
}

// Selects an object into a context for a scope, putting back what it replaced.
class Selection {
  public:
    Selection(HDC dc, HGDIOBJ object) : dc_(dc), replaced_(SelectObject(dc, object)) {}
    ~Selection() {
        if (ok()) {
            SelectObject(dc_, replaced_);
        }
    }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;
    bool ok() const { return replaced_ != nullptr && replaced_ != HGDI_ERROR; }

  private:
    HDC dc_;
    HGDIOBJ replaced_;
};

RECT rect_of(const Geometry& g) {
    return RECT{g.x, g.y, g.x + g.width, g.y + g.height};
}

void fill(HDC dc, const Geometry& area, Rgb colour) {
    const RECT rect = rect_of(area);
    SetDCBrushColor(dc, RGB(colour.red, colour.green, colour.blue));
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

UINT alignment_flags(const CaptionStyle& label, bool running) {
    UINT flags = DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP;
    if (!running) {
        switch (label.align) {
            case HorizontalAlign::left:
                flags |= DT_LEFT;
                break;
            case HorizontalAlign::centre:
                flags |= DT_CENTER;
                break;
            case HorizontalAlign::right:
                flags |= DT_RIGHT;
                break;
        }
    }
    switch (label.vertical_align) {
        case VerticalAlign::top:
            flags |= DT_TOP;
            break;
        case VerticalAlign::centre:
            flags |= DT_VCENTER;
            break;
        case VerticalAlign::bottom:
            flags |= DT_BOTTOM;
            break;
    }
    return flags;
}

int text_width(HDC dc, const std::wstring& text) {
    SIZE size{};
    return GetTextExtentPoint32W(dc, text.data(), int(text.size()), &size) != 0 ? size.cx : 0;
}

bool draw_caption(HDC dc, const CaptionStyle& label, const Text& caption,
                  std::optional<int> scrolled) {
    if (caption.empty()) {
        return true;
    }
    const std::wstring text = wide_from_text(single_line(caption));
    const OwnedFont font = font_of(label.font);
    if (font == nullptr) {
        return false;
    }
    const Selection selected(dc, font.get());
    if (!selected.ok()) {
        return false;
    }
    RECT rect = rect_of(label.rect);
    if (scrolled) {
        // A running line starts where it is put, whatever the label's own alignment.
        rect.left = rect.right - *scrolled;
        rect.right = rect.left + text_width(dc, text);
    }
    const int saved = SaveDC(dc);
    const Geometry& r = label.rect;
    const Geometry& c = label.clip;
    IntersectClipRect(dc, std::max(r.x, c.x), std::max(r.y, c.y),
                      std::min(r.x + r.width, c.x + c.width),
                      std::min(r.y + r.height, c.y + c.height));
    SetBkMode(dc, TRANSPARENT);
    const UINT flags = alignment_flags(label, scrolled.has_value());
    const auto draw = [&](Rgb colour, int dx, int dy) {
        SetTextColor(dc, RGB(colour.red, colour.green, colour.blue));
        RECT moved = rect;
        OffsetRect(&moved, dx, dy);
        DrawTextW(dc, text.data(), int(text.size()), &moved, flags);
    };
    constexpr Rgb white{255, 255, 255};
    constexpr Rgb black{0, 0, 0};
    switch (label.effect) {
        case TextEffect::none:
            draw(label.colour, 0, 0);
            break;
        case TextEffect::white_under:
            draw(white, 1, 1);
            draw(label.colour, 0, 0);
            break;
        case TextEffect::white_over:
            draw(white, 0, 0);
            draw(label.colour, 1, 1);
            break;
        case TextEffect::shadow:
            draw(black, 2, 2);
            draw(label.colour, 0, 0);
            break;
    }
    RestoreDC(dc, saved);
    return true;
}

// A picture box: its background, then its picture from the top-left corner, composed over it when
// the picture has alpha.
bool draw_picture(HDC dc, const std::optional<PixelView>& picture, int x, int y) {
    if (!picture || picture->pixels == nullptr || picture->width <= 0 || picture->height <= 0) {
        return true;
    }
    if (!picture->premultiplied_alpha) {
        return draw_pixel_rows(dc, x, y, *picture);
    }
    // AlphaBlend takes its source from a device context only.
    const std::unique_ptr<GdiSurface> copy = GdiSurface::make(picture->width, picture->height);
    if (copy == nullptr) {
        return false;
    }
    const std::span<std::uint32_t> bits = copy->pixels();
    for (int row = 0; row < picture->height; ++row) {
        std::copy_n(picture->row(row), picture->width,
                    bits.begin() + std::ptrdiff_t(row) * picture->width);
    }
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    return AlphaBlend(dc, x, y, picture->width, picture->height, copy->dc(), 0, 0, picture->width,
                      picture->height, blend) != 0;
}

bool draw_picture_box(HDC dc, Control box, const std::optional<PixelView>& picture,
                      Rgb background) {
    const Geometry rect = surface_rect_of(box);
    fill(dc, rect, background);
    return draw_picture(dc, picture, rect.x, rect.y);
}

}  // namespace

bool draw_pixel_rows(HDC dc, int x, int y, const PixelView& pixels) {
    if (pixels.stride > std::size_t(std::numeric_limits<int>::max())) {
        return false;
    }
    // Rows longer than the picture are a wider bitmap of which only the picture's part is drawn.
    const BITMAPINFO info = top_down_bitmap_info(int(pixels.stride), pixels.height);
    return SetDIBitsToDevice(dc, x, y, DWORD(pixels.width), DWORD(pixels.height), 0, 0, 0,
                             UINT(pixels.height), pixels.pixels, &info, DIB_RGB_COLORS) != 0;
}

bool gdi_compose_surface(const FrameCaptions& captions, const FramePictures& pictures,
                         Rgb background, GdiSurface& surface, std::optional<int> ticker_scrolled) {
    if (surface.width() != kFrameWidth || surface.height() != kSurfaceHeight) {
        return false;
    }
    HDC dc = surface.dc();
    bool drawn = true;
    fill(dc, Geometry{0, 0, kFrameWidth, kSurfaceHeight}, background);
    drawn &= draw_picture(dc, pictures.band, pictures.band_rect.x, pictures.band_rect.y);
    for (const Control label : {Control::透明标签主标题, Control::透明标签星期,
                                Control::透明标签月日, Control::透明标签滚动标题}) {
        if (captions.shown(label)) {
            drawn &=
                draw_caption(dc, captions.caption_style(label), captions.caption(label),
                             label == Control::透明标签滚动标题 ? ticker_scrolled : std::nullopt);
        }
    }
    drawn &= draw_picture_box(dc, Control::图片框主图, pictures.main, background);
    if (captions.shown(Control::图片框图中图)) {
        drawn &= draw_picture_box(dc, Control::图片框图中图, pictures.inset, background);
    }
    if (captions.shown(Control::透明标签图中图)) {
        drawn &= draw_caption(dc, captions.caption_style(Control::透明标签图中图),
                              captions.caption(Control::透明标签图中图), std::nullopt);
    }
    for (std::uint32_t& pixel : surface.pixels()) {
        pixel |= 0xFF000000u;
    }
    return drawn;
}

std::optional<Pixels> opaque_pixels_of(const GdiSurface& surface) {
    std::optional<Pixels> pixels = Pixels::make({surface.width(), surface.height()});
    if (pixels) {
        const std::span<const std::uint32_t> drawn = surface.pixels();
        std::transform(drawn.begin(), drawn.end(), pixels->row(0),
                       [](std::uint32_t pixel) { return pixel | 0xFF000000u; });
    }
    return pixels;
}

std::optional<Pixels> gdi_compose_frame(const FrameCaptions& captions,
                                        const FramePictures& pictures, Rgb background) {
    const std::unique_ptr<GdiSurface> surface = GdiSurface::make(kFrameWidth, kSurfaceHeight);
    std::optional<Pixels> frame = Pixels::make({kFrameWidth, kFrameHeight});
    if (surface == nullptr || !frame ||
        !gdi_compose_surface(captions, pictures, background, *surface)) {
        return std::nullopt;
    }
    const std::span<const std::uint32_t> composed =
        std::span<const std::uint32_t>(surface->pixels())
            .subspan(std::size_t(kMainPictureRowsAboveFrame) * kFrameWidth);
    std::copy(composed.begin(), composed.end(), frame->row(0));
    return frame;
}

int gdi_ticker_run(const FrameCaptions& captions) {
    const Control ticker = Control::透明标签滚动标题;
    const Text line = single_line(captions.caption(ticker));
    if (!captions.shown(ticker) || line.empty()) {
        return 0;
    }
    const std::unique_ptr<GdiSurface> measuring = GdiSurface::make(1, 1);
    const CaptionStyle& label = captions.caption_style(ticker);
    const OwnedFont font = font_of(label.font);
    if (measuring == nullptr || font == nullptr) {
        return 0;
    }
    const Selection selected(measuring->dc(), font.get());
    return label.rect.width + text_width(measuring->dc(), wide_from_text(line)) +
           effect_width(label.effect);
}
