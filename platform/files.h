#pragma once
// File-system operations with the program's own rules. Paths are Texts (GB18030) with "/" as
// separator; they are converted to the file system's UTF-8 here and nowhere else.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/result.h"
#include "text/text.h"

// Files are read only when they are regular files (or links to one): pipes, sockets and devices
// are refused like unreadable files, without ever waiting on them.

// The whole file, or an empty block when it cannot be read.
ByteBlock read_whole_file(const Text& path);

// Writes under a temporary name in the same folder, flushes it to disk, then renames it over
// `path`, so the file at `path` is either absent, the old one or the complete new one. A failure
// is `unwritable`, about `path`, with the system's error number of the step that failed (never
// 0: a short write the system did not explain reads as EIO).
Done write_file_atomically(const Text& path, ByteView bytes);

// A new empty file beside `target` under a temporary name, for a library that writes a file by
// its name: locked while it lives and known to remove_unfinished_writes, as every write's own
// temporary file is; removed when this goes, unless it has taken the target's name.
class FileBeside {
  public:
    // An `unwritable` failure about `target` when it cannot be made.
    static Result<std::unique_ptr<FileBeside>> make(const Text& target);
    ~FileBeside();
    FileBeside(const FileBeside&) = delete;
    FileBeside& operator=(const FileBeside&) = delete;

    // The temporary file's path in the file system's encoding, for the library to write.
    const std::string& path() const;
    // Flushes what was written to disk and renames the file over the target (whose permissions
    // it keeps); an `unwritable` failure about the target when that fails.
    Done take_name();

  private:
    class Pending;
    explicit FileBeside(std::unique_ptr<Pending> pending);
    std::unique_ptr<Pending> pending_;
};

using FileStream = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// A regular file opened once for reading, so that everything taken from it (its start for
// sniffing, a decoder's stream, a copy for filing) comes from the same file, even when another
// file is given its name meanwhile. Reads are positional: none moves where another begins.
class ReadableFile {
  public:
    // Nothing when it cannot be opened or is no regular file.
    static std::optional<ReadableFile> open(const Text& path);
    ~ReadableFile();
    ReadableFile(ReadableFile&& other) noexcept;
    ReadableFile(const ReadableFile&) = delete;
    ReadableFile& operator=(const ReadableFile&) = delete;
    ReadableFile& operator=(ReadableFile&&) = delete;

    // The first `count` bytes (at most 64 KiB), fewer when the file is shorter; an empty block
    // when it cannot be read. For looking at a file's start without reading a large file whole.
    ByteBlock read_start(std::size_t count) const;
    // The whole file; nothing when it cannot be read or does not fit the memory.
    std::optional<ByteBlock> read_whole() const;
    // A C stream over the file from its start, for a decoder that reads through one; it shares
    // this opening of the file (no second look-up of the name). One at a time: streams of the
    // same file share their position. Null when it cannot be made.
    FileStream stream() const;
    int descriptor() const { return descriptor_; }
    // The path it was opened by, for telling a person or the log which file something is about.
    const Text& name() const { return name_; }

  private:
    ReadableFile(int descriptor, Text name) : descriptor_(descriptor), name_(std::move(name)) {}
    int descriptor_;
    Text name_;
};

// Up to `capacity` bytes of an open C stream at `offset`, read by position: the stream's own
// position and buffer are left as they are. The bytes read, 0 at the end of the file, -1 on an
// error.
std::int64_t read_stream_at(std::FILE* stream, std::uint8_t* into, std::size_t capacity,
                            std::int64_t offset);

// The first `count` bytes of the file at `path`, as ReadableFile::read_start reads them.
ByteBlock read_file_start(const Text& path, std::size_t count);

// The names a new file may take, in order of preference: `candidate(0)`, `candidate(1)`, … all
// in one folder.
using NameCandidates = std::function<Text(int attempt)>;
// How many names a new file tries before it gives up.
inline constexpr int kMostNameAttempts = 10000;

// A file written complete under a temporary name, then given the first candidate name that no
// entry has, claimed in one step that never replaces anything (a rename that refuses an existing
// name, or a hard link on file systems without one). Two programs writing at the same moment
// therefore never take the same name or overwrite each other's file.
struct NewName {
    Text path;        // the name taken
    int attempt = 0;  // the candidate's number that was taken
};
// When no name was taken: an `unwritable` failure about the candidate tried last, with the
// system's error number of the step that failed; for a copy whose source could not be read (or
// was empty), an `unreadable` one about the source instead.
Result<NewName> write_new_file(ByteView bytes, const NameCandidates& candidate);

// A copy of `from` from its start, streamed through a fixed buffer (never the whole file in
// memory), given a new name as write_new_file gives it; no path when the source cannot be read,
// is empty, or the copy cannot be written completely. A failed copy leaves no partial file.
Result<NewName> copy_to_new_file(const ReadableFile& from, const NameCandidates& candidate);

// Whether `path` names its entry from a root rather than from the current folder, by the system's
// rules (on Windows a drive, or a leading separator of either kind).
bool is_absolute_path(const Text& path);
// The folder part of `path`, without the separator after it ("/" for an entry at the root); empty
// when it names no folder.
Text folder_of_path(const Text& path);

// True when an entry of that name exists, whatever its kind (file, folder, broken link).
bool path_exists(const Text& path);
bool is_directory(const Text& path);

// One level only; an `unwritable` failure about `path`, with the system's error number, when it
// could not be made. A folder that already exists counts as made.
Done create_folder(const Text& path);

// The number of entries of the folder that are not directories, hidden ones included but not the
// temporary files of writes; 0 for a missing folder. A link counts as what it points to (a link to
// a folder is a folder), a broken link as an entry that is not a folder.
int count_non_directories(const Text& folder);

// The desktop convention for hidden files: the name is listed in the folder's ".hidden" file
// (UTF-8, one name a line). Hiding keeps the lines already there and lists a name only once; it
// refuses names that cannot stand on a line of their own or in a folder ("", ".", "..", a "/" or
// a line break) and leaves a ".hidden" that cannot be read alone.
bool hide_file(const Text& folder, const Text& name);

// The temporary files that writes killed before they finished (the program killed, the power
// gone) left in `folder`, removed; never those of writes still going on, in this copy of the
// program or another. How many were removed.
int remove_unfinished_writes(const Text& folder);
