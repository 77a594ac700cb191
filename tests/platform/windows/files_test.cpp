// What files are on Windows beyond the common rules: the hidden attribute as the hidden mark,
// kept when the file is written anew, and devices that are no files.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/windows/wide_text.h"
#include "support/files_fixture.h"

namespace fs = std::filesystem;

namespace {

bool has_hidden_attribute(const Text& path) {
    const DWORD attributes = GetFileAttributesW(system_path(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN) != 0;
}

TEST_F(Files, HidingSetsTheHiddenAttributeWhichARewriteKeeps) {
    write_bytes(dir / "SkinH_EL.dll", "x");
    EXPECT_FALSE(has_hidden_attribute(at("SkinH_EL.dll")));
    ASSERT_TRUE(hide_file(dir.text(), "SkinH_EL.dll"));
    EXPECT_TRUE(has_hidden_attribute(at("SkinH_EL.dll")));
    ASSERT_TRUE(hide_file(dir.text(), "SkinH_EL.dll"));

    ASSERT_TRUE(write_file_atomically(at("SkinH_EL.dll"), view_of(bytes_of("new engine"))));
    EXPECT_TRUE(has_hidden_attribute(at("SkinH_EL.dll")));
    EXPECT_EQ(content_of(dir / "SkinH_EL.dll"), "new engine");
    ASSERT_TRUE(write_file_atomically(at("plain.ini"), view_of(bytes_of("[a]"))));
    EXPECT_FALSE(has_hidden_attribute(at("plain.ini")));
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"SkinH_EL.dll", "plain.ini"}));
}

TEST_F(Files, HidingRefusesWhatIsNotThere) {
    for (const Text& name : std::vector<Text>{"", ".", "..", "a/b", "missing"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(hide_file(dir.text(), name));
    }
}

// A name the user can give that is a device, and a folder: neither is read or waited on.
TEST_F(Files, DevicesAndFoldersAreRefused) {
    fs::create_directory(dir / "folder.jpg");
    for (const Text& path : {Text("NUL"), Text("CON"), Text("//./NUL"), at("folder.jpg")}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(read_whole_file(path).empty());
        EXPECT_FALSE(ReadableFile::open(path));
        EXPECT_FALSE(copy_of(path, numbered("copy")));
    }
    EXPECT_FALSE(fs::exists(dir / "copy.jpg"));
}

// A name with the byte of "\" inside a character (誠 is D5 5C) is no path with a folder in it.
TEST_F(Files, ACharacterWithTheBackslashByteIsNoSeparator) {
    const Text name = "誠.jpg";
    ASSERT_EQ(name, "\xD5\x5C.jpg");
    ASSERT_TRUE(write_file_atomically(dir.text() + "/" + name, view_of(bytes_of("p"))));
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{utf8(u8"誠.jpg")});
    EXPECT_EQ(read_whole_file(dir.text() + "/" + name), bytes_of("p"));
}

}  // namespace
