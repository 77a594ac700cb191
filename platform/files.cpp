#include "platform/files.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/codepage.h"
#include "platform/file_rules.h"

namespace {

using file_rules::Claim;
using file_rules::is_temporary_name;

constexpr std::string_view kHiddenListName = ".hidden";

class FileDescriptor {
  public:
    explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
    ~FileDescriptor() {
        if (open()) {
            ::close(descriptor_);
        }
    }
    FileDescriptor(FileDescriptor&& other) noexcept : descriptor_(other.descriptor_) {
        other.descriptor_ = -1;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    bool open() const { return descriptor_ >= 0; }
    int get() const { return descriptor_; }
    // Hands the descriptor over to a new owner.
    int release() { return std::exchange(descriptor_, -1); }

    // A failed close can be the first report of a failed write (network file systems, quotas),
    // so writers close explicitly and look at the answer.
    bool close() {
        const int descriptor = descriptor_;
        descriptor_ = -1;
        return descriptor < 0 || ::close(descriptor) == 0;
    }

  private:
    int descriptor_;
};

FileDescriptor open_file(const std::string& path, int flags, mode_t mode = 0) {
    int descriptor;
    do {
        descriptor = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    } while (descriptor < 0 && errno == EINTR);
    return FileDescriptor(descriptor);
}

// A regular file, or a link to one, open for reading; closed for anything else. It is opened
// without blocking, so a named pipe cannot hold the caller until someone writes to it, and judged
// by the descriptor itself, so it cannot be swapped for something else between check and read.
// Pipes, sockets and devices are never pictures or settings, and /dev/zero would never end.
FileDescriptor open_regular_file(const std::string& path) {
    FileDescriptor file = open_file(path, O_RDONLY | O_NONBLOCK);
    struct stat status {};
    if (!file.open() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return FileDescriptor(-1);
    }
    // Reads of a regular file wait for the disk as usual.
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return FileDescriptor(-1);
    }
    return file;
}

bool write_all(int descriptor, ByteView bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

// The number of bytes read at `offset` (0 at the end of the file), or -1 on an error.
std::int64_t read_some_at(int descriptor, std::uint8_t* into, std::size_t capacity,
                          std::int64_t offset) {
    ssize_t got;
    do {
        got = ::pread(descriptor, into, capacity, static_cast<off_t>(offset));
    } while (got < 0 && errno == EINTR);
    return got;
}

auto reader_of(int descriptor) {
    return [descriptor](std::uint8_t* into, std::size_t capacity, std::int64_t offset) {
        return read_some_at(descriptor, into, capacity, offset);
    };
}

// The whole of an open file, from its start.
std::optional<ByteBlock> read_all(int descriptor) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        return std::nullopt;
    }
    return file_rules::read_all(reader_of(descriptor), status.st_size);
}

std::optional<ByteBlock> read_file(const std::string& path) {
    const FileDescriptor file = open_regular_file(path);
    if (!file.open()) {
        return std::nullopt;
    }
    return read_all(file.get());
}

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The pending file of file_rules.h: locked while it is written, named by a rename.
class PendingFile {
  public:
    static std::unique_ptr<PendingFile> create_beside(const Text& target_text) {
        const std::string target = utf8_from_text(target_text);
        const std::string folder = folder_of(target);
        for (int attempt = 0; attempt < 16; ++attempt) {
            std::string temporary = folder + "/" + file_rules::temporary_name();
            FileDescriptor file =
                open_file(temporary, O_WRONLY | O_CREAT | O_EXCL,
                          S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH);
            // Locked for as long as it is written: a cleaner at another copy's start leaves it.
            if (file.open() && ::flock(file.get(), LOCK_EX) == 0) {
                return std::unique_ptr<PendingFile>(
                    new PendingFile(target, std::move(temporary), std::move(file)));
            }
            if (errno != EEXIST) {
                return nullptr;
            }
        }
        return nullptr;
    }

    ~PendingFile() {
        if (!committed_) {
            // The error of the step that failed is what the caller may report, not the cleanup's.
            const int failure = errno;
            file_.close();
            ::unlink(temporary_.c_str());
            errno = failure;
        }
    }
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    bool write(ByteView bytes) { return write_all(file_.get(), bytes); }
    const std::string& temporary_path() const { return temporary_; }
    // What a library that opens files by name is given: the path in the file system's encoding.
    const std::string& library_path() const { return temporary_; }

