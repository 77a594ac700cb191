// A path's folder and whether it starts from a root, by each system's rules: a batch file finds
// the pictures it names beside itself through these.

#include <gtest/gtest.h>

#include "platform/files.h"
#include "support/row_name.h"

namespace {

struct PathCase {
    const char* name;
    Text path;
    bool absolute;
    Text folder;
    friend void PrintTo(const PathCase& row, std::ostream* out) { *out << row.name; }
};

const PathCase kPaths[] = {
    {"BareName", "a.jpg", false, ""},
    {"Relative", "pictures/a.jpg", false, "pictures"},
    {"FromTheRoot", "/home/a/batch.jsonl", true, "/home/a"},
    {"AtTheRoot", "/batch.jsonl", true, "/"},
    {"ChineseFolder", "图片/新闻/a.jpg", false, "图片/新闻"},
#ifdef _WIN32
    {"Drive", "C:/data/batch.jsonl", true, "C:/data"},
    {"Backslashes", "C:\\data\\batch.jsonl", true, "C:/data"},
    {"RelativeWithBackslash", "pictures\\a.jpg", false, "pictures"},
    {"Share", "//server/share/a.jpg", true, "//server/share"},
    // 誠 is D5 5C: the byte of "\" inside a character is no separator.
    {"BackslashByteInACharacter", "誠/a.jpg", false, "誠"},
    {"BackslashByteInTheName", "誠.jpg", false, ""},
#else
    {"BackslashIsAName", "pictures\\a.jpg", false, ""},
#endif
};

class PathPartsTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathPartsTest, FolderAndRootFollowTheSystemsRules) {
    const PathCase& row = GetParam();
    EXPECT_EQ(is_absolute_path(row.path), row.absolute);
    EXPECT_EQ(folder_of_path(row.path), row.folder);
}

INSTANTIATE_TEST_SUITE_P(Paths, PathPartsTest, ::testing::ValuesIn(kPaths), RowName());

}  // namespace
