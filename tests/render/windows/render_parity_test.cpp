// The renderer on Windows makes the frame the window makes. The handlers the window's buttons and
// editors call are driven on the real window (under Wine) and on the controls without a window,
// and "保存"'s bytes of the two frames are compared: the captions, the built-in pictures, the
// pictures decoded for their boxes over the window's face, and picture-in-picture mode.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "editor/date_fill.h"
#include "editor/overlay.h"
#include "editor/picture_in_picture.h"
#include "frame/frame_layout.h"
#include "library/windows/gdi_frame_save.h"
#include "platform/codepage.h"
#include "render/render_frame.h"
#include "support/jpeg_fixture.h"
#include "support/row_name.h"
#include "support/temp_program_dir.h"
#include "support/test_files.h"
#include "support/windows/recorded_events.h"
#include "ui/windows/win32_window.h"

namespace fs = std::filesystem;

namespace {

const DateTime kNow = DateTime::from_parts(2026, 12, 16, 9, 30, 5);

struct ParityCase {
    const char* name;
    std::function<FrameRequest(const Text& photo)> request;
    friend void PrintTo(const ParityCase& row, std::ostream* out) { *out << row.name; }
};

const ParityCase kParityCases[] = {
    {"NothingGiven", [](const Text&) { return FrameRequest{}; }},
    {"Captions",
     [](const Text&) {
         FrameRequest request;
         request.month = "12月";
         request.day = "16日";
         request.weekday = "星期三";
         request.headline = "猫咪当选年度人物";
         request.ticker = "本台消息：今天全市晴，最高气温十二度";
         return request;
     }},
    {"TodaysDate",
     [](const Text&) {
         FrameRequest request;
         request.today = true;
         return request;
     }},
    {"Photo",
     [](const Text& photo) {
         FrameRequest request;
         request.picture = photo;
         request.headline = "现场画面";
         return request;
     }},
    {"PictureInPicture",
     [](const Text& photo) {
         FrameRequest request;
         request.inset = photo;
         request.inset_title = "连线记者";
         request.headline = "演播室";
         return request;
     }},
};

// What the window's handlers do for the request, in the order the renderer takes it.
void do_in_window(Win32Window& window, const FrameRequest& request) {
    // The program's start-up refreshes the overlay once.
    refresh_overlay(window);
    if (request.picture_in_picture()) {
        SendMessageW(window.control_handle(Control::选择框图中图), BM_SETCHECK, BST_CHECKED, 0);
        switch_picture_in_picture(window, Text());
    }
    if (request.today) {
        fill_date_from_clock(window, [] { return kNow; });
    }
    const std::pair<Control, const std::optional<Text>*> editors[] = {
        {Control::编辑框月, &request.month},
        {Control::编辑框日, &request.day},
        {Control::编辑框星期, &request.weekday},
        {Control::编辑框主标题, &request.headline},
        {Control::编辑框滚动标题, &request.ticker},
        {Control::编辑框图中图标题, &request.inset_title},
    };
    for (const auto& [editor, text] : editors) {
        if (*text) {
            window.set_content(editor, **text);
        }
    }
    if (request.picture) {
        window.set_picture_from_file(Control::图片框主图, *request.picture);
    }
    if (request.inset) {
        window.set_picture_from_file(Control::图片框图中图, *request.inset);
    }
    refresh_overlay(window);
}

class RenderParityTest : public ::testing::TestWithParam<ParityCase> {};

TEST_P(RenderParityTest, SavesTheBytesTheWindowSavesForTheSameInput) {
    const TempProgramDir dir;
    const fs::path photo = dir.path() / "photo.jpg";
    JpegFixture jpeg;
    jpeg.width = 320;
    jpeg.height = 200;
    write_bytes(photo,
                make_jpeg(jpeg, [](int x, int y) { return quadrant_colour(x, y, 320, 200); }));
    const FrameRequest request = GetParam().request(dir.text() + "/photo.jpg");

    GdiFrame frame{Rgb{240, 240, 240}};
    RecordedEvents events;
    const std::unique_ptr<Win32Window> window = Win32Window::make(frame, events);
    ASSERT_NE(window, nullptr);
    do_in_window(*window, request);
    const ByteBlock saved =
        gdi_frame_as_bmp(frame.captions(), frame.pictures(), frame.background());
    ASSERT_FALSE(saved.empty());

    // The window's face, which it read from the system as it was made.
    const RenderedFrame rendered = render_frame(request, frame.background(), kNow);
    ASSERT_TRUE(rendered.ok()) << utf8_from_text(rendered.failure().detail);
    EXPECT_TRUE(encode_frame(*rendered.value(), OutputFormat::bmp, "") == saved);
}

INSTANTIATE_TEST_SUITE_P(Requests, RenderParityTest, ::testing::ValuesIn(kParityCases), RowName());

}  // namespace