    // Replaces whatever is at the target.
    bool commit() {
        // A replaced file keeps its permissions; a new one gets the usual ones less the umask.
        struct stat existing {};
        if (::stat(target_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
            ::fchmod(file_.get(), existing.st_mode & 07777) != 0) {
            return false;
        }
        if (!finish() || ::rename(temporary_.c_str(), target_.c_str()) != 0) {
            return false;
        }
        committed();
        return true;
    }

    // Takes `name` only when nothing has it yet, in one step no other program can come between.
    Claim commit_as_new(const Text& name_text) {
        const std::string name = utf8_from_text(name_text);
        if (!finished_ && !finish()) {
            return Claim::failed;
        }
        if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) !=
            0) {
            if (errno == EEXIST) {
                return Claim::name_in_use;
            }
            // File systems without the flag still refuse a link to an existing name.
            if (errno != EINVAL && errno != ENOSYS) {
                return Claim::failed;
            }
            if (::link(temporary_.c_str(), name.c_str()) != 0) {
                return errno == EEXIST ? Claim::name_in_use : Claim::failed;
            }
            ::unlink(temporary_.c_str());
        }
        target_ = name;
        committed();
        return Claim::taken;
    }

  private:
    PendingFile(std::string target, std::string temporary, FileDescriptor file)
        : target_(std::move(target)), temporary_(std::move(temporary)), file_(std::move(file)) {}

    // The bytes on disk before any name is given to it. The file stays open, and locked, until it
    // has its name.
    bool finish() {
        finished_ = ::fsync(file_.get()) == 0;
        return finished_;
    }

    void committed() {
        committed_ = true;
        file_.close();
        // The name is given and the file is complete; syncing the folder only hurries the new
        // name to disk, so a failure here does not make the write a failure.
        FileDescriptor folder = open_file(folder_of(target_), O_RDONLY | O_DIRECTORY);
        if (folder.open()) {
            ::fsync(folder.get());
        }
    }

    std::string target_;
    std::string temporary_;
    FileDescriptor file_;
    bool finished_ = false;
    bool committed_ = false;
};

std::string_view without_carriage_return(std::string_view line) {
    return !line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line;
}

