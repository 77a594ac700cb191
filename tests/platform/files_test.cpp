// The program's file rules against the real file system, the same on every system: whole files,
// atomic writes, new files claiming free names, copies, folders and the clean-up of unfinished
// writes.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/files_fixture.h"

namespace fs = std::filesystem;

namespace {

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
    const ByteBlock frame(300000, 0x5A);
    ASSERT_TRUE(write_file_atomically(at("frame.jpg"), view_of(frame)));
    EXPECT_EQ(read_whole_file(at("frame.jpg")), frame);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"frame.jpg"});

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

TEST_F(Files, EverythingTakenFromAnOpenedFileComesFromItsStart) {
    write_bytes(dir / "drop.jpg", "the picture that was dropped");
    const std::optional<ReadableFile> file = ReadableFile::open(at("drop.jpg"));
    ASSERT_TRUE(file);

    const FileStream stream = file->stream();
    ASSERT_NE(stream, nullptr);
    char head[3] = {};
    ASSERT_EQ(std::fread(head, 1, 3, stream.get()), 3u);
    EXPECT_EQ(std::string(head, 3), "the");
    // The stream's position moves no other read.
    EXPECT_EQ(file->read_start(3), bytes_of("the"));
    EXPECT_EQ(file->read_whole(), bytes_of("the picture that was dropped"));
    const Result<NewName> copy = copy_to_new_file(*file, numbered("filed"));
    ASSERT_TRUE(copy);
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
    const Result<NewName> copy = copy_of(at("big.jpg"), numbered("copy"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->path, at("copy.jpg"));
    EXPECT_EQ(copy->attempt, 0);
    const Result<NewName> beside_old = copy_of(at("big.jpg"), numbered("old"));
    ASSERT_TRUE(beside_old);
    EXPECT_EQ(beside_old->path, at("old(3).jpg"));
    EXPECT_EQ(beside_old->attempt, 2);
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
        EXPECT_FALSE(copy_of(at(source), numbered("new"))) << source;
    }
    EXPECT_FALSE(copy_of(at("small.jpg"), numbered("no-such-folder/new")));
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"empty.jpg", "folder", "small.jpg"}));
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
}

TEST_F(Files, ANewFileNeverTakesANameThatIsInUse) {
    write_bytes(dir / "a.jpg", "first");
    const Result<NewName> written =
        write_new_file(view_of(bytes_of("second")), [&](int) { return at("a.jpg"); });
    ASSERT_FALSE(written);
    EXPECT_EQ(written.failure().system_code, EEXIST);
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
                    EXPECT_TRUE(write_new_file(view_of(bytes_of(bytes)), numbered("s")));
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
    struct Case {
        const char* name;
        bool exists;
        bool directory;
    };
    for (const Case& c : std::vector<Case>{
             {"file", true, false}, {"folder", true, true}, {"missing", false, false}}) {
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
    // 1.jpg, 2.jpg, .hidden and 新闻.txt; not sub or .dotfolder, and nothing inside sub.
    EXPECT_EQ(count_non_directories(dir.text()), 4);
    EXPECT_EQ(count_non_directories(at("sub")), 1);
}

// Sets a file's modification time `seconds` into the past.
void age(const fs::path& file, int seconds) {
    fs::last_write_time(file, fs::last_write_time(file) - std::chrono::seconds(seconds));
}

TEST_F(Files, UnfinishedWritesAreRemovedUnlessYoungOrStillWritten) {
    for (const char* name :
         {".orvanel-old.tmp", ".orvanel-young.tmp", "picture.tmp", ".orvanel-notes"}) {
        write_bytes(dir / name, "half");
        if (std::string_view(name) != ".orvanel-young.tmp") {
            age(dir / name, 120);
        }
    }
    // Another copy of the program still writing its file.
    const Result<std::unique_ptr<FileBeside>> made = FileBeside::make(at("clip.gif"));
    ASSERT_TRUE(made);
    const std::unique_ptr<FileBeside>& writing = *made;
    write_bytes(writing->path(), "half a clip");
    age(writing->path(), 120);
    EXPECT_EQ(count_non_directories(dir.text()), 2);  // "picture.tmp" and ".orvanel-notes"

    EXPECT_EQ(remove_unfinished_writes(dir.text()), 1);
    const std::string written = fs::path(writing->path()).filename().string();
    EXPECT_EQ(
        names_in(dir.path()),
        (std::vector<std::string>{written, ".orvanel-notes", ".orvanel-young.tmp", "picture.tmp"}));
}

}  // namespace
