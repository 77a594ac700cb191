// The window on screens of other densities, as Windows moves a window that is aware of them
// there with WM_DPICHANGED: its client area, every control's place and font, the frame's window
// and its ring scaled; the frame shown scaled from its own pixels, which stay what leaves the
// window; and everything back where it was, pixel for pixel, on a screen of 96 DPI again.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "frame/frame_layout.h"
#include "frame/windows/gdi_compositor.h"
#include "pictures/pixel_scaling.h"
#include "platform/windows/gdi_surface.h"
#include "support/row_name.h"
#include "support/windows/recorded_events.h"
#include "ui/windows/control_windows.h"
#include "ui/windows/win32_window.h"

namespace {

RECT client_rect_of(HWND window, HWND parent) {
    RECT rect{};
    GetWindowRect(window, &rect);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

Geometry geometry_of(const RECT& rect) {
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

LONG font_height(HWND control) {
    auto* font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    LOGFONTW logical{};
    return font != nullptr && GetObjectW(font, sizeof logical, &logical) != 0 ? logical.lfHeight
                                                                              : 0;
}

class WindowDensity : public testing::Test {
  protected:
    void SetUp() override {
        window = Win32Window::make(frame, events);
        ASSERT_NE(window, nullptr);
        window->set_caption(Control::透明标签主标题, "密度不同的屏幕");
        window->show_and_paint();
    }

    // As Windows moves the window to a screen of `dpi`: the message with the density and the
    // rectangle it suggests, here one whose client area is the table's at that density, at the
    // screen's corner, so that all of the frame lies on the screen.
    void move_to(int dpi) {
        const DpiScale scale(dpi);
        RECT outer{};
        GetWindowRect(window->handle(), &outer);
        RECT client{};
        GetClientRect(window->handle(), &client);
        RECT suggested{0, 0, outer.right - outer.left + scale.pixels(kClientWidth) - client.right,
                       outer.bottom - outer.top + scale.pixels(kClientHeight) - client.bottom};
        SendMessageW(window->handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(&suggested));
        UpdateWindow(window->handle());
    }

    Geometry placed(Control control) const {
        return geometry_of(client_rect_of(window->control_handle(control), window->handle()));
    }

    // What the frame's window shows, read back from the screen.
    std::optional<Pixels> shown_frame() const {
        HWND frame_window = window->control_handle(Control::画板1);
        UpdateWindow(frame_window);
        RECT client{};
        GetClientRect(frame_window, &client);
        const std::unique_ptr<GdiSurface> copy = GdiSurface::make(client.right, client.bottom);
        HDC dc = GetDC(frame_window);
        const bool copied =
            copy != nullptr && dc != nullptr &&
            BitBlt(copy->dc(), 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY) != 0;
        ReleaseDC(frame_window, dc);
        return copied ? opaque_pixels_of(*copy) : std::nullopt;
    }

    // The frame and the main picture's rows above it as GDI composes them.
    std::optional<Pixels> composed_surface() const {
        const std::unique_ptr<GdiSurface> surface = GdiSurface::make(kFrameWidth, kSurfaceHeight);
        if (surface == nullptr || !gdi_compose_surface(frame.captions(), frame.pictures(),
                                                       frame.background(), *surface)) {
            return std::nullopt;
        }
        return opaque_pixels_of(*surface);
    }

    GdiFrame frame{Rgb{240, 240, 240}};
    RecordedEvents events;
    std::unique_ptr<Win32Window> window;
};

struct DensityCase {
    const char* name;
    int dpi;
    friend void PrintTo(const DensityCase& row, std::ostream* out) { *out << row.name; }
};

class OnAScreenOf : public WindowDensity, public testing::WithParamInterface<DensityCase> {};

TEST_P(OnAScreenOf, EveryPlaceAndFontIsScaledAndComesBackAtTheBaseDensity) {
    std::map<Control, Geometry> base_places;
    std::map<Control, LONG> base_fonts;
    // The main window itself moves to the screen's corner: its client area is what counts.
    for (const ControlSpec& row : control_table()) {
        if (row.name == Control::main_window) {
            continue;
        }
        base_places[row.name] = placed(row.name);
        base_fonts[row.name] = font_height(window->control_handle(row.name));
    }
    const RECT base_ring = client_rect_of(window->focus_ring(), window->handle());

    const DpiScale scale(GetParam().dpi);
    move_to(GetParam().dpi);
    EXPECT_EQ(window->dpi_scale(), scale);
    RECT client{};
    GetClientRect(window->handle(), &client);
    EXPECT_EQ(client.right, scale.pixels(kClientWidth));
    EXPECT_EQ(client.bottom, scale.pixels(kClientHeight));
    for (const ControlSpec& row : control_table()) {
        if (row.name == Control::main_window || is_frame_control(row.name)) {
            continue;
        }
        SCOPED_TRACE(std::string(control_name(row.name)));
        const Geometry at_base = window_rect_of(row.name);
        const DpiScale::Run across = scale.run(at_base.x, at_base.width);
        const DpiScale::Run down = scale.run(at_base.y, at_base.height);
        EXPECT_EQ(placed(row.name),
                  (Geometry{across.start, down.start, across.extent, down.extent}));
        if (row.font) {
            EXPECT_EQ(font_height(window->control_handle(row.name)),
                      -scale.pixels(row.font->pixel_height));
        }
    }
    // The tab control's headers wear the system's message font at the screen's density.
    EXPECT_GT(std::abs(font_height(window->control_handle(Control::选择夹1))),
              std::abs(base_fonts[Control::选择夹1]));
    const Geometry main_box = window_rect_of(Control::图片框主图);
    const DpiScale::Run across = scale.run(main_box.x, kFrameWidth);
    const DpiScale::Run down = scale.run(main_box.y, kSurfaceHeight);
    const Geometry frame_place{across.start, down.start, across.extent, down.extent};
    EXPECT_EQ(placed(Control::画板1), frame_place);
    const int ring = scale.pixels(2);
    EXPECT_EQ(geometry_of(client_rect_of(window->focus_ring(), window->handle())),
              (Geometry{frame_place.x - ring, frame_place.y - ring, frame_place.width + 2 * ring,
                        frame_place.height + 2 * ring}));

    move_to(DpiScale::kBaseDpi);
    GetClientRect(window->handle(), &client);
    EXPECT_EQ(client.right, kClientWidth);
    EXPECT_EQ(client.bottom, kClientHeight);
    for (const auto& [control, place] : base_places) {
        SCOPED_TRACE(std::string(control_name(control)));
        EXPECT_EQ(placed(control), place);
        EXPECT_EQ(font_height(window->control_handle(control)), base_fonts[control]);
    }
    const RECT ring_again = client_rect_of(window->focus_ring(), window->handle());
    EXPECT_TRUE(EqualRect(&base_ring, &ring_again));
}

INSTANTIATE_TEST_SUITE_P(WindowDensity, OnAScreenOf,
                         testing::Values(DensityCase{"OneAndAQuarter", 120},
                                         DensityCase{"OneAndAHalf", 144},
                                         DensityCase{"Double", 192}),
                         RowName());

// At 96 DPI the frame's window shows the composed pixels themselves; at 150 % all of them, scaled
// to fill it, not a part or a corner.
TEST_F(WindowDensity, TheFrameIsShownFromItsOwnPixelsAtTheScreensDensity) {
    const std::optional<Pixels> composed = composed_surface();
    ASSERT_TRUE(composed);
    const std::optional<Pixels> at_base = shown_frame();
    ASSERT_TRUE(at_base);
    ASSERT_EQ(at_base->size(), composed->size());
    for (int y = 0; y < composed->height(); ++y) {
        ASSERT_TRUE(
            std::equal(composed->row(y), composed->row(y) + composed->width(), at_base->row(y)))
            << "row " << y;
    }

    move_to(144);
    const std::optional<Pixels> scaled = shown_frame();
    ASSERT_TRUE(scaled);
    ASSERT_EQ(scaled->size(), (PictureSize{900, 654}));
    // Brought back to the frame's size, what is shown is the frame, to within the rounding of
    // scaling there and back.
    const std::optional<Pixels> back = scaled_to_box(*scaled, composed->size());
    ASSERT_TRUE(back);
    long long difference = 0;
    for (int y = 0; y < composed->height(); ++y) {
        for (int x = 0; x < composed->width(); ++x) {
            for (const int shift : {0, 8, 16}) {
                difference += std::abs(int((composed->row(y)[x] >> shift) & 0xFF) -
                                       int((back->row(y)[x] >> shift) & 0xFF));
            }
        }
    }
    const double mean = double(difference) / (3.0 * composed->width() * composed->height());
    EXPECT_LT(mean, 4.0);
}

}  // namespace
