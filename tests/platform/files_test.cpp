#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <utime.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/codepage.h"
#include "support/temp_program_dir.h"
#include "support/test_files.h"

namespace fs = std::filesystem;

namespace {

ByteBlock bytes_of(std::string_view text) {
    return ByteBlock(text.begin(), text.end());
}

// A copy as a drop files it: the file opened, then copied from that opening.
NewFile copy_of(const Text& from, const NameCandidates& candidate) {
    const std::optional<ReadableFile> file = ReadableFile::open(from);
    return file ? copy_to_new_file(*file, candidate) : NewFile{};
}

class Files : public testing::Test {
  protected:
    // A path inside the program directory as the program writes it: a Text in its code page.
    Text at(const std::string& utf8_name) const {
        return dir.text() + "/" + text_from_utf8(utf8_name);
    }
    // The candidates "<stem>.jpg", "<stem>(2).jpg", "<stem>(3).jpg", … in the test's folder.
    NameCandidates numbered(const std::string& stem) const {
        return [this, stem](int attempt) {
            return at(attempt == 0 ? stem + ".jpg"
                                   : stem + "(" + std::to_string(attempt + 1) + ").jpg");
        };
    }

    TempProgramDir dir;
};

TEST_F(Files, ReadAndWriteWholeFiles) {
    const ByteBlock block{0x42, 0x4D, 0x00, 0xFF, 0x00};
    EXPECT_TRUE(write_file_atomically(at("a.bin"), view_of(block)));
    EXPECT_EQ(read_whole_file(at("a.bin")), block);
    EXPECT_TRUE(write_file_atomically(at("a.bin"), view_of(bytes_of("x"))));
    EXPECT_EQ(read_whole_file(at("a.bin")), bytes_of("x"));
    EXPECT_TRUE(write_file_atomically(at("empty"), ByteView{}));
    EXPECT_TRUE(read_whole_file(at("empty")).empty());
    EXPECT_TRUE(read_whole_file(at("missing")).empty());
    EXPECT_TRUE(read_whole_file(dir.text()).empty());
    EXPECT_FALSE(write_file_atomically(at("no-such-folder/a.bin"), view_of(block)));
}

TEST_F(Files, ChineseNamesOnDiskAreUtf8) {
    const Text name = "默认主图";
    ASSERT_TRUE(create_folder(dir.text() + "/" + name));
    ASSERT_TRUE(write_file_atomically(dir.text() + "/" + name + "/1.jpg", view_of(bytes_of("p"))));
    ASSERT_TRUE(write_file_atomically(dir.text() + "/😀𠀀.ini", view_of(bytes_of("q"))));
    EXPECT_TRUE(fs::is_directory(dir / utf8(u8"默认主图")));
    EXPECT_EQ(content_of(dir / utf8(u8"默认主图") / "1.jpg"), "p");
    EXPECT_EQ(content_of(dir / utf8(u8"😀𠀀.ini")), "q");
}

TEST_F(Files, AtomicWriteReplacesAndLeavesNoTemporary) {
    write_bytes(dir / "frame.jpg", "old contents");
    ::chmod((dir / "frame.jpg").c_str(), 0640);
    const ByteBlock frame(300000, 0x5A);
    ASSERT_TRUE(write_file_atomically(at("frame.jpg"), view_of(frame)));
    EXPECT_EQ(read_whole_file(at("frame.jpg")), frame);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"frame.jpg"});
    EXPECT_EQ(fs::status(dir / "frame.jpg").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    ASSERT_TRUE(write_file_atomically(at("new.ini"), view_of(bytes_of("[a]\n"))));
    EXPECT_EQ(content_of(dir / "new.ini"), "[a]\n");
}

TEST_F(Files, FailedAtomicWriteKeepsTheOldFileAndNoTemporary) {
    fs::create_directory(dir / "occupied");
    EXPECT_FALSE(write_file_atomically(at("occupied"), view_of(bytes_of("x"))));
    EXPECT_TRUE(fs::is_directory(dir / "occupied"));
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"occupied"});
    EXPECT_FALSE(write_file_atomically(at("missing-folder/a"), view_of(bytes_of("x"))));
}

