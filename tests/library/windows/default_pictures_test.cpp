// The default picture folder on Windows' own file system: seeded once under its Chinese name
// with the pictures the program carries, dropped files filed under the next free numbers, and
// a numbered picture judged missing by its bytes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/builtin_pictures.h"
#include "library/default_pictures.h"
#include "library/drop_import.h"
#include "platform/codepage.h"
#include "support/row_name.h"
#include "support/scripted_desktop.h"
#include "support/temp_program_dir.h"
#include "support/test_files.h"

namespace {

const std::string kFolder = utf8(u8"默认主图");

ByteBlock bytes_of(std::span<const std::uint8_t> picture) {
    return {picture.begin(), picture.end()};
}

TEST(WindowsDefaultPictures, AreSeededOnceUnderTheFoldersChineseName) {
    const TempProgramDir dir;
    ScriptedDesktop desktop;
    ensure_default_pictures(dir.text(), desktop);
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].text, kGuideMessage);
    const std::vector<std::span<const std::uint8_t> (*)()> built_in = {
        assets::default_picture_1, assets::default_picture_2, assets::default_picture_3,
        assets::default_picture_4, assets::default_picture_5, assets::default_picture_6};
    EXPECT_EQ(names_in(dir / kFolder),
              (std::vector<std::string>{"1.jpg", "2.jpg", "3.jpg", "4.jpg", "5.jpg", "6.jpg"}));
    for (std::size_t i = 0; i < built_in.size(); ++i) {
        EXPECT_EQ(read_bytes(dir / (kFolder + "/" + std::to_string(i + 1) + ".jpg")),
                  bytes_of(built_in[i]()))
            << i + 1;
    }

    std::filesystem::remove(dir / (kFolder + "/2.jpg"));
    ensure_default_pictures(dir.text(), desktop);
    EXPECT_EQ(desktop.boxes.size(), 1u) << "the guide comes once";
    EXPECT_FALSE(std::filesystem::exists(dir / (kFolder + "/2.jpg")))
        << "an existing folder is kept";
}

TEST(WindowsDefaultPictures, DroppedFilesTakeTheNextFreeNumbers) {
    const TempProgramDir dir;
    ScriptedDesktop desktop;
    ensure_default_pictures(dir.text(), desktop);
    const std::vector<std::string> dropped = {utf8(u8"猫.jpg"), utf8(u8"誠 photo.jpg")};
    std::vector<std::int32_t> numbers;
    for (const std::string& name : dropped) {
        write_bytes(dir / name, "picture " + name);
        const std::optional<ReadableFile> file =
            ReadableFile::open(dir.text() + "/" + text_from_utf8(name));
        ASSERT_TRUE(file.has_value()) << name;
        const FiledPicture filed = file_dropped_picture(dir.text(), *file);
        ASSERT_TRUE(filed.number.has_value()) << name;
        EXPECT_FALSE(filed.failure.has_value());
        numbers.push_back(*filed.number);
        EXPECT_EQ(content_of(dir / (kFolder + "/" + std::to_string(*filed.number) + ".jpg")),
                  "picture " + name);
    }
    EXPECT_EQ(numbers, (std::vector<std::int32_t>{7, 8}));
}

struct MissingCase {
    const char* name;
    std::optional<std::string> bytes;  // nullopt: no file
    bool missing;
    friend void PrintTo(const MissingCase& row, std::ostream* out) { *out << row.name; }
};

class WindowsNumberedPicture : public testing::TestWithParam<MissingCase> {};

TEST_P(WindowsNumberedPicture, IsMissingWhenItsBytesReadAsAnEmptyText) {
    const TempProgramDir dir;
    std::filesystem::create_directory(dir / kFolder);
    if (GetParam().bytes) {
        write_bytes(dir / (kFolder + "/3.jpg"), *GetParam().bytes);
    }
    EXPECT_EQ(numbered_picture_missing(dir.text(), 3), GetParam().missing);
}

INSTANTIATE_TEST_SUITE_P(
    Files, WindowsNumberedPicture,
    testing::Values(MissingCase{"NoFile", std::nullopt, true},
                    MissingCase{"EmptyFile", std::string(), true},
                    MissingCase{"StartingWithAZeroByte", std::string("\0JFIF", 5), true},
                    MissingCase{"APicture", std::string("\xFF\xD8\xFF"), false}),
    RowName());

}  // namespace
