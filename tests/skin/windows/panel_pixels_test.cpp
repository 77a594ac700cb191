// The skin's smooth panels as pixels: what lies behind shows outside the rounded shape, the
// border runs along its edge, the fill follows the gradient, and a frame keeps its inside.

#include "skin_engine/windows/panel_pixels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace skin {
namespace {

constexpr std::uint32_t kBehind = 0x102030;
constexpr Rgba kTop{200, 0, 0, 255};
constexpr Rgba kBottom{0, 0, 200, 255};
constexpr Rgba kBorder{0, 255, 0, 255};

std::uint32_t pixel_of(Rgba colour) {
    return std::uint32_t(colour.r) << 16 | std::uint32_t(colour.g) << 8 | colour.b;
}

struct Painted {
    int width;
    int height;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

Painted painted(int width, int height, const PanelLook& look) {
    Painted result{width, height, std::vector<std::uint32_t>(std::size_t(width) * height, kBehind)};
    EXPECT_TRUE(paint_panel(result.pixels, width, height, look));
    return result;
}

PanelLook look(int radius, Gradient gradient = Gradient::flat) {
    PanelLook made;
    made.top = kTop;
    made.bottom = gradient == Gradient::flat ? kTop : kBottom;
    made.gradient = gradient;
    made.border = kBorder;
    made.border_width = 1;
    made.radius = radius;
    return made;
}

TEST(PanelPixels, RoundedCornersShowWhatLiesBehindAndTheEdgesTheBorder) {
    const Painted panel = painted(40, 20, look(6));
    for (const auto& [x, y] : {std::pair{0, 0}, {39, 0}, {0, 19}, {39, 19}}) {
        EXPECT_EQ(panel.at(x, y), kBehind) << x << "," << y;
    }
    EXPECT_EQ(panel.at(20, 0), pixel_of(kBorder));  // top edge, away from the corners
    EXPECT_EQ(panel.at(0, 10), pixel_of(kBorder));  // left edge
    EXPECT_EQ(panel.at(20, 10), pixel_of(kTop));    // inside
    // Along the curve the pixels are blends, neither behind nor border.
    const std::uint32_t curve = panel.at(1, 2);
    EXPECT_NE(curve, kBehind);
    EXPECT_NE(curve, pixel_of(kBorder));
}

TEST(PanelPixels, SquarePanelsFillEveryPixel) {
    const Painted panel = painted(8, 8, look(0));
    EXPECT_EQ(panel.at(0, 0), pixel_of(kBorder));
    EXPECT_EQ(panel.at(7, 7), pixel_of(kBorder));
    EXPECT_EQ(panel.at(4, 4), pixel_of(kTop));
}

TEST(PanelPixels, TheFillRunsFromTopToBottomColour) {
    PanelLook vertical = look(0, Gradient::vertical);
    vertical.border_width = 0;
    const Painted panel = painted(4, 101, vertical);
    EXPECT_EQ(panel.at(2, 0), pixel_of(kTop));
    EXPECT_EQ(panel.at(2, 100), pixel_of(kBottom));
    EXPECT_EQ(panel.at(2, 50), pixel_of(mix(kTop, kBottom, 0.5)));

    PanelLook glossy = look(0, Gradient::glossy);
    glossy.border_width = 0;
    const Painted glass = painted(4, 101, glossy);
    // The crisp step between the bright upper half and the body.
    EXPECT_EQ(glass.at(2, 49), pixel_of(mix(kTop, kBottom, 0.35)));
    const std::uint32_t body = glass.at(2, 51);
    const Rgba expected = mix(kTop, kBottom, 0.755);
    EXPECT_NEAR(int(body >> 16), expected.r, 1);
    EXPECT_NEAR(int(body & 0xFF), expected.b, 1);
}

TEST(PanelPixels, AFrameKeepsItsInside) {
    PanelLook frame = look(3);
    frame.filled = false;
    const Painted panel = painted(30, 30, frame);
    EXPECT_EQ(panel.at(15, 15), kBehind);
    EXPECT_EQ(panel.at(15, 0), pixel_of(kBorder));
}

TEST(PanelPixels, AHeaderRoundedAtTheTopOnlyIsOpenBelow) {
    PanelLook header = look(5);
    header.rounded_top_only = true;
    const Painted panel = painted(30, 20, header);
    EXPECT_EQ(panel.at(0, 0), kBehind);
    EXPECT_EQ(panel.at(15, 19), pixel_of(kTop));    // no border along the bottom
    EXPECT_EQ(panel.at(0, 19), pixel_of(kBorder));  // square bottom corners
}

TEST(PanelPixels, RefusesSizesItCannotPaint) {
    struct Case {
        const char* name;
        int width;
        int height;
        std::size_t count;
    };
    for (const Case& c : {Case{"no width", 0, 4, 0}, Case{"negative height", 4, -4, 16},
                          Case{"larger than any control", 5000, 1, 5000},
                          Case{"pixels of another size", 4, 5, 16}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint32_t> given(c.count, kBehind);
        EXPECT_FALSE(paint_panel(given, c.width, c.height, look(2)));
        EXPECT_EQ(given, std::vector<std::uint32_t>(c.count, kBehind));
    }
}

}  // namespace
}  // namespace skin
