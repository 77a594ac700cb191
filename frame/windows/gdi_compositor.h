#pragma once
// The news frame composed by GDI on Windows, layer for layer as the Qt compositor does on Linux:
// the canvas with its band picture, the band captions, the main picture box, then in
// picture-in-picture mode the inset and its title. The captions are the same FrameCaptions
// values; the faces are Windows' own, so pixels differ from Linux where the fonts do, the layout
// does not. GDI rather than GDI+ or DirectWrite: it is what the window's own controls draw their
// text with, it is whole in every Windows and in Wine, and the frame needs nothing it lacks
// (no transforms, no layout beyond one line).

#include <optional>

#include "frame/frame_captions.h"
#include "pictures/pixel_view.h"
#include "pictures/pixels.h"
#include "platform/windows/gdi_surface.h"

// The frame's pictures, each already decoded for its box (the band for band_rect), as the frame
// model keeps them; an absent one leaves its box in the background colour.
struct FramePictures {
    std::optional<PixelView> band;
    Geometry band_rect{};
    std::optional<PixelView> main;
    std::optional<PixelView> inset;
};

// Sets `pixels` onto `dc` at (x, y) as they are, alpha byte included, straight from their rows:
// no bitmap of their own, which would cost fresh memory on every draw. False when GDI refused.
bool draw_pixel_rows(HDC dc, int x, int y, const PixelView& pixels);

// Draws the frame plus the main picture's rows above it into `surface`, which must be
// kFrameWidth × kSurfaceHeight, and makes every pixel opaque. With `ticker_scrolled` the ticker
// runs on one line, its start that many pixels in from its label's right edge. False when the
// surface has another size or GDI could not make a font or bitmap it needed.
bool gdi_compose_surface(const FrameCaptions& captions, const FramePictures& pictures,
                         Rgb background, GdiSurface& surface,
                         std::optional<int> ticker_scrolled = std::nullopt);

// A copy of what GDI drew on `surface` (a composed surface whole, or what was copied from a
// window), opaque, since GDI leaves the alpha byte empty. Nothing when the memory cannot be had.
std::optional<Pixels> opaque_pixels_of(const GdiSurface& surface);

// The frame alone, without the main picture's rows above it: the pixels "保存" writes and the
// clipboard, a drag and "另存为…" share, opaque. Nothing when GDI could not compose it.
std::optional<Pixels> gdi_compose_frame(const FrameCaptions& captions,
                                        const FramePictures& pictures, Rgb background);

// How many pixels the ticker moves from entering its label on the right to having left it on the
// left, measured in Windows' fonts; 0 when it is hidden or empty.
int gdi_ticker_run(const FrameCaptions& captions);
