// A picture put on the clipboard by another program and pasted into the real program with the
// keyboard's Ctrl+V: filed into the library as exactly the bytes the clipboard offered.

#include <gtest/gtest.h>

#include <filesystem>

#include "assets/builtin_pictures.h"
#include "e2e/program_under_test.h"
#include "support/qt_encoded.h"
#include "support/test_files.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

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

}  // namespace

TEST(Paste, PngCopiedByAnotherProgramIsPastedWithCtrlVAndFiledAsItsBytes) {
    XSession x;
    TempProgramDir directory;
    ProgramUnderTest program(x, directory);
    const fs::path library = directory.path() / u8"默认主图";
    fs::create_directory(library);
    write_bytes(library / "1.jpg", assets::default_picture_1());
    const ByteBlock png = encoded_with_qt("PNG", QColor(30, 140, 200), 320, 200);
    ASSERT_FALSE(png.empty());
    const fs::path copied = directory.path() / "copied.png";
    write_bytes(copied, view_of(png));

    program.start_offline_and_wait_for_main_window();
    // The clipboard's owner stays in the foreground, serving the PNG until the test ends.
    ChildProcess owner(
        {"xclip", "-quiet", "-selection", "clipboard", "-t", "image/png", "-i", copied.string()},
        x.environment());
    ASSERT_TRUE(eventually([&] {
        return clipboard_targets(x).find("image/png") != std::string::npos;
    })) << "xclip never offered the picture";
    // Focus on a button, out of the editor that has it at start, where Ctrl+V pastes text.
    program.click(Control::按钮现在);
    program.desktop().key_into(program.main_window(), "ctrl+v");

    const fs::path filed = library / "2.jpg";
    EXPECT_TRUE(eventually([&] { return fs::exists(filed); })) << "nothing filed as 2.jpg";
    EXPECT_TRUE(eventually([&] { return read_bytes(filed) == png; }))
        << "2.jpg is not the PNG the clipboard offered";
    EXPECT_EQ(names_in(library), (std::vector<std::string>{"1.jpg", "2.jpg"}));
}
