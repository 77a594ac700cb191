// Pictures and text put on the clipboard by another program and pasted into the real program with
// the keyboard's Ctrl+V. A picture is filed into the library as exactly the bytes the clipboard
// offered, whether the frame was clicked or the focus is still in the editor that has it at
// start; text goes into the editor that has the focus, and no picture is filed.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "assets/builtin_pictures.h"
#include "e2e/headline_frame.h"
#include "e2e/program_under_test.h"
#include "frame/frame_layout.h"
#include "support/qt_encoded.h"
#include "support/test_files.h"
#include "text/gb18030.h"
#include "ui/frame_view.h"

namespace fs = std::filesystem;

namespace {

// What the clipboard offers, as another program on the display sees it.
std::string clipboard_targets(const XSession& x) {
    try {
        return run_command({"xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"},
                           x.environment());
    } catch (const std::runtime_error&) {
        return {};  // nobody owns the clipboard yet
    }
}

// The real program with one picture in its library, and another program that copies.
class Paste : public testing::Test {
  protected:
    Paste() : program(x, directory) {
        fs::create_directory(library());
        write_bytes(library() / "1.jpg", assets::default_picture_1());
    }

    fs::path library() const { return directory.path() / u8"默认主图"; }

    // Another program copies `file` as the X target `target` and stays in the foreground,
    // serving it until the test ends.
    void copy_in_another_program(const fs::path& file, const std::string& target) {
        clipboard_owner = std::make_unique<ChildProcess>(
            std::vector<std::string>{"xclip", "-quiet", "-selection", "clipboard", "-t", target,
                                     "-i", file.string()},
            x.environment());
        if (!eventually([&] { return clipboard_targets(x).find(target) != std::string::npos; })) {
            throw std::runtime_error("xclip never offered " + target);
        }
    }

    // A PNG another program copies as image/png; its bytes.
    ByteBlock copy_png_in_another_program() {
        const ByteBlock png = encoded_with_qt("PNG", QColor(30, 140, 200), 320, 200);
        const fs::path copied = directory.path() / "copied.png";
        write_bytes(copied, view_of(png));
        copy_in_another_program(copied, "image/png");
        return png;
    }

    void press_ctrl_v() { program.desktop().key_into(program.main_window(), "ctrl+v"); }

    // Expects the library to gain the PNG as 2.jpg, byte for byte, and nothing else.
    void expect_filed(const ByteBlock& png) const {
        const fs::path filed = library() / "2.jpg";
        EXPECT_TRUE(eventually([&] { return fs::exists(filed); })) << "nothing filed as 2.jpg";
        EXPECT_TRUE(eventually([&] { return read_bytes(filed) == png; }))
            << "2.jpg is not the PNG the clipboard offered";
        EXPECT_EQ(names_in(library()), (std::vector<std::string>{"1.jpg", "2.jpg"}));
    }

    // The page's rows just above the frame, where its focus ring lies.
    QImage above_the_frame() const {
        const Geometry frame = window_rect_of(Control::图片框主图);
        const auto [left, top] = program.window_origin();
        return program.screenshot().copy(
            left + frame.x - kFrameFocusRingWidth, top + frame.y - kFrameFocusRingWidth,
            frame.width + 2 * kFrameFocusRingWidth, kFrameFocusRingWidth);
    }

    // The frame's caption band, below the main picture: the date, the weekday, the headline and
    // the ticker, drawn from the editors.
    QImage captions_on_screen() const {
        const int below_main_picture =
            control_spec(Control::图片框主图).geometry.height - kMainPictureRowsAboveFrame;
        return program.frame_on_screen().copy(0, below_main_picture, kFrameWidth,
                                              kFrameHeight - below_main_picture);
    }

    XSession x;
    TempProgramDir directory;
    ProgramUnderTest program;
    std::unique_ptr<ChildProcess> clipboard_owner;
};

TEST_F(Paste, PngCopiedByAnotherProgramIsPastedWithCtrlVAndFiledAsItsBytes) {
    program.start_offline_and_wait_for_main_window();
    const ByteBlock png = copy_png_in_another_program();
    const QImage unfocused = above_the_frame();

    // Out of the editor that has the focus at start: the frame takes it, and shows it has it.
    program.click(Control::图片框主图);
    ASSERT_TRUE(eventually([&] { return above_the_frame() != unfocused; }))
        << "no focus mark around the clicked frame";
    press_ctrl_v();

    expect_filed(png);
}

TEST_F(Paste, PngPastedInTheMonthEditorThatHasTheFocusAtStartIsFiledAndTheEditorKeepsItsText) {
    program.start_offline_and_wait_for_main_window();
    const ByteBlock png = copy_png_in_another_program();
    // The window gets the keyboard as a window manager gives it to a new window; nothing in it
    // is clicked, so the focus stays where the program put it.
    program.desktop().xdotool({"windowfocus", "--sync", program.main_window()});
    const QImage captions = captions_on_screen();

    press_ctrl_v();

    expect_filed(png);
    // The month editor's text is the date caption's month.
    EXPECT_TRUE(captions_on_screen() == captions) << "the captions changed";
}

TEST_F(Paste, TextCopiedByAnotherProgramIsPastedIntoTheEditorAndNoPictureIsFiled) {
    const std::string pasted = utf8(u8"粘贴的标题 Orvanel 42");
    const fs::path copied = directory.path() / "copied.txt";
    write_bytes(copied, pasted);
    program.start_offline_and_wait_for_main_window();
    copy_in_another_program(copied, "UTF8_STRING");

    program.click(Control::编辑框主标题);
    press_ctrl_v();

    const QImage expected = expected_frame_with_headline(gb18030::code_page_from_utf8(pasted));
    EXPECT_TRUE(eventually([&] {
        return headline_difference(program.frame_on_screen(), expected) < 2.0;
    })) << "the pasted headline is not drawn";
    EXPECT_EQ(names_in(library()), (std::vector<std::string>{"1.jpg"}));
}

}  // namespace
