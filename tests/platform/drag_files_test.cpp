// Files written for a drag out of the program: where they go, their names, and the clean-up of
// old ones at the next drag.

#include "platform/drag_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/codepage.h"
#include "support/row_name.h"
#include "support/temp_program_dir.h"
#include "support/test_files.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Paths between the program's texts and the file system's, by UTF-8 on every system.
fs::path path_of(const Text& text) {
    const std::string utf8 = utf8_from_text(text);
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

Text text_of(const fs::path& path) {
    const std::u8string utf8 = path.generic_u8string();
    return text_from_utf8(std::string(utf8.begin(), utf8.end()));
}

#ifdef _WIN32
struct FolderCase {
    const char* name;
    const char* local_app_data;
    const char8_t* folder;
    friend void PrintTo(const FolderCase& row, std::ostream* out) { *out << row.name; }
};

class DragFileFolder : public testing::TestWithParam<FolderCase> {};

TEST_P(DragFileFolder, LiesInTheUsersLocalApplicationData) {
    EXPECT_EQ(path_of(drag_file_folder(GetParam().local_app_data)), fs::path(GetParam().folder));
}

INSTANTIATE_TEST_SUITE_P(
    DragFiles, DragFileFolder,
    testing::Values(FolderCase{"LocalAppData", "C:/Users/用户/AppData/Local",
                               u8"C:/Users/用户/AppData/Local/orvanel/拖出的画面"},
                    FolderCase{"NoneGiven", "", u8""}),
    RowName());
#else
struct FolderCase {
    const char* name;
    const char* xdg_cache_home;
    const char* home;
    const char8_t* folder;
    friend void PrintTo(const FolderCase& row, std::ostream* out) { *out << row.name; }
};

class DragFileFolder : public testing::TestWithParam<FolderCase> {};

TEST_P(DragFileFolder, LiesInTheUsersCacheFolder) {
    EXPECT_EQ(path_of(drag_file_folder(GetParam().xdg_cache_home, GetParam().home)),
              fs::path(GetParam().folder));
}

INSTANTIATE_TEST_SUITE_P(
    DragFiles, DragFileFolder,
    testing::Values(
        FolderCase{"CacheHomeSet", "/c/cache", "/home/u", u8"/c/cache/orvanel/拖出的画面"},
        FolderCase{"CacheHomeUnset", nullptr, "/home/u", u8"/home/u/.cache/orvanel/拖出的画面"},
        FolderCase{"CacheHomeEmpty", "", "/home/u", u8"/home/u/.cache/orvanel/拖出的画面"},
        FolderCase{"CacheHomeRelativeIsIgnored", "cache", "/home/u",
                   u8"/home/u/.cache/orvanel/拖出的画面"},
        FolderCase{"NoHomeEither", nullptr, nullptr, u8""},
        FolderCase{"RelativeHome", nullptr, "home", u8""}),
    RowName());
#endif

class DragFiles : public testing::Test {
  protected:
    fs::path folder() const { return dir.path() / "cache" / "orvanel" / u8"拖出的画面"; }
    std::optional<Text> write(const ByteBlock& bytes) {
        return write_drag_file(text_of(folder()), "2014年7月4日13时5分9秒", "png", view_of(bytes));
    }

    TempProgramDir dir;
};

TEST_F(DragFiles, AreWrittenUnderTheStemWithACounterWhenTheNameIsTaken) {
    const ByteBlock first{1, 2, 3};
    const ByteBlock second{4, 5};
    const std::optional<Text> one = write(first);
    const std::optional<Text> two = write(second);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(path_of(*one), folder() / u8"2014年7月4日13时5分9秒.png");
    EXPECT_EQ(path_of(*two), folder() / u8"2014年7月4日13时5分9秒(2).png");
    EXPECT_EQ(read_bytes(path_of(*one)), first);
    EXPECT_EQ(read_bytes(path_of(*two)), second);
}

TEST_F(DragFiles, OlderThanADayAreRemovedAtTheNextDragAndTheRestStay) {
    fs::create_directories(folder() / "kept folder");
    const fs::file_time_type now = fs::file_time_type::clock::now();
    const struct {
        const char* name;
        fs::file_time_type written;
        bool stays;
    } files[] = {
        {"old.png", now - 25h, false},
        {"a day minus a minute.png", now - 24h + 1min, true},
        {"young.png", now - 1h, true},
    };
    for (const auto& file : files) {
        write_bytes(folder() / file.name, std::string_view("x"));
        fs::last_write_time(folder() / file.name, file.written);
    }

    ASSERT_TRUE(write(ByteBlock{9}));

    for (const auto& file : files) {
        EXPECT_EQ(fs::exists(folder() / file.name), file.stays) << file.name;
    }
    EXPECT_TRUE(fs::is_directory(folder() / "kept folder"));
    EXPECT_TRUE(fs::exists(folder() / u8"2014年7月4日13时5分9秒.png"));
}

TEST_F(DragFiles, AFolderThatCannotBeMadeWritesNothing) {
    write_bytes(dir.path() / "cache", std::string_view("a file where the folder goes"));
    EXPECT_FALSE(write(ByteBlock{1}));
}

}  // namespace