TEST_F(Files, AnOpenedFileIsReadAsOpenedWhenAnotherFileTakesItsName) {
    write_bytes(dir / "drop.jpg", "the picture that was dropped");
    const std::optional<ReadableFile> file = ReadableFile::open(at("drop.jpg"));
    ASSERT_TRUE(file);
    write_bytes(dir / "other.jpg", "another picture");
    fs::rename(dir / "other.jpg", dir / "drop.jpg");

    const FileStream stream = file->stream();
    ASSERT_NE(stream, nullptr);
    char head[3] = {};
    ASSERT_EQ(std::fread(head, 1, 3, stream.get()), 3u);
    EXPECT_EQ(std::string(head, 3), "the");
    // The stream's position moves no other read.
    EXPECT_EQ(file->read_start(3), bytes_of("the"));
    EXPECT_EQ(file->read_whole(), bytes_of("the picture that was dropped"));
    const NewFile copy = copy_to_new_file(*file, numbered("filed"));
    ASSERT_TRUE(copy.path);
    EXPECT_EQ(content_of(dir / "filed.jpg"), "the picture that was dropped");
}

TEST_F(Files, StreamingCopyOfAMultiMegabyteFileTakesTheFirstFreeName) {
    std::string big(5 * 1024 * 1024 + 123, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) {
        big[i] = static_cast<char>((i * 7919) >> 3);
    }
    write_bytes(dir / "big.jpg", big);
    write_bytes(dir / "old.jpg", "kept");
    fs::create_directory(dir / "old(2).jpg");
    const NewFile copy = copy_of(at("big.jpg"), numbered("copy"));
    ASSERT_EQ(copy.path, at("copy.jpg"));
    EXPECT_EQ(copy.attempt, 0);
    const NewFile beside_old = copy_of(at("big.jpg"), numbered("old"));
    ASSERT_EQ(beside_old.path, at("old(3).jpg"));
    EXPECT_EQ(beside_old.attempt, 2);
    EXPECT_TRUE(content_of(dir / "copy.jpg") == big);
    EXPECT_TRUE(content_of(dir / "old(3).jpg") == big);
    EXPECT_EQ(content_of(dir / "old.jpg"), "kept");
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"big.jpg", "copy.jpg", "old(2).jpg",
                                                              "old(3).jpg", "old.jpg"}));
}

TEST_F(Files, CopyRefusesWhatCannotBeCopiedAndLeavesNothing) {
    write_bytes(dir / "empty.jpg", "");
    write_bytes(dir / "small.jpg", "abc");
    fs::create_directory(dir / "folder");
    for (const char* source : {"empty.jpg", "missing.jpg", "folder"}) {
        EXPECT_FALSE(copy_of(at(source), numbered("new")).path) << source;
    }
    EXPECT_FALSE(copy_of(at("small.jpg"), numbered("no-such-folder/new")).path);
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"empty.jpg", "folder", "small.jpg"}));
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
}

TEST_F(Files, ANewFileNeverTakesANameThatIsInUse) {
    write_bytes(dir / "a.jpg", "first");
    const NewFile written =
        write_new_file(view_of(bytes_of("second")), [&](int) { return at("a.jpg"); });
    EXPECT_FALSE(written.path);
    EXPECT_EQ(written.error_number, EEXIST);
    EXPECT_EQ(content_of(dir / "a.jpg"), "first");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"a.jpg"});
}

// Many writers at once, as several copies of the program saving in the same second: every file
// gets a name of its own and keeps its own bytes.
TEST_F(Files, WritersAtTheSameMomentEachTakeANameOfTheirOwn) {
    constexpr int kWriters = 8;
    constexpr int kFilesEach = 25;
    {
        std::vector<std::jthread> writers;
        for (int writer = 0; writer < kWriters; ++writer) {
            writers.emplace_back([&, writer] {
                for (int i = 0; i < kFilesEach; ++i) {
                    const std::string bytes = std::to_string(writer * 1000 + i);
                    EXPECT_TRUE(write_new_file(view_of(bytes_of(bytes)), numbered("s")).path);
                }
            });
        }
    }
    std::set<std::string> contents;
    for (const std::string& name : names_in(dir.path())) {
        contents.insert(content_of(dir / name));
    }
    EXPECT_EQ(contents.size(), std::size_t(kWriters * kFilesEach));
    EXPECT_EQ(names_in(dir.path()).size(), std::size_t(kWriters * kFilesEach));
}

