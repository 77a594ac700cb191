// A frame composed from a model alone, with no window, is byte for byte the file "保存" writes
// from the window: the ground a renderer without a window stands on.

#include <gtest/gtest.h>

#include "editor/overlay.h"
#include "frame/frame_model.h"
#include "library/save_frame.h"
#include "support/app_fixture.h"

namespace {

TEST(HeadlessSave, AFrameComposedWithoutAWindowIsTheFileTheWindowSaves) {
    AppFixture f;
    f.controls.set_content(Control::编辑框主标题, "无窗口的新闻");
    f.press(Control::按钮2);
    const ByteBlock saved = read_bytes(f.save_folder() / u8"2014年7月4日13时5分9秒.jpg");
    ASSERT_FALSE(saved.empty());

    FrameModel headless;
    BuiltInPictureDecoding pictures;
    show_built_in_pictures(headless, pictures);
    // What the overlay makes of the editors: their start texts and the typed headline.
    headless.set_caption(Control::透明标签月日, "2月30日");
    headless.set_caption(Control::透明标签星期, "星期五");
    headless.set_caption(Control::透明标签主标题, "无窗口的新闻");
    headless.set_caption(Control::透明标签滚动标题, kScrollingTitlePlaceholder);

    EXPECT_TRUE(frame_as_bmp(headless) == saved);
}

}  // namespace
