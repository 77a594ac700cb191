// The program as a user installs it: the install rules run into a prefix that is then read-only,
// as a system folder is, and the installed program started from there under Xvfb by a user with
// a fresh home. And files given on the command line, as a desktop's "Open with" gives them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/application.h"
#include "assets/builtin_pictures.h"
#include "assets/skins/built_in_skins.h"
#include "e2e/file_drag.h"
#include "e2e/main_picture_frame.h"
#include "e2e/program_under_test.h"
#include "skin_engine/skin_format.h"
#include "support/app_fixture.h"
#include "support/row_name.h"
#include "support/test_files.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// `cmake --install` of the build into `prefix`, made read-only; opened again when this goes, so
// the test's folder can be removed.
class ReadOnlyInstallation {
  public:
    explicit ReadOnlyInstallation(fs::path prefix) : prefix_(std::move(prefix)) {
        run_command({"cmake", "--install", ORVANEL_BUILD_DIR, "--prefix", prefix_.string()});
        set_writable(false);
    }
    ~ReadOnlyInstallation() { set_writable(true); }
    ReadOnlyInstallation(const ReadOnlyInstallation&) = delete;
    ReadOnlyInstallation& operator=(const ReadOnlyInstallation&) = delete;

    fs::path executable() const { return prefix_ / "bin" / "orvanel"; }
    // Every entry under the prefix, by its path there.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(prefix_)) {
            names.push_back(fs::relative(entry.path(), prefix_).string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    void set_writable(bool writable) const {
        const fs::perm_options change = writable ? fs::perm_options::add : fs::perm_options::remove;
        const fs::perms write =
            writable ? fs::perms::owner_write
                     : fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
        std::error_code ignored;
        fs::permissions(prefix_, write, change, ignored);
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(prefix_)) {
            fs::permissions(entry.path(), write, change, ignored);
        }
    }

    fs::path prefix_;
};

// A user's first start of the installed copy: a fresh home, no $XDG_DATA_HOME, and an update
// check that finds no server at once and offers nothing.
InstalledProgram first_start_by_a_new_user(const ReadOnlyInstallation& installation,
                                           const fs::path& home) {
    fs::create_directory(home);
    return {installation.executable(),
            home / ".local" / "share" / "orvanel",
            {"HOME=" + home.string(), "XDG_DATA_HOME=", "http_proxy=http://127.0.0.1:9",
             "https_proxy=http://127.0.0.1:9"}};
}

// The colour the skin in use gives the window's own background.
QRgb skinned_window_colour() {
    const skin::ParseResult skin = skin::parse_skin(built_in_skin(kSkinInUse));
    EXPECT_TRUE(skin.theme.has_value());
    const skin::Rgba face = skin.theme->colour(skin::Colour::window);
    return qRgb(face.r, face.g, face.b);
}

struct TerminalCase {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    const char* output_has;  // UTF-8, standard output and error together
    friend void PrintTo(const TerminalCase& row, std::ostream* out) { *out << row.name; }
};

const TerminalCase kTerminalCases[] = {
    {"Help", {"--help"}, 0, "\xE7\x94\xA8\xE6\xB3\x95\xEF\xBC\x9A"},  // 用法：
    {"Version", {"--version"}, 0, "orvanel 1.0\n"},
    {"UnknownOption", {"picture.jpg", "--bogus"}, 2, "--bogus"},
};

}  // namespace

