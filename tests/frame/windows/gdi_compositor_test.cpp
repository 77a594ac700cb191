// The frame composed by GDI under Wine: each layer where the control table puts it, captions
// with their effects inside their labels, the running ticker where it is put, pictures over the
// background (composed over it with alpha), hidden layers left out. Fonts are Windows' own, so
// the tests look at where pixels change and in which colours, not at glyph shapes.

#include "frame/windows/gdi_compositor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "frame/frame_layout.h"
#include "support/row_name.h"

namespace {

constexpr Rgb kBackground{240, 240, 240};

std::uint32_t opaque(Rgb colour) {
    return 0xFF000000u | std::uint32_t(colour.red) << 16 | std::uint32_t(colour.green) << 8 |
           colour.blue;
}

struct Composed {
    std::vector<std::uint32_t> pixels;
    bool drawn = false;

    std::uint32_t at(int x, int y) const { return pixels.at(std::size_t(y) * kFrameWidth + x); }
    // The smallest rectangle holding every pixel that is not the background; empty when none is.
    Geometry changed() const {
        int left = kFrameWidth, top = kSurfaceHeight, right = -1, bottom = -1;
        for (int y = 0; y < kSurfaceHeight; ++y) {
            for (int x = 0; x < kFrameWidth; ++x) {
                if (at(x, y) != opaque(kBackground)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        return right < 0 ? Geometry{} : Geometry{left, top, right - left + 1, bottom - top + 1};
    }
    bool has(Rgb colour) const {
        return std::find(pixels.begin(), pixels.end(), opaque(colour)) != pixels.end();
    }
};

Composed compose(const FrameCaptions& captions, const FramePictures& pictures = {},
                 std::optional<int> ticker_scrolled = std::nullopt) {
    const std::unique_ptr<GdiSurface> surface = GdiSurface::make(kFrameWidth, kSurfaceHeight);
    EXPECT_NE(surface, nullptr);
    if (surface == nullptr) {
        return {};
    }
    Composed composed;
    composed.drawn =
        gdi_compose_surface(captions, pictures, kBackground, *surface, ticker_scrolled);
    const std::span<std::uint32_t> pixels = surface->pixels();
    composed.pixels.assign(pixels.begin(), pixels.end());
    return composed;
}

constexpr Control kCaptionLabels[] = {Control::透明标签主标题, Control::透明标签星期,
                                      Control::透明标签月日, Control::透明标签滚动标题,
                                      Control::透明标签图中图};

// Every caption empty, so that a test sees its own layer alone.
FrameCaptions blank_captions() {
    FrameCaptions captions;
    for (const Control label : kCaptionLabels) {
        captions.set_caption(label, "");
    }
    return captions;
}

bool inside(const Geometry& inner, const Geometry& outer) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

TEST(GdiCompositor, AFrameWithoutCaptionsOrPicturesIsItsBackground) {
    const Composed composed = compose(blank_captions());
    EXPECT_TRUE(composed.drawn);
    EXPECT_EQ(composed.changed(), Geometry{});
}

struct CaptionCase {
    const char* name;
    Control label;
    Text caption;
    friend void PrintTo(const CaptionCase& row, std::ostream* out) { *out << row.name; }
};

class GdiCaption : public testing::TestWithParam<CaptionCase> {};

TEST_P(GdiCaption, IsDrawnInsideItsLabelInItsColourWithItsEffect) {
    FrameCaptions captions = blank_captions();
    captions.set_caption(GetParam().label, GetParam().caption);
    captions.set_shown(GetParam().label, true);
    const Composed composed = compose(captions);
    ASSERT_TRUE(composed.drawn);
    const CaptionStyle& style = captions.caption_style(GetParam().label);
    const Geometry changed = composed.changed();
    EXPECT_GT(changed.width, 10) << "nothing drawn";
    EXPECT_TRUE(inside(changed, style.rect)) << "drawn outside its label";
    EXPECT_TRUE(composed.has(style.colour)) << "no pixel in the caption's own colour";
    if (style.effect == TextEffect::shadow) {
        EXPECT_TRUE(composed.has(Rgb{0, 0, 0})) << "no shadow";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Labels, GdiCaption,
    testing::Values(CaptionCase{"HeadlineInGoldWithItsShadow", Control::透明标签主标题,
                                "猫咪当选年度人物 Cat of the Year"},
                    CaptionCase{"Weekday", Control::透明标签星期, "星期六"},
                    CaptionCase{"MonthAndDay", Control::透明标签月日, "12月13日"},
                    CaptionCase{"Ticker", Control::透明标签滚动标题, "本台消息：今晚有小雪"},
                    CaptionCase{"InsetTitleWithItsShadow", Control::透明标签图中图, "阿三进城"},
                    CaptionCase{"CaptionLongerThanItsLabel", Control::透明标签星期,
                                "星期六星期六星期六星期六"}),
    RowName());

TEST(GdiCompositor, AHiddenCaptionIsNotDrawn) {
    FrameCaptions captions = blank_captions();
    captions.set_caption(Control::透明标签主标题, "看不见");
    captions.set_shown(Control::透明标签主标题, false);
    EXPECT_EQ(compose(captions).changed(), Geometry{});
}

TEST(GdiCompositor, TheRunningTickerStartsWhereItIsPut) {
    FrameCaptions captions = blank_captions();
    captions.set_caption(Control::透明标签滚动标题, "本台消息 news");
    const Geometry label = captions.caption_style(Control::透明标签滚动标题).rect;
    const int run = gdi_ticker_run(captions);
    EXPECT_GT(run, label.width + 50);
    EXPECT_EQ(compose(captions, {}, 0).changed(), Geometry{}) << "just entering: not yet seen";
    EXPECT_EQ(compose(captions, {}, run).changed(), Geometry{}) << "just gone";
    for (const int scrolled : {40, label.width / 2, label.width}) {
        const Geometry changed = compose(captions, {}, scrolled).changed();
        const int start = label.x + label.width - scrolled;
        // A glyph may start a pixel or two right of where its line does.
        EXPECT_GE(changed.x, start) << scrolled;
        EXPECT_LE(changed.x, start + 3) << scrolled;
    }
    captions.set_shown(Control::透明标签滚动标题, false);
    EXPECT_EQ(gdi_ticker_run(captions), 0);
}

// A picture of one colour with `alpha` over all of it, premultiplied.
struct SolidPicture {
    SolidPicture(int width, int height, Rgb colour, std::uint8_t alpha = 255)
        : pixels(std::size_t(width) * std::size_t(height),
                 std::uint32_t(alpha) << 24 | std::uint32_t(colour.red * alpha / 255) << 16 |
                     std::uint32_t(colour.green * alpha / 255) << 8 |
                     std::uint32_t(colour.blue * alpha / 255)),
          view{pixels.data(), width, height, std::size_t(width), alpha != 255} {}
    std::vector<std::uint32_t> pixels;
    PixelView view;
};

struct Point {
    int x, y;
};

Point centre_of(const Geometry& g) {
    return {g.x + g.width / 2, g.y + g.height / 2};
}

TEST(GdiCompositor, PicturesLieInTheirBoxesAndTheInsetOnlyWhenShown) {
    const Geometry main_box = surface_rect_of(Control::图片框主图);
    const Geometry inset_box = surface_rect_of(Control::图片框图中图);
    const Geometry band_rect{0, 350, 600, 86};
    const SolidPicture band(band_rect.width, band_rect.height, {200, 0, 0});
    const SolidPicture main(main_box.width, main_box.height, {0, 0, 200});
    const SolidPicture inset(inset_box.width, inset_box.height, {0, 200, 0});
    FrameCaptions captions = blank_captions();
    const FramePictures pictures{band.view, band_rect, main.view, inset.view};
    const Point band_centre = centre_of(band_rect);
    const Point main_centre = centre_of(main_box);
    const Point inset_centre = centre_of(inset_box);

    const Composed without_inset = compose(captions, pictures);
    EXPECT_EQ(without_inset.at(band_centre.x, band_centre.y), opaque({200, 0, 0}));
    EXPECT_EQ(without_inset.at(main_centre.x, main_centre.y), opaque({0, 0, 200}));
    EXPECT_EQ(without_inset.at(inset_centre.x, inset_centre.y), opaque({0, 0, 200}));

    captions.set_shown(Control::图片框图中图, true);
    const Composed with_inset = compose(captions, pictures);
    EXPECT_EQ(with_inset.at(inset_centre.x, inset_centre.y), opaque({0, 200, 0}));
    EXPECT_EQ(with_inset.at(inset_box.x - 1, inset_centre.y), opaque({0, 0, 200}));
}

// A view of part of longer rows, as a crop of a bigger picture is: only its own part is drawn,
// each row where it belongs.
TEST(GdiCompositor, APictureOfPartOfLongerRowsDrawsItsPartOnly) {
    const Geometry main_box = surface_rect_of(Control::图片框主图);
    const int stride = main_box.width + 37;
    const std::uint32_t red = opaque({200, 0, 0}), blue = opaque({0, 0, 200}),
                        green = opaque({0, 200, 0});
    std::vector<std::uint32_t> rows(std::size_t(stride) * main_box.height, red);
    for (int y = 0; y < main_box.height; ++y) {
        std::fill_n(rows.begin() + std::ptrdiff_t(y) * stride, main_box.width,
                    y < main_box.height / 2 ? blue : green);
    }
    const PixelView part{rows.data(), main_box.width, main_box.height, std::size_t(stride), false};
    const Composed composed = compose(blank_captions(), {{}, {}, part, {}});
    EXPECT_FALSE(composed.has({200, 0, 0})) << "the rows' other part was drawn";
    EXPECT_EQ(composed.at(main_box.x, main_box.y), blue);
    EXPECT_EQ(composed.at(main_box.x + main_box.width - 1, main_box.y + main_box.height - 1),
              green);
    EXPECT_EQ(composed.at(main_box.x, main_box.y + main_box.height / 2), green);
    EXPECT_EQ(composed.at(main_box.x, main_box.y + main_box.height / 2 - 1), blue);
}

TEST(GdiCompositor, APictureWithAlphaIsComposedOverTheBackground) {
    const Geometry main_box = surface_rect_of(Control::图片框主图);
    const SolidPicture half(main_box.width, main_box.height, {0, 0, 200}, 128);
    const Composed composed = compose(blank_captions(), {{}, {}, half.view, {}});
    const Point centre = centre_of(main_box);
    const std::uint32_t pixel = composed.at(centre.x, centre.y);
    // Half of the blue over half of the light grey, give or take GDI's rounding.
    const auto close_to = [](std::uint32_t channel, int expected) {
        return std::abs(int(channel & 0xFF) - expected) <= 2;
    };
    EXPECT_TRUE(close_to(pixel >> 16, 240 * 127 / 255)) << std::hex << pixel;
    EXPECT_TRUE(close_to(pixel, 100 + 240 * 127 / 255)) << std::hex << pixel;
}

TEST(GdiCompositor, ASurfaceOfAnotherSizeIsRefused) {
    const std::unique_ptr<GdiSurface> small = GdiSurface::make(100, 100);
    ASSERT_NE(small, nullptr);
    EXPECT_FALSE(gdi_compose_surface(FrameCaptions(), {}, kBackground, *small));
}

}  // namespace
