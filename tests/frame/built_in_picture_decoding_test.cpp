#include "frame/built_in_picture_decoding.h"
#include "support/row_name.h"

#include <gtest/gtest.h>

namespace {

struct ShownAt {
    const char* name;
    Control control;
    QSize size;
    friend void PrintTo(const ShownAt& row, std::ostream* out) { *out << row.name; }
};

// The band is shown shrunk into the canvas by its own proportions; boxes are filled.
const ShownAt kShownAt[] = {
    {"band", Control::画板1, {598, 433}},         {"main_picture", Control::图片框主图, {600, 360}},
    {"inset", Control::图片框图中图, {224, 160}}, {"advert", Control::图片框广告, {448, 192}},
    {"chat_button", Control::图片框3, {83, 24}},
};

class BuiltInPicture : public ::testing::TestWithParam<ShownAt> {};

TEST_P(BuiltInPicture, IsDecodedForItsBoxAndTakenOnce) {
    BuiltInPictureDecoding pictures;
    const auto picture = pictures.take(GetParam().control);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->frame().size(), GetParam().size);
    EXPECT_EQ(pictures.take(GetParam().control), nullptr);
}

INSTANTIATE_TEST_SUITE_P(EveryBuiltInPicture, BuiltInPicture, ::testing::ValuesIn(kShownAt),
                         RowName());

TEST(BuiltInPictureDecoding, AControlWithoutABuiltInPictureHasNone) {
    BuiltInPictureDecoding pictures;
    EXPECT_EQ(pictures.take(Control::按钮2), nullptr);
}

TEST(BuiltInPictureDecoding, PicturesNobodyTakesAreLeftBehindSafely) {
    // Dropping the decoding while the worker still runs must wait for it, not crash.
    for (int i = 0; i < 3; ++i) {
        BuiltInPictureDecoding pictures;
    }
}

}  // namespace