class AnsweredOnTheTerminal : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(AnsweredOnTheTerminal, WithoutADisplay) {
    TempProgramDir directory;
    const fs::path output = directory / "output";
    std::vector<std::string> argv = {"sh", "-c",
                                     "exec 2>&1; exec env -u DISPLAY -u WAYLAND_DISPLAY \"$@\"",
                                     "sh", ORVANEL_PROGRAM_PATH};
    argv.insert(argv.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    ChildProcess child(argv, {}, output.string());
    EXPECT_EQ(child.wait_for_exit(30s), GetParam().status);
    EXPECT_NE(content_of(output).find(GetParam().output_has), std::string::npos)
        << content_of(output);
}

INSTANTIATE_TEST_SUITE_P(CommandLine, AnsweredOnTheTerminal, ::testing::ValuesIn(kTerminalCases),
                         RowName());

TEST(InstalledProgram, KeepsItsFilesInTheUsersDataFolderWhenItsOwnIsReadOnly) {
    XSession x;
    TempProgramDir directory;
    const ReadOnlyInstallation installation(directory / "prefix");
    const std::vector<std::string> installed = installation.entries();
    ProgramUnderTest program(x, directory,
                             first_start_by_a_new_user(installation, directory / "home"));
    program.start();
    program.main_window();
    const fs::path data = program.directory();

    EXPECT_EQ(content_of(data / "SkinH_EL.dll").substr(0, 4),
              "\x7f"
              "ELF");
    EXPECT_TRUE(listed_as_hidden(data, "SkinH_EL.dll"));
    const auto [window_x, window_y] = program.window_origin();
    EXPECT_EQ(program.screenshot().pixel(window_x + 4, window_y + 4), skinned_window_colour())
        << "the skin is not applied";

    // The first browse lays out the default pictures, after its guide, so that a drop is filed.
    program.click(Control::按钮下一张);
    const std::string guide = program.desktop().find_window(utf8(u8"信息："), 30s);
    ASSERT_FALSE(guide.empty()) << "no guide";
    program.desktop().key_into(guide, "Return");
    const fs::path library = data / u8"默认主图";
    ASSERT_TRUE(eventually([&] { return fs::exists(library / "6.jpg"); })) << "no default pictures";
    write_bytes(directory / "photo.jpg", assets::advert_picture());
    const std::string drag = drag_onto_frame(program, x, directory / "photo.jpg");
    EXPECT_TRUE(drag.ends_with("drag ended: copied\n")) << drag;
    EXPECT_TRUE(eventually([&] { return fs::exists(library / "7.jpg"); }))
        << "the drop is not filed";
    EXPECT_EQ(read_bytes(library / "7.jpg"), block_of(assets::advert_picture()));

    program.click(Control::按钮2);
    ASSERT_FALSE(program.desktop().find_window(utf8(u8"信息："), 30s).empty()) << "not saved";
    EXPECT_EQ(names_in(data / u8"保存图片").size(), 1u);

    EXPECT_EQ(installation.entries(), installed) << "the installed copy wrote beside itself";
}

TEST(CommandLine, PicturesGivenAreOpenedAsIfDroppedAndTheFirstIsShown) {
    XSession x;
    TempProgramDir directory;
    ProgramUnderTest program(x, directory);
    // The library as the first press of a browse button leaves it.
    const fs::path library = directory.path() / u8"默认主图";
    fs::create_directory(library);
    for (int number = 1; number <= 6; ++number) {
        write_bytes(library / (std::to_string(number) + ".jpg"), assets::default_picture_1());
    }
    // Named relative to the folder the program is started in, which is not its own.
    const fs::path desktop_folder = directory / "desktop";
    fs::create_directory(desktop_folder);
    write_bytes(desktop_folder / u8"新闻照片.jpg", assets::advert_picture());
    write_bytes(desktop_folder / "other.jpg", assets::inset_picture());

    program.skip_update_check_today();
    program.start({utf8(u8"新闻照片.jpg"), "missing.jpg", "other.jpg"}, desktop_folder);
    program.main_window();

    EXPECT_TRUE(eventually([&] { return fs::exists(library / "8.jpg"); })) << "not all filed";
    EXPECT_EQ(read_bytes(library / "7.jpg"), block_of(assets::advert_picture()));
    EXPECT_EQ(read_bytes(library / "8.jpg"), block_of(assets::inset_picture()));
    const QImage expected = frame_with_main_picture(assets::advert_picture());
    ASSERT_GT(picture_difference(expected, frame_with_main_picture(assets::inset_picture())), 10.0)
        << "the test cannot tell the first picture from the last";
    double difference = 0;
    eventually([&] {
        difference = picture_difference(program.frame_on_screen(), expected);
        return difference < 2.0;
    });
    EXPECT_LT(difference, 2.0) << "the first picture is not in the frame on screen";
}
