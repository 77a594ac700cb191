// The frame leaving the real program for other programs: Ctrl+S writes what "保存" writes, Ctrl+C
// puts a PNG of it on the clipboard for another program to read, and a drag from the frame into
// another program's window delivers a PNG file of it. All three are the same pixels.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <thread>

#include "assets/builtin_pictures.h"
#include "e2e/program_under_test.h"
#include "support/library_decoded.h"
#include "support/test_files.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::vector<fs::path> files_in(const fs::path& folder) {
    std::vector<fs::path> files;
    if (fs::is_directory(folder)) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            files.push_back(entry.path());
        }
    }
    std::ranges::sort(files);
    return files;
}

// "保存"'s message box answered from the keyboard, and the file it announced.
fs::path answer_the_saved_message(ProgramUnderTest& program, std::size_t saves_before) {
    const XDesktop& desktop = program.desktop();
    const std::string box = desktop.find_window(utf8(u8"信息："), 30s);
    if (box.empty()) {
        ADD_FAILURE() << "no message box";
        return {};
    }
    desktop.key_into(box, "Return");
    eventually([&] { return !desktop.visible(utf8(u8"信息：")); });
    const std::vector<fs::path> saved = files_in(program.directory() / u8"保存图片");
    if (saved.size() != saves_before + 1) {
        ADD_FAILURE() << saved.size() << " files saved, not " << saves_before + 1;
        return {};
    }
    // By time written: the names' unpadded hours, minutes and seconds do not sort in time order.
    return *std::ranges::max_element(
        saved, {}, [](const fs::path& file) { return fs::last_write_time(file); });
}

// Presses at `from`, moves in steps as a hand would, lets go at `to` (screen coordinates).
void drag(const XDesktop& desktop, std::pair<int, int> from, std::pair<int, int> to) {
    desktop.xdotool(
        {"mousemove", "--sync", std::to_string(from.first), std::to_string(from.second)});
    desktop.xdotool({"mousedown", "1"});
    constexpr int kSteps = 25;
    for (int step = 1; step <= kSteps; ++step) {
        desktop.xdotool({"mousemove",
                         std::to_string(from.first + (to.first - from.first) * step / kSteps),
                         std::to_string(from.second + (to.second - from.second) * step / kSteps)});
        std::this_thread::sleep_for(30ms);
    }
    desktop.xdotool({"mousemove", std::to_string(to.first + 2), std::to_string(to.second + 2)});
    std::this_thread::sleep_for(300ms);
    desktop.xdotool({"mouseup", "1"});
}

QImage frame_of_bmp(const fs::path& bmp) {
    QImage frame;
    frame.load(QString::fromStdString(bmp.string()), "BMP");
    return frame.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

TEST(Share, CtrlSSavesAsTheButtonAndCtrlCAndADragOutGiveTheSamePixelsAsPng) {
    XSession x;
    TempProgramDir directory;
    ProgramUnderTest program(x, directory);
    // A library to file into, so that a drop that should not import would show.
    const fs::path library = directory.path() / u8"默认主图";
    fs::create_directory(library);
    write_bytes(library / "1.jpg", assets::default_picture_1());
    program.start_offline_and_wait_for_main_window();
    const XDesktop& desktop = program.desktop();

    // Ctrl+S with the focus in an editor, then the button itself.
    program.click(Control::编辑框主标题);
    desktop.key_into(program.main_window(), "ctrl+s");
    const fs::path by_key = answer_the_saved_message(program, 0);
    program.click(Control::按钮2);
    const fs::path by_button = answer_the_saved_message(program, 1);
    ASSERT_FALSE(by_key.empty() || by_button.empty());
    const ByteBlock bmp = read_bytes(by_key);
    EXPECT_EQ(bmp.size(), 779454u);
    EXPECT_EQ(bmp, read_bytes(by_button));
    const QImage frame = frame_of_bmp(by_key);
    ASSERT_EQ(frame.size(), QSize(600, 433));

    // Ctrl+C in an editor with nothing selected, then another program reads the clipboard's
    // PNG.
    program.click(Control::编辑框主标题);
    desktop.key_into(program.main_window(), "ctrl+c");
    QImage copied;
    EXPECT_TRUE(eventually([&] {
        try {
            const std::string png = run_command(
                {"xclip", "-selection", "clipboard", "-t", "image/png", "-o"}, x.environment());
            copied = png_decoded_by_libpng(
                ByteView(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()));
        } catch (const std::runtime_error&) {
            return false;  // not offered yet
        }
        return !copied.isNull();
    })) << "no PNG on the clipboard";
    EXPECT_EQ(copied, frame);

    // A drag from the frame into another program's window, placed above or below the frame.
    const auto [window_x, window_y] = program.window_origin();
    const ScreenRect main = desktop.geometry(program.main_window());
    const int target_y = main.y >= 160 ? 0 : main.y + main.height + 10;
    const fs::path target_log = directory.path() / "drop-target.log";
    ChildProcess target({ORVANEL_DROP_TARGET_PATH, "0", std::to_string(target_y)}, x.environment(),
                        target_log.string());
    const ScreenRect to = desktop.geometry(desktop.find_window("drop target", 30s));
    drag(desktop, {window_x + 15 + 300, window_y + 30 + 200},
         {to.x + to.width / 2, to.y + to.height / 2});

    ASSERT_TRUE(eventually([&] {
        return content_of(target_log).find("file: ") != std::string::npos;
    })) << "the drop target got no file: "
        << content_of(target_log);
    const std::string log = content_of(target_log);
    EXPECT_EQ(log.find("png bytes: 0\n"), std::string::npos) << log;
    const std::size_t at = log.find("file: ") + 6;
    const fs::path dropped = log.substr(at, log.find('\n', at) - at);
    EXPECT_EQ(dropped.parent_path(), program.cache_folder() / "orvanel" / u8"拖出的画面");
    EXPECT_EQ(png_decoded_by_libpng(read_bytes(dropped)), frame);

    // A drag from the frame that ends on the program's own window imports nothing.
    drag(desktop, {window_x + 15 + 300, window_y + 30 + 200}, {window_x + 15 + 100, window_y + 60});
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(names_in(library), std::vector<std::string>{"1.jpg"});
    EXPECT_EQ(files_in(directory.path() / u8"保存图片").size(), 2u);
    EXPECT_FALSE(desktop.visible(utf8(u8"信息：")));
}
