// "Why does my picture not show?": files dragged onto the real program's frame that show
// nothing, with the pictures log turned on the way the README tells a user to, each give one line
// on standard error naming the file and what refused it; with the log left alone, as every user
// leaves it, the program writes nothing of its own.

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <sstream>

#include "assets/builtin_pictures.h"
#include "e2e/file_drag.h"
#include "e2e/program_under_test.h"
#include "support/png_fixture.h"
#include "support/test_files.h"

namespace fs = std::filesystem;

namespace {

struct Unshowable {
    const char8_t* file_name;
    ByteBlock bytes;
    const char* reason;
};

std::vector<Unshowable> unshowable_files() {
    const std::span<const std::uint8_t> photo = assets::advert_picture();
    ByteBlock corrupt_jpeg(photo.begin(), photo.end());
    // The frame header's marker turned into one libjpeg does not know.
    for (std::size_t i = 2; i + 1 < corrupt_jpeg.size(); ++i) {
        if (corrupt_jpeg[i] == 0xFF && (corrupt_jpeg[i + 1] & 0xF0) == 0xC0 &&
            corrupt_jpeg[i + 1] != 0xC4) {
            corrupt_jpeg[i + 1] = 0xCF;
            break;
        }
    }
    ByteBlock huge_png = make_png({}, [](int, int) { return qRgb(20, 40, 60); });
    set_png_size(huge_png, 30000, 30000);
    const std::string text = "这不是图片\n";
    return {
        {u8"坏照片.jpg", corrupt_jpeg, "libjpeg: "},
        {u8"巨大的截图.png", huge_png, "size guard: 30000 x 30000 pixels"},
        {u8"笔记.txt", ByteBlock(text.begin(), text.end()), "no picture format"},
    };
}

std::vector<std::string> lines_of(const std::string& output, const std::string& start) {
    std::vector<std::string> found;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(start)) {
            found.push_back(line);
        }
    }
    return found;
}

// Drags each file onto the frame and waits until the drop has been filed, so that whatever the
// program says of it has been said.
void drop_each(ProgramUnderTest& program, const XSession& x, const TempProgramDir& directory,
               const std::vector<Unshowable>& files) {
    const fs::path library = program.seed_library();
    program.start_offline_and_wait_for_main_window();
    int filed = 6;
    for (const Unshowable& file : files) {
        const fs::path path = directory.path() / file.file_name;
        write_bytes(path, view_of(file.bytes));
        drag_onto_frame(program, x, path);
        ++filed;
        ASSERT_TRUE(eventually([&] {
            return fs::exists(library / (std::to_string(filed) + ".jpg"));
        })) << "the drop of "
            << path << " was not filed";
    }
}

}  // namespace

TEST(Log, EachDroppedFileThatShowsNothingSaysWhyInOneLine) {
    const std::vector<Unshowable> files = unshowable_files();
    XSession x;
    TempProgramDir directory;
    ProgramUnderTest program(x, directory);
    program.add_environment("QT_LOGGING_RULES=orvanel.pictures=true");
    program.keep_error_output();
    drop_each(program, x, directory, files);

    const std::vector<std::string> lines = lines_of(program.error_output(), "orvanel.pictures: ");
    ASSERT_EQ(lines.size(), files.size()) << program.error_output();
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string named =
            "orvanel.pictures: " + (directory.path() / files[i].file_name).string() + ": ";
        EXPECT_TRUE(lines[i].starts_with(named)) << lines[i];
        EXPECT_NE(lines[i].find(files[i].reason), std::string::npos) << lines[i];
    }
}

TEST(Log, NothingIsWrittenUnlessTheLogIsTurnedOn) {
    XSession x;
    TempProgramDir directory;
    ProgramUnderTest program(x, directory);
    program.keep_error_output();
    drop_each(program, x, directory, unshowable_files());

    EXPECT_TRUE(lines_of(program.error_output(), "orvanel.").empty()) << program.error_output();
}