TEST_F(Files, ExistenceAndFolders) {
    write_bytes(dir / "file", "x");
    fs::create_directory(dir / "folder");
    fs::create_symlink(dir / "nowhere", dir / "broken");

    struct Case {
        const char* name;
        bool exists;
        bool directory;
    };
    for (const Case& c : std::vector<Case>{{"file", true, false},
                                           {"folder", true, true},
                                           {"broken", true, false},
                                           {"missing", false, false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(path_exists(at(c.name)), c.exists);
        EXPECT_EQ(is_directory(at(c.name)), c.directory);
    }

    EXPECT_TRUE(create_folder(at("new")));
    EXPECT_TRUE(fs::is_directory(dir / "new"));
    EXPECT_TRUE(create_folder(at("new")));
    EXPECT_FALSE(create_folder(at("file")));
    EXPECT_FALSE(create_folder(at("a/b")));
    EXPECT_FALSE(fs::exists(dir / "a"));
}

TEST_F(Files, CountsEveryEntryThatIsNotAFolder) {
    EXPECT_EQ(count_non_directories(at("missing")), 0);
    EXPECT_EQ(count_non_directories(dir.text()), 0);
    write_bytes(dir / "1.jpg", "a");
    write_bytes(dir / "2.jpg", "b");
    write_bytes(dir / ".hidden", "1.jpg\n");
    write_bytes(dir / utf8(u8"新闻.txt"), "c");
    fs::create_directory(dir / "sub");
    write_bytes(dir / "sub" / "inner.jpg", "d");
    fs::create_directory(dir / ".dotfolder");
    fs::create_directory_symlink(dir / "sub", dir / "link-to-folder");
    fs::create_symlink(dir / "1.jpg", dir / "link-to-file");
    fs::create_symlink(dir / "nowhere", dir / "broken-link");
    // 1.jpg, 2.jpg, .hidden, 新闻.txt, link-to-file, broken-link; not sub, .dotfolder or the
    // link to the folder, and nothing inside sub.
    EXPECT_EQ(count_non_directories(dir.text()), 6);
    EXPECT_EQ(count_non_directories(at("sub")), 1);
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
        const std::unique_ptr<FileBeside> abandoned = FileBeside::make(at("clip.gif"));
        ASSERT_NE(abandoned, nullptr);
        write_bytes(abandoned->path(), "half a clip");
    }
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"clip.gif"});
    EXPECT_EQ(content_of(dir / "clip.gif"), "the clip made before");

    const std::unique_ptr<FileBeside> finished = FileBeside::make(at("clip.gif"));
    ASSERT_NE(finished, nullptr);
    write_bytes(finished->path(), "the new clip");
    ASSERT_TRUE(finished->take_name());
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
        EXPECT_FALSE(copy_of(path, numbered("copy")).path) << utf8_from_text(path);
    }
    ::close(unix_socket);
    EXPECT_FALSE(fs::exists(dir / "copy.jpg"));
}

TEST_F(Files, ALinkToAPictureIsThePicture) {
    write_bytes(dir / "real.jpg", "jpeg bytes");
    ASSERT_EQ(::symlink("real.jpg", (dir / "link.jpg").c_str()), 0);
    EXPECT_EQ(read_whole_file(at("link.jpg")), bytes_of("jpeg bytes"));
    EXPECT_TRUE(ReadableFile::open(at("link.jpg")));
    EXPECT_TRUE(copy_of(at("link.jpg"), numbered("copy")).path);
}

// Sets a file's modification time `seconds` into the past.
void age(const fs::path& file, int seconds) {
    const time_t then = ::time(nullptr) - seconds;
    const utimbuf times{then, then};
    ASSERT_EQ(::utime(file.c_str(), &times), 0);
}

TEST_F(Files, UnfinishedWritesAreRemovedUnlessYoungOrStillWritten) {
    for (const char* name : {".orvanel-old.tmp", ".orvanel-young.tmp", ".orvanel-locked.tmp",
                             "picture.tmp", ".orvanel-notes"}) {
        write_bytes(dir / name, "half");
        if (std::string_view(name) != ".orvanel-young.tmp") {
            age(dir / name, 120);
        }
    }
    // Another copy of the program still writing its file holds the lock.
    const int writing = ::open((dir / ".orvanel-locked.tmp").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(writing, 0);
    ASSERT_EQ(::flock(writing, LOCK_EX), 0);
    EXPECT_EQ(count_non_directories(dir.text()), 2);  // "picture.tmp" and ".orvanel-notes"

    EXPECT_EQ(remove_unfinished_writes(dir.text()), 1);
    ::close(writing);
    EXPECT_EQ(names_in(dir.path()),
              (std::vector<std::string>{".orvanel-locked.tmp", ".orvanel-notes",
                                        ".orvanel-young.tmp", "picture.tmp"}));
}

}  // namespace
