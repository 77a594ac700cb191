// A frame made with no window is the frame the window shows after a user does the same: for each
// request the window is driven as a user would (typing into the editors, pressing the date
// button and the check box, dropping the file) and both frames' "保存" bytes must be equal.

#include <gtest/gtest.h>

#include <functional>

#include "editor/overlay.h"
#include "frame/qt_values.h"
#include "library/save_frame.h"
#include "platform/codepage.h"
#include "render/render_frame.h"
#include "support/app_fixture.h"
#include "support/jpeg_fixture.h"
#include "support/png_fixture.h"
#include "support/row_name.h"

namespace {

namespace fs = std::filesystem;

// Files the rows refer to, written into the fixture's program directory.
struct Pictures {
    // Writes a 320×200 JPEG coloured by quadrant and a 40×30 RGBA PNG into the fixture's program
    // directory, so rows can refer to them by path. In the PNG the left half (x < 20) has alpha 0.
    explicit Pictures(const AppFixture& f)
        : photo(f.directory / "photo.jpg"), sticker(f.directory / "sticker.png") {
        JpegFixture jpeg;
        jpeg.width = 320;
        jpeg.height = 200;
        write_bytes(photo,
                    make_jpeg(jpeg, [](int x, int y) { return quadrant_colour(x, y, 320, 200); }));
        // Half transparent: the frame's background shows through where it is.
        PngFixture png;
        png.width = 40;
        png.height = 30;
        png.kind = PngKind::rgba;
        write_bytes(sticker,
                    make_png(png, [](int x, int) { return qRgba(200, 40, 40, x < 20 ? 0 : 255); }));
    }
    fs::path photo;
    fs::path sticker;
};

// Each row builds its request from the Pictures, because the files' paths exist only once the
// fixture has made its directory.
struct ParityCase {
    const char* name;
    std::function<FrameRequest(const Pictures&)> request;
    friend void PrintTo(const ParityCase& row, std::ostream* out) { *out << row.name; }
};

// What a user does in the window for the request, in the order a user would.
void do_in_window(AppFixture& f, const FrameRequest& request) {
    // The program's start-up refreshes the overlay once, which the fixture leaves out.
    refresh_overlay(f.controls);
    // The picture-in-picture box is pressed before the drop at the end, so the dropped file is
    // taken as the inset.
    if (request.picture_in_picture()) {
        f.press(Control::选择框图中图);
    }
    // "Now" is pressed before the editors are filled, so a month in the request is typed over the
    // clock's. TodayWithTheMonthWrittenOver depends on this order.
    if (request.today) {
        f.press(Control::按钮现在);
    }
    // Pointers to the request's optional captions, in the order a user fills the editors. An unset
    // field leaves its editor alone, while a field set to "" still empties it, as
    // EmptyHeadlineShowsThePlaceholder needs.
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
            f.controls.set_content(editor, **text);
        }
    }
    // One file at most is dropped: the inset when picture-in-picture is on, otherwise the base
    // picture.
    const std::optional<Text>& file =
        request.picture_in_picture() ? request.inset : request.picture;
    if (file) {
        f.drop({fs::path(utf8_from_text(*file))});
    }
}

// A request built field by field: the fields a row leaves alone stay unset.
FrameRequest with(const std::function<void(FrameRequest&)>& fill) {
    FrameRequest request;
    fill(request);
    return request;
}

// Sixty copies of a five-character phrase, 300 characters, long enough to overrun both the
// headline and the ticker.
Text long_caption() {
    Text text;
    for (int i = 0; i < 60; ++i) {
        text += "很长的标题";
    }
    return text;
}

