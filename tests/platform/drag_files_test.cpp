// Files written for a drag out of the program: where they go, their names, and the clean-up of
// old ones at the next drag.

#include "platform/drag_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/codepage.h"
#include "support/row_name.h"
#include "support/temp_program_dir.h"
#include "support/test_files.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

struct FolderCase {
    const char* name;
    const char* xdg_cache_home;
    const char* home;
    const char8_t* folder;
    friend void PrintTo(const FolderCase& row, std::ostream* out) { *out << row.name; }
};

class DragFileFolder : public testing::TestWithParam<FolderCase> {};

TEST_P(DragFileFolder, LiesInTheUsersCacheFolder) {
    EXPECT_EQ(
        fs::path(utf8_from_text(drag_file_folder(GetParam().xdg_cache_home, GetParam().home))),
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

class DragFiles : public testing::Test {
  protected:
    fs::path folder() const { return dir.path() / "cache" / "orvanel" / u8"拖出的画面"; }
    Text folder_text() const { return text_from_utf8(folder().string()); }
    std::optional<Text> write(const ByteBlock& bytes) {
        return write_drag_file(folder_text(), "2014年7月4日13时5分9秒", "png", view_of(bytes));
    }

    TempProgramDir dir;
};

TEST_F(DragFiles, AreWrittenUnderTheStemWithACounterWhenTheNameIsTaken) {
    const ByteBlock first{1, 2, 3};
    const ByteBlock second{4, 5};
    const std::optional<Text> one = write(first);
    const std::optional<Text> two = write(second);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(fs::path(utf8_from_text(*one)), folder() / u8"2014年7月4日13时5分9秒.png");
    EXPECT_EQ(fs::path(utf8_from_text(*two)), folder() / u8"2014年7月4日13时5分9秒(2).png");
    EXPECT_EQ(read_bytes(utf8_from_text(*one)), first);
    EXPECT_EQ(read_bytes(utf8_from_text(*two)), second);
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
