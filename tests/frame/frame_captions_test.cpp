// The frame's captions as plain values, shared by the Linux and the Windows frame: the control
// table's start values, the styles in surface coordinates, and captions made one line.

#include "frame/frame_captions.h"

#include <gtest/gtest.h>

#include "support/row_name.h"

namespace {

TEST(FrameCaptions, StartAsTheControlTableSaysInSurfaceCoordinates) {
    const FrameCaptions captions;
    EXPECT_EQ(captions.caption(Control::透明标签星期), "星期五");
    EXPECT_TRUE(captions.shown(Control::透明标签主标题));
    EXPECT_FALSE(captions.shown(Control::图片框图中图));
    const CaptionStyle& headline = captions.caption_style(Control::透明标签主标题);
    // The canvas's own coordinates, three rows lower: the main picture box reaches above it.
    EXPECT_EQ(headline.rect, (Geometry{120, 363, 488, 40}));
    EXPECT_EQ(headline.clip, (Geometry{0, 3, 600, 433}));
    EXPECT_EQ(headline.font.pixel_height, 29);
    EXPECT_EQ(headline.effect, TextEffect::shadow);
    EXPECT_EQ(captions.caption_style(Control::透明标签星期).align, HorizontalAlign::centre);
}

TEST(FrameCaptions, ChangeOneControlAtATime) {
    FrameCaptions captions;
    captions.set_caption(Control::透明标签主标题, "猫咪当选年度人物");
    captions.set_shown(Control::透明标签滚动标题, false);
    EXPECT_EQ(captions.caption(Control::透明标签主标题), "猫咪当选年度人物");
    EXPECT_EQ(captions.caption(Control::透明标签星期), "星期五");
    EXPECT_FALSE(captions.shown(Control::透明标签滚动标题));
    EXPECT_TRUE(captions.shown(Control::透明标签主标题));
}

struct LineCase {
    const char* name;
    Text caption;
    Text line;
    friend void PrintTo(const LineCase& row, std::ostream* out) { *out << row.name; }
};

class SingleLine : public testing::TestWithParam<LineCase> {};

TEST_P(SingleLine, MakesEveryLineBreakOneSpace) {
    EXPECT_EQ(single_line(GetParam().caption), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Captions, SingleLine,
    testing::Values(LineCase{"OneLine", "本台消息 news", "本台消息 news"},
                    LineCase{"WindowsBreak", "第一行\r\n第二行", "第一行 第二行"},
                    LineCase{"LoneBreaks", "a\nb\rc", "a b c"},
                    LineCase{"BreakThenWindowsBreak", "a\n\r\nb", "a  b"},
                    LineCase{"BreakAtTheEnds", "\r\n😀𠀀\n", " 😀𠀀 "}, LineCase{"Empty", "", ""}),
    RowName());

}  // namespace