// Rows that need a file take it from Pictures; the rest ignore it.
const ParityCase kParityCases[] = {
    {"NothingGiven", [](const Pictures&) { return FrameRequest{}; }},
    {"CaptionsInChineseLatinAndEmoji",
     [](const Pictures&) {
         return with([](FrameRequest& r) {
             r.month = "12";
             r.day = "31";
             r.weekday = "日";
             r.headline = "猫咪当选 Cat of the Year 🐱";
             r.ticker = "本台消息：今晚有雪";
         });
     }},
    {"EmptyHeadlineShowsThePlaceholder",
     [](const Pictures&) {
         return with([](FrameRequest& r) {
             r.headline = "";
             r.ticker = "";
         });
     }},
    {"TickerWithLineBreaks",
     [](const Pictures&) {
         return with([](FrameRequest& r) { r.ticker = "第一行\n第二行\r\n第三行"; });
     }},
    {"LongCaptionsAreClippedAlike",
     [](const Pictures&) {
         return with([](FrameRequest& r) {
             r.headline = long_caption();
             r.ticker = long_caption();
         });
     }},
    {"TodayFromTheClock",
     [](const Pictures&) { return with([](FrameRequest& r) { r.today = true; }); }},
    {"TodayWithTheMonthWrittenOver",
     [](const Pictures&) {
         return with([](FrameRequest& r) {
             r.today = true;
             r.month = "13";
         });
     }},
    {"BasePicture",
     [](const Pictures& p) {
         return with([&](FrameRequest& r) {
             r.picture = text_of(p.photo);
             r.headline = "照片";
         });
     }},
    {"TransparentBasePictureOverTheBackground",
     [](const Pictures& p) {
         return with([&](FrameRequest& r) { r.picture = text_of(p.sticker); });
     }},
    {"StudioShotWithItsTitleOnly",
     [](const Pictures&) { return with([](FrameRequest& r) { r.inset_title = "现场连线"; }); }},
    {"StudioShotWithAnInset",
     [](const Pictures& p) {
         return with([&](FrameRequest& r) {
             r.headline = "连线";
             r.inset = text_of(p.photo);
             r.inset_title = "记者在现场";
         });
     }},
};

class RenderParityTest : public ::testing::TestWithParam<ParityCase> {};

TEST_P(RenderParityTest, SavesTheBytesTheWindowSavesForTheSameInput) {
    AppFixture f;
    const Pictures pictures(f);
    const FrameRequest request = GetParam().request(pictures);
    do_in_window(f, request);

    // The headless render uses the window's own background and clock, so any difference comes from
    // how the frame is built.
    const RenderedFrame rendered = render_frame(request, rgb_of(f.frame.background()), f.now);
    ASSERT_TRUE(rendered.ok()) << utf8_from_text(rendered.failure().detail);
    // The whole BMP encodings of the two frames must match byte for byte.
    EXPECT_TRUE(frame_as_bmp(*rendered.value()) == frame_as_bmp(f.frame));
}

INSTANTIATE_TEST_SUITE_P(Requests, RenderParityTest, ::testing::ValuesIn(kParityCases), RowName());

// A file the headless render must refuse. make prepares it at the given path, and MissingFile's
// make does nothing, so the path stays absent.
struct RefusedCase {
    const char* name;
    const char* file;  // in the program directory, made by `make`
    const char* says;  // the reason the error gives
    FailureKind kind;
    std::function<void(const fs::path&)> make;
    friend void PrintTo(const RefusedCase& row, std::ostream* out) { *out << row.name; }
};

const RefusedCase kRefusedCases[] = {
    {"MissingFile", "missing.jpg", "文件不存在", FailureKind::not_found, [](const fs::path&) {}},
    {"Folder", "folder.jpg", "这是一个文件夹", FailureKind::unreadable,
     [](const fs::path& p) { fs::create_directory(p); }},
    {"EmptyFile", "empty.png", "无法读取，或者是空文件", FailureKind::unreadable,
     [](const fs::path& p) { write_bytes(p, std::string_view()); }},
    {"NotAPicture", "notes.jpg", "不是本程序能显示的图片", FailureKind::not_a_picture,
     [](const fs::path& p) { write_bytes(p, std::string_view("just some words")); }},
};

class RenderRefusedTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RenderRefusedTest, NamesTheFileAndTheReason) {
    const RefusedCase& row = GetParam();
    TempProgramDir directory;
    const fs::path file = directory / row.file;
    row.make(file);
    // Each bad file is tried once as the base picture and once as the inset, and both must fail in
    // the same way.
    for (const bool inset : {false, true}) {
        FrameRequest request;
        (inset ? request.inset : request.picture) = text_of(file);
        const RenderedFrame rendered =
            render_frame(request, Rgb{192, 192, 192}, DateTime::from_parts(2020, 1, 1));
        ASSERT_FALSE(rendered.ok());
        const Failure& failure = rendered.failure();
        // The detail must name the full path and the reason, and the failure's file and kind must
        // match the row.
        EXPECT_NE(failure.detail.find(text_of(file)), Text::npos) << utf8_from_text(failure.detail);
        EXPECT_NE(failure.detail.find(row.says), Text::npos) << utf8_from_text(failure.detail);
        EXPECT_EQ(failure.kind, row.kind);
        EXPECT_EQ(failure.file, text_of(file));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, RenderRefusedTest, ::testing::ValuesIn(kRefusedCases), RowName());

}  // namespace
