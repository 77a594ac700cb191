// What files are on Linux beyond the common rules: permissions kept, links, named pipes, sockets
// and devices, and the desktop's ".hidden" list.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/files_fixture.h"

namespace fs = std::filesystem;

namespace {

TEST_F(Files, ABrokenLinkExistsAndIsNoFolder) {
    fs::create_symlink(dir / "nowhere", dir / "broken");
    EXPECT_TRUE(path_exists(at("broken")));
    EXPECT_FALSE(is_directory(at("broken")));
}

TEST_F(Files, ALinkCountsAsWhatItPointsTo) {
    write_bytes(dir / "1.jpg", "a");
    fs::create_directory(dir / "sub");
    fs::create_directory_symlink(dir / "sub", dir / "link-to-folder");
    fs::create_symlink(dir / "1.jpg", dir / "link-to-file");
    fs::create_symlink(dir / "nowhere", dir / "broken-link");
    // 1.jpg, link-to-file and broken-link; not sub or the link to it.
    EXPECT_EQ(count_non_directories(dir.text()), 3);
}

TEST_F(Files, AReplacedFileKeepsItsPermissions) {
    write_bytes(dir / "frame.jpg", "old contents");
    ASSERT_EQ(::chmod((dir / "frame.jpg").c_str(), 0640), 0);
    ASSERT_TRUE(write_file_atomically(at("frame.jpg"), view_of(bytes_of("new contents"))));
    EXPECT_EQ(fs::status(dir / "frame.jpg").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(Files, HidingListsTheNameOnceAndKeepsOtherLines) {
    write_bytes(dir / "SkinH_EL.dll", "x");
    EXPECT_FALSE(listed_as_hidden(dir.path(), "SkinH_EL.dll"));
    ASSERT_TRUE(hide_file(dir.text(), "SkinH_EL.dll"));
    EXPECT_EQ(content_of(dir / ".hidden"), "SkinH_EL.dll\n");
    EXPECT_TRUE(listed_as_hidden(dir.path(), "SkinH_EL.dll"));
    ASSERT_TRUE(hide_file(dir.text(), "SkinH_EL.dll"));
    EXPECT_EQ(content_of(dir / ".hidden"), "SkinH_EL.dll\n");

    write_bytes(dir / ".hidden", "mine.txt\r\nother");
    ASSERT_TRUE(hide_file(dir.text(), "默认主图"));
    ASSERT_TRUE(hide_file(dir.text(), "other"));
    EXPECT_EQ(content_of(dir / ".hidden"), "mine.txt\r\nother\n" + utf8(u8"默认主图") + "\n");
    EXPECT_TRUE(listed_as_hidden(dir.path(), "mine.txt"));
    EXPECT_TRUE(listed_as_hidden(dir.path(), utf8(u8"默认主图")));
    EXPECT_FALSE(listed_as_hidden(dir.path(), "mine"));
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{".hidden", "SkinH_EL.dll"}));
}

TEST_F(Files, HidingRefusesNamesThatCannotBeListed) {
    for (const Text& name : std::vector<Text>{"", ".", "..", "a/b", "two\nlines", "cr\r"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(hide_file(dir.text(), name));
    }
    EXPECT_FALSE(fs::exists(dir / ".hidden"));
    EXPECT_FALSE(hide_file(at("missing-folder"), "a"));
}

TEST_F(Files, AHiddenListThatCannotBeReadIsNotReplaced) {
    fs::create_directory(dir / ".hidden");
    write_bytes(dir / ".hidden" / "inside", "precious");
    EXPECT_FALSE(hide_file(dir.text(), "new"));
    EXPECT_FALSE(listed_as_hidden(dir.path(), "new"));
    EXPECT_EQ(content_of(dir / ".hidden" / "inside"), "precious");
}

TEST_F(Files, AFileBesideWrittenByNameTakesTheTargetsNameAndPermissions) {
    write_bytes(dir / "clip.gif", "the clip made before");
    ASSERT_EQ(::chmod((dir / "clip.gif").c_str(), 0640), 0);
    {
        const Result<std::unique_ptr<FileBeside>> abandoned = FileBeside::make(at("clip.gif"));
        ASSERT_TRUE(abandoned);
        write_bytes((*abandoned)->path(), "half a clip");
    }
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"clip.gif"});
    EXPECT_EQ(content_of(dir / "clip.gif"), "the clip made before");

