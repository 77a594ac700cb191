// The real program on a disk that stops taking its files once it is running: a program directory
// and library made read-only, or a full disk. A drop and a save that cannot be written are each
// told once, in a box of its own; the window goes on answering and what was on the disk before is
// still there.
//
// A full disk is a file-size limit (RLIMIT_FSIZE, set on the running program with prlimit): the
// write fails with EFBIG exactly where ENOSPC would fail it, for any user and without mounting a
// file system. A read-only folder is its permission bits; the super-user, who writes past them,
// runs the program without the capabilities that allow it.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "assets/builtin_pictures.h"
#include "e2e/file_drag.h"
#include "e2e/headline_frame.h"
#include "e2e/program_under_test.h"
#include "support/row_name.h"
#include "support/test_files.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

enum class Unwritable { read_only, full };

struct UnwritableCase {
    const char* name;
    Unwritable how;
    friend void PrintTo(const UnwritableCase& row, std::ostream* out) { *out << row.name; }
};

const UnwritableCase kUnwritableCases[] = {
    {"ReadOnlyProgramDirectory", Unwritable::read_only},
    {"FullDisk", Unwritable::full},
};

void make_read_only(const fs::path& folder) {
    fs::permissions(folder,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

std::map<std::string, std::string> contents_of(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const std::string& name : names_in(folder)) {
        files[name] = content_of(folder / name);
    }
    return files;
}

// Whether a box with this caption came; it is then answered with Return. Its text, the file and
// the reason, is not to be had from X: the handlers' unit tests read it on the real window.
bool answer_box(const ProgramUnderTest& program, const std::string& caption) {
    const XDesktop& desktop = program.desktop();
    const std::string box = desktop.find_window(caption, 20s);
    if (box.empty()) {
        return false;
    }
    desktop.key_into(box, "Return");
    return eventually([&] { return !desktop.visible(caption); });
}

}  // namespace

class UnwritableDisk : public testing::TestWithParam<UnwritableCase> {};

TEST_P(UnwritableDisk, DropAndSaveAreToldOnceAndTheProgramGoesOn) {
    const UnwritableCase& c = GetParam();
    XSession x;
    TempProgramDir directory;
    ProgramUnderTest program(x, directory);
    const fs::path library = program.seed_library();
    const fs::path photo = directory.path() / "photo.jpg";
    write_bytes(photo, assets::advert_picture());
    program.skip_update_check_today();
    program.start();  // as an ordinary user, even for root
    program.main_window();
    const std::map<std::string, std::string> library_before = contents_of(library);
    const std::vector<std::string> names_before = names_in(directory.path());

    if (c.how == Unwritable::read_only) {
        make_read_only(directory.path());
        make_read_only(library);
    } else {
        run_command({"prlimit", "--pid", std::to_string(program.pid()), "--fsize=4096"});
    }

    const FileDrag drag(program, x, photo, directory.path() / "drag-source.log");
    drag.perform();
    EXPECT_TRUE(answer_box(program, utf8(u8"存入失败"))) << "the failed drop was not told";
    program.click(Control::按钮2);
    EXPECT_TRUE(answer_box(program, utf8(u8"保存失败"))) << "the failed save was not told";

    EXPECT_TRUE(typed_headline_is_drawn(program, "still here 7")) << "the window stopped answering";
    EXPECT_FALSE(program.desktop().visible(utf8(u8"存入失败"))) << "told more than once";
    EXPECT_FALSE(program.desktop().visible(utf8(u8"保存失败"))) << "told more than once";
    EXPECT_FALSE(program.desktop().visible(utf8(u8"信息："))) << "a failure told as success";
    EXPECT_EQ(program.opened(), "") << "a file that was not written was opened";
    fs::permissions(directory.path(), fs::perms::owner_all, fs::perm_options::add);
    fs::permissions(library, fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(contents_of(library), library_before);
    std::vector<std::string> names_after = names_in(directory.path());
    // The save folder may have been made before the write failed; it must be empty.
    std::erase_if(names_after, [](const std::string& name) {
        return name == "drag-source.log" || name == "screen.png" || name == utf8(u8"保存图片");
    });
    EXPECT_EQ(names_after, names_before) << "something was added to the program directory";
    EXPECT_EQ(names_in(directory.path() / u8"保存图片"), std::vector<std::string>{})
        << "a torn save was left";
}

INSTANTIATE_TEST_SUITE_P(UnwritableDisk, UnwritableDisk, testing::ValuesIn(kUnwritableCases),
                         RowName());
