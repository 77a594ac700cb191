// The skin's panels drawn on a device context are the pixels the panel painting gives over what
// the context showed, whichever way GDI takes to draw them: square one-colour panels are filled
// directly, every other one is read back and painted over.

#include "skin_engine/windows/gdi_panels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/windows/gdi_surface.h"

namespace skin {
namespace {

constexpr int kWidth = 48;
constexpr int kHeight = 40;
constexpr RECT kPanel{5, 4, 41, 33};

// Something different under every pixel, so that a panel that covers what it should leave, or
// leaves what it should cover, shows.
std::uint32_t behind(int x, int y) {
    return std::uint32_t(x * 5) << 16 | std::uint32_t(y * 6) << 8 | std::uint32_t((x + y) * 2);
}

std::unique_ptr<GdiSurface> surface_showing_what_lies_behind() {
    std::unique_ptr<GdiSurface> surface = GdiSurface::make(kWidth, kHeight);
    if (surface != nullptr) {
        GdiFlush();
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                surface->pixels()[std::size_t(y) * kWidth + x] = behind(x, y);
            }
        }
    }
    return surface;
}

// The panel painted over a copy of the pixels under it, put back into the whole picture.
std::vector<std::uint32_t> painted_over(const PanelLook& look) {
    const int width = kPanel.right - kPanel.left;
    const int height = kPanel.bottom - kPanel.top;
    std::vector<std::uint32_t> part;
    for (int y = kPanel.top; y < kPanel.bottom; ++y) {
        for (int x = kPanel.left; x < kPanel.right; ++x) {
            part.push_back(behind(x, y));
        }
    }
    EXPECT_TRUE(paint_panel(part, width, height, look));
    std::vector<std::uint32_t> whole;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool in_panel =
                x >= kPanel.left && x < kPanel.right && y >= kPanel.top && y < kPanel.bottom;
            whole.push_back(in_panel ? part[std::size_t(y - kPanel.top) * width + x - kPanel.left]
                                     : behind(x, y));
        }
    }
    return whole;
}

struct Drawn {
    const char* name;
    PanelLook look;
    friend void PrintTo(const Drawn& row, std::ostream* out) { *out << row.name; }
};

PanelLook square(int border_width, bool filled = true) {
    PanelLook look;
    look.top = look.bottom = Rgba{200, 10, 30, 255};
    look.border = Rgba{0, 240, 90, 255};
    look.border_width = border_width;
    look.filled = filled;
    return look;
}

PanelLook with(PanelLook look, auto change) {
    change(look);
    return look;
}

class GdiPanel : public testing::TestWithParam<Drawn> {};

TEST_P(GdiPanel, IsThePaintedPixelsOverWhatWasThere) {
    const PanelLook& look = GetParam().look;
    const std::unique_ptr<GdiSurface> surface = surface_showing_what_lies_behind();
    ASSERT_NE(surface, nullptr);
    ASSERT_TRUE(draw_panel(surface->dc(), kPanel, look, DpiScale()));
    GdiFlush();
    const std::vector<std::uint32_t> drawn(surface->pixels().begin(), surface->pixels().end());
    const std::vector<std::uint32_t> expected = painted_over(look);
    for (std::size_t at = 0; at < drawn.size(); ++at) {
        ASSERT_EQ(drawn[at], expected[at]) << "at " << at % kWidth << "," << at / kWidth;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Looks, GdiPanel,
    testing::Values(Drawn{"SquareWithABorder", square(1)},
                    Drawn{"SquareWithAThickBorder", square(3)},
                    Drawn{"SquareWithoutBorder", square(0)},
                    Drawn{"SquareFrameKeepsItsInside", square(2, false)},
                    Drawn{"BorderWiderThanHalfThePanel", square(20)},
                    Drawn{"GradientWithOneColourIsFlat",
                          with(square(1), [](PanelLook& l) { l.gradient = Gradient::vertical; })},
                    Drawn{"VerticalGradient", with(square(1),
                                                   [](PanelLook& l) {
                                                       l.gradient = Gradient::vertical;
                                                       l.bottom = Rgba{10, 20, 250, 255};
                                                   })},
                    Drawn{"RoundedCorners", with(square(1), [](PanelLook& l) { l.radius = 6; })},
                    Drawn{"HeaderOpenBelow", with(square(1),
                                                  [](PanelLook& l) {
                                                      l.rounded_top_only = true;
                                                      l.radius = 4;
                                                  })}),
    [](const testing::TestParamInfo<Drawn>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace skin
