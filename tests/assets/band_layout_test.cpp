// The captions of the frame are laid over fixed areas of the band picture; each area must have
// the colour the captions were chosen for, right up to its stated edges.

#include <gtest/gtest.h>
#include <QImage>

#include <string>
#include <vector>

#include "assets/builtin_pictures.h"

namespace {

enum class Area { date_box, separator, headline_bar, light_line, red_tag, black_strip };

const char* area_name(Area a) {
    switch (a) {
        case Area::date_box:
            return "saturated blue box";
        case Area::separator:
            return "light separator";
        case Area::headline_bar:
            return "lighter blue bar";
        case Area::light_line:
            return "light line";
        case Area::red_tag:
            return "red tag";
        case Area::black_strip:
            return "black strip";
    }
    return "?";
}

// Colour classes wide enough for JPEG noise and a gentle gloss, narrow enough that no area
// passes for a neighbour.
bool belongs_to(Area area, QRgb c) {
    const int r = qRed(c), g = qGreen(c), b = qBlue(c);
    switch (area) {
        case Area::date_box:
            return b >= 140 && g <= 85 && r <= 50;
        case Area::headline_bar:
            return b >= 170 && g >= 95 && g <= 175 && r <= 110 && b - r >= 100;
        case Area::separator:
        case Area::light_line:
            return r >= 170 && g >= 180 && b >= 190;
        case Area::red_tag:
            return r >= 160 && g <= 60 && b <= 60;
        case Area::black_strip:
            return r <= 40 && g <= 40 && b <= 40;
    }
    return false;
}

struct Sample {
    int x;
    int y;
    Area area;
};

class BandLayout : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        const auto bytes = assets::band_picture();
        band_ = new QImage(QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "JPEG"));
    }
    static void TearDownTestSuite() {
        delete band_;
        band_ = nullptr;
    }
    static QImage* band_;
};

QImage* BandLayout::band_ = nullptr;

TEST_F(BandLayout, EachAreaHasItsColourUpToItsEdges) {
    ASSERT_EQ(band_->size(), QSize(600, 434));
    const std::vector<Sample> samples{
        // Headline bar, rows 358 to 402.
        {2, 359, Area::date_box},
        {60, 380, Area::date_box},
        {116, 401, Area::date_box},
        {119, 360, Area::separator},
        {119, 400, Area::separator},
        {122, 359, Area::headline_bar},
        {350, 380, Area::headline_bar},
        {597, 401, Area::headline_bar},
        // Transition, rows 403 and 404.
        {10, 403, Area::light_line},
        {300, 404, Area::light_line},
        {590, 403, Area::light_line},
        // Bottom strip, rows 405 to 433; the maker's name sits in the middle of the tag.
        {3, 407, Area::red_tag},
        {3, 432, Area::red_tag},
        {117, 420, Area::red_tag},
        {60, 407, Area::red_tag},
        {122, 406, Area::black_strip},
        {400, 420, Area::black_strip},
        {598, 432, Area::black_strip},
    };
    for (const Sample& s : samples) {
        const QRgb c = band_->pixel(s.x, s.y);
        EXPECT_TRUE(belongs_to(s.area, c))
            << "(" << s.x << ", " << s.y << ") should be " << area_name(s.area) << " but is "
            << qRed(c) << "," << qGreen(c) << "," << qBlue(c);
    }
}

TEST_F(BandLayout, DividerRowIsOneCleanColour) {
    const QRgb first = band_->pixel(0, 357);
    for (int x = 0; x < 600; x += 7) {
        const QRgb c = band_->pixel(x, 357);
        EXPECT_NEAR(qRed(c), qRed(first), 20) << x;
        EXPECT_NEAR(qGreen(c), qGreen(first), 20) << x;
        EXPECT_NEAR(qBlue(c), qBlue(first), 20) << x;
    }
}

TEST_F(BandLayout, MakerNameIsWrittenInWhiteOnTheTag) {
    int white = 0;
    for (int y = 405; y < 434; ++y) {
        for (int x = 0; x < 120; ++x) {
            const QRgb c = band_->pixel(x, y);
            white += qRed(c) > 220 && qGreen(c) > 220 && qBlue(c) > 220;
        }
    }
    // "Tavrin" in letters about 19 pixels high covers a few hundred pixels of the tag.
    EXPECT_GT(white, 150);
    EXPECT_LT(white, 120 * 29 / 3);
}

}  // namespace