bool lists_name(const ByteBlock& list, std::string_view name) {
    const std::string_view text(reinterpret_cast<const char*>(list.data()), list.size());
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (without_carriage_return(text.substr(start, end - start)) == name) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace

ByteBlock read_whole_file(const Text& path) {
    return read_file(utf8_from_text(path)).value_or(ByteBlock{});
}

Done write_file_atomically(const Text& path, ByteView bytes) {
    return file_rules::write_atomically<PendingFile>(path, bytes);
}

std::optional<ReadableFile> ReadableFile::open(const Text& path) {
    FileDescriptor file = open_regular_file(utf8_from_text(path));
    if (!file.open()) {
        return std::nullopt;
    }
    return ReadableFile(file.release(), path);
}

ReadableFile::~ReadableFile() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

ReadableFile::ReadableFile(ReadableFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), name_(std::move(other.name_)) {}

ByteBlock ReadableFile::read_start(std::size_t count) const {
    return file_rules::read_start(reader_of(descriptor_), count);
}

std::optional<ByteBlock> ReadableFile::read_whole() const {
    return read_all(descriptor_);
}

FileStream ReadableFile::stream() const {
    FileDescriptor copy(::fcntl(descriptor_, F_DUPFD_CLOEXEC, 0));
    if (!copy.open()) {
        return FileStream(nullptr, &std::fclose);
    }
    FileStream stream(::fdopen(copy.get(), "rb"), &std::fclose);
    if (stream == nullptr) {
        return stream;
    }
    copy.release();  // the stream closes it now
    // The position is shared with every other stream of this opening.
    if (std::fseek(stream.get(), 0, SEEK_SET) != 0) {
        return FileStream(nullptr, &std::fclose);
    }
    return stream;
}

std::int64_t read_stream_at(std::FILE* stream, std::uint8_t* into, std::size_t capacity,
                            std::int64_t offset) {
    if (offset < 0 || offset > std::numeric_limits<off_t>::max()) {
        return -1;
    }
    return read_some_at(::fileno(stream), into, capacity, offset);
}

ByteBlock read_file_start(const Text& path, std::size_t count) {
    const std::optional<ReadableFile> file = ReadableFile::open(path);
    return file ? file->read_start(count) : ByteBlock{};
}

Result<NewName> copy_to_new_file(const ReadableFile& from, const NameCandidates& candidate) {
    return file_rules::copy_to_new_file<PendingFile>(reader_of(from.descriptor()), from.name(),
                                                     candidate);
}

Result<NewName> write_new_file(ByteView bytes, const NameCandidates& candidate) {
    return file_rules::write_new_file<PendingFile>(bytes, candidate);
}

bool is_absolute_path(const Text& path) {
    return path.starts_with('/');
}

// "/" starts no multi-byte character of the code page, so a byte search finds only separators.
Text folder_of_path(const Text& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == Text::npos ? Text() : path.substr(0, slash == 0 ? 1 : slash);
}

bool path_exists(const Text& path) {
    struct stat status {};
    return ::lstat(utf8_from_text(path).c_str(), &status) == 0;
}

bool is_directory(const Text& path) {
    struct stat status {};
    return ::stat(utf8_from_text(path).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

Done create_folder(const Text& path) {
    // A folder that is already there counts as made: callers want it to exist afterwards.
    if (::mkdir(utf8_from_text(path).c_str(), 0777) == 0 ||
        (errno == EEXIST && is_directory(path))) {
        return {};
    }
    return make_failure(FailureKind::unwritable, path, {}, errno);
}

int count_non_directories(const Text& folder) {
    const std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(utf8_from_text(folder).c_str()),
                                                        ::closedir);
    if (!directory) {
        return 0;
    }
    int count = 0;
    while (const dirent* entry = ::readdir(directory.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        bool directory_entry = entry->d_type == DT_DIR;
        // A link is judged by what it points to, as a directory search of the desktop reports
        // a link to a folder as a folder; a broken link is an entry that is not a folder.
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat status {};
            directory_entry = ::fstatat(::dirfd(directory.get()), entry->d_name, &status, 0) == 0 &&
                              S_ISDIR(status.st_mode);
        }
        if (!directory_entry && !is_temporary_name(name) && count < INT_MAX) {
            ++count;
        }
    }
    return count;
}

bool hide_file(const Text& folder, const Text& name) {
    const std::string entry = utf8_from_text(name);
    if (!file_rules::is_valid_entry_name(entry)) {
        return false;
    }
    const Text list_path = folder + "/" + Text(kHiddenListName);
    std::optional<ByteBlock> list = read_file(utf8_from_text(list_path));
    if (!list) {
        // A list that exists but cannot be read must not be replaced by one holding only our
        // name: the user's own entries would be lost.
        if (path_exists(list_path)) {
            return false;
        }
        list.emplace();
    }
    if (lists_name(*list, entry)) {
        return true;
    }
    if (!list->empty() && list->back() != '\n') {
        list->push_back('\n');
    }
    list->insert(list->end(), entry.begin(), entry.end());
    list->push_back('\n');
    return file_rules::write_atomically<PendingFile>(list_path, view_of(*list)).ok();
}

int remove_unfinished_writes(const Text& folder) {
    const std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(utf8_from_text(folder).c_str()),
                                                        ::closedir);
    if (!directory) {
        return 0;
    }
    const int folder_descriptor = ::dirfd(directory.get());
    std::vector<std::string> unfinished;
    while (const dirent* entry = ::readdir(directory.get())) {
        if (is_temporary_name(entry->d_name)) {
            unfinished.emplace_back(entry->d_name);
        }
    }
    const time_t now = ::time(nullptr);
    int removed = 0;
    for (const std::string& name : unfinished) {
        FileDescriptor file(::openat(folder_descriptor, name.c_str(),
                                     O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
        struct stat status {};
        // A write still going on holds its lock; a file that is not ours to judge stays.
        if (!file.open() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
            now - status.st_mtime < file_rules::kUnfinishedAfterSeconds ||
            ::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
            continue;
        }
        if (::unlinkat(folder_descriptor, name.c_str(), 0) == 0) {
            ++removed;
        }
    }
    return removed;
}

std::unique_ptr<file_rules::PendingBeside> file_rules::pending_beside(const Text& target) {
    return make_pending_beside<PendingFile>(target);
}
