// The frame's description in words: what it says for the frame as it starts and in
// picture-in-picture mode, and what it makes of captions no metadata field or screen reader
// should get as they are.

#include "frame/alt_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/row_name.h"
#include "text/gb18030.h"

namespace {

std::string utf8(std::u8string_view text) {
    return {reinterpret_cast<const char*>(text.data()), text.size()};
}

std::size_t characters_of(std::string_view utf8_text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < utf8_text.size(); ++count) {
        at += gb18030::decode_utf8_at(utf8_text, at).value().length;
    }
    return count;
}

TEST(FrameAltText, SaysTheDateTheHeadlineAndTheTickerOfTheFrameAsItStarts) {
    EXPECT_EQ(frame_alt_text(FrameCaptions()),
              utf8(u8"新闻画面：3月25日 星期五，主标题：贫困地区40%的小学生营养不良，"
                   u8"滚动：是否把核电站的附近迁移范围从原来的20公里增加到30公里"));
}

TEST(FrameAltText, NamesThePictureInPictureTitleOnlyWhileItShows) {
    FrameCaptions captions;
    captions.set_caption(Control::透明标签主标题, "猫咪当选年度人物");
    captions.set_caption(Control::透明标签图中图, "现场连线");
    EXPECT_EQ(frame_alt_text(captions).find(utf8(u8"画中画")), std::string::npos);
    captions.set_shown(Control::透明标签图中图, true);
    const std::string text = frame_alt_text(captions);
    EXPECT_TRUE(text.ends_with(utf8(u8"，画中画：现场连线"))) << text;
    EXPECT_NE(text.find(utf8(u8"主标题：猫咪当选年度人物，")), std::string::npos) << text;
}

struct BoundedCase {
    const char* name;
    std::string given;
    std::string made;
};

class BoundedAltText : public testing::TestWithParam<BoundedCase> {};

TEST_P(BoundedAltText, IsOneLineOfValidTextWithoutControls) {
    const std::string made = bounded_alt_text(GetParam().given);
    EXPECT_EQ(made, GetParam().made);
    EXPECT_TRUE(gb18030::is_valid_utf8(made));
}

INSTANTIATE_TEST_SUITE_P(
    Captions, BoundedAltText,
    testing::Values(BoundedCase{"LineBreaksOfEveryKindBecomeSpaces",
                                utf8(u8"第一行\r\n第二行\n第三行\u2028第四行\t完"),
                                utf8(u8"第一行  第二行 第三行 第四行 完")},
                    BoundedCase{"OtherControlCharactersAreLeftOut",
                                utf8(u8"a\x01\x1b[31mb\x7f\u0085c\u009fd"),
                                utf8(u8"a[31mb c"
                                     u8"d")},
                    BoundedCase{"BidiOverridesAreLeftOutRightToLeftTextStays",
                                utf8(u8"\u202Eمرحبا\u2066 שלום\u2069"), utf8(u8"مرحبا שלום")},
                    BoundedCase{"EmojiAndJoinedSequencesStay", utf8(u8"猫😺👩‍👩‍👧"),
                                utf8(u8"猫😺👩‍👩‍👧")},
                    BoundedCase{"MalformedBytesBecomeReplacementCharacters",
                                std::string("a\xC3(b\xED\xA0\x80"
                                            "c\xF4\x90\x80\x80"),
                                utf8(u8"a\uFFFD(b\uFFFD\uFFFD\uFFFDc\uFFFD\uFFFD\uFFFD\uFFFD")},
                    BoundedCase{"NoncharactersXmlCannotCarryAreLeftOut",
                                utf8(u8"x\uFFFEy\uFFFFz\uFFFD"), utf8(u8"xyz\uFFFD")},
                    BoundedCase{"NothingStaysNothing", "", ""}),
    RowName());

TEST(BoundedAltText, CutsALongCaptionToTheLimitWithAnEllipsis) {
    std::string ticker;
    for (int i = 0; i < 1000; ++i) {
        ticker += utf8(u8"新");
    }
    const std::string made = bounded_alt_text(ticker);
    EXPECT_EQ(characters_of(made), kAltTextMaxCharacters);
    EXPECT_TRUE(made.ends_with(utf8(u8"新…")));
    // Exactly at the limit nothing is cut.
    const std::string at_limit = made.substr(0, made.size() - utf8(u8"…").size()) + utf8(u8"新");
    EXPECT_EQ(bounded_alt_text(at_limit), at_limit);
}

TEST(FrameAltText, AHostileHeadlineMakesABoundedDescription) {
    FrameCaptions captions;
    Text headline;
    for (int i = 0; i < 5000; ++i) {
        headline += "\x01标题\r\n";
    }
    captions.set_caption(Control::透明标签主标题, headline);
    const std::string text = frame_alt_text(captions);
    EXPECT_EQ(characters_of(text), kAltTextMaxCharacters);
    EXPECT_EQ(text.find('\x01'), std::string::npos);
    EXPECT_EQ(text.find('\n'), std::string::npos);
}

}  // namespace