    const Result<std::unique_ptr<FileBeside>> finished = FileBeside::make(at("clip.gif"));
    ASSERT_TRUE(finished);
    write_bytes((*finished)->path(), "the new clip");
    ASSERT_TRUE((*finished)->take_name());
    EXPECT_EQ(content_of(dir / "clip.gif"), "the new clip");
    struct stat status {};
    ASSERT_EQ(::stat((dir / "clip.gif").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"clip.gif"});
    EXPECT_FALSE(FileBeside::make(at("no-such-folder/clip.gif")));
}

// What a user can drop that is no file: none of it is ever waited on or read without end.
TEST_F(Files, PipesSocketsAndDevicesAreRefusedWithoutWaitingOnThem) {
    ASSERT_EQ(::mkfifo((dir / "pipe.jpg").c_str(), 0600), 0);
    const int unix_socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(unix_socket, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socket_path = (dir / "socket.png").string();
    ASSERT_LT(socket_path.size(), sizeof address.sun_path);
    std::copy(socket_path.begin(), socket_path.end(), address.sun_path);
    ASSERT_EQ(::bind(unix_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::symlink("pipe.jpg", (dir / "link-to-pipe.jpg").c_str());

    for (const Text& path : {at("pipe.jpg"), at("socket.png"), at("link-to-pipe.jpg"),
                             Text("/dev/zero"), Text("/dev/urandom"), Text("/dev/null")}) {
        EXPECT_TRUE(read_whole_file(path).empty()) << utf8_from_text(path);
        EXPECT_TRUE(read_file_start(path, 12).empty()) << utf8_from_text(path);
        EXPECT_FALSE(ReadableFile::open(path)) << utf8_from_text(path);
        EXPECT_FALSE(copy_of(path, numbered("copy"))) << utf8_from_text(path);
    }
    ::close(unix_socket);
    EXPECT_FALSE(fs::exists(dir / "copy.jpg"));
}

TEST_F(Files, ALinkToAPictureIsThePicture) {
    write_bytes(dir / "real.jpg", "jpeg bytes");
    ASSERT_EQ(::symlink("real.jpg", (dir / "link.jpg").c_str()), 0);
    EXPECT_EQ(read_whole_file(at("link.jpg")), bytes_of("jpeg bytes"));
    EXPECT_TRUE(ReadableFile::open(at("link.jpg")));
    EXPECT_TRUE(copy_of(at("link.jpg"), numbered("copy")));
}

// Windows refuses to give an open file's name to another; Linux does not.
TEST_F(Files, AnOpenedFileIsReadAsOpenedWhenAnotherFileTakesItsName) {
    write_bytes(dir / "drop.jpg", "the picture that was dropped");
    const std::optional<ReadableFile> file = ReadableFile::open(at("drop.jpg"));
    ASSERT_TRUE(file);
    write_bytes(dir / "other.jpg", "another picture");
    fs::rename(dir / "other.jpg", dir / "drop.jpg");

    EXPECT_EQ(file->read_whole(), bytes_of("the picture that was dropped"));
    const FileStream stream = file->stream();
    ASSERT_NE(stream, nullptr);
    char head[3] = {};
    ASSERT_EQ(std::fread(head, 1, 3, stream.get()), 3u);
    EXPECT_EQ(std::string(head, 3), "the");
    ASSERT_TRUE(copy_to_new_file(*file, numbered("filed")));
    EXPECT_EQ(content_of(dir / "filed.jpg"), "the picture that was dropped");
}

}  // namespace
