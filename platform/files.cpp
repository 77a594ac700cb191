#include "platform/files.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/codepage.h"

namespace {

constexpr std::size_t kCopyBufferSize = 64 * 1024;
constexpr std::string_view kHiddenListName = ".hidden";
constexpr std::string_view kTemporaryPrefix = ".orvanel-";
constexpr std::string_view kTemporarySuffix = ".tmp";
// Younger temporary files may be a write that has only just begun and not yet locked its file.
constexpr int kUnfinishedAfterSeconds = 60;

bool is_temporary_name(std::string_view name) {
    return name.starts_with(kTemporaryPrefix) && name.ends_with(kTemporarySuffix);
}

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
ssize_t read_some_at(int descriptor, std::uint8_t* into, std::size_t capacity, off_t offset) {
    ssize_t got;
    do {
        got = ::pread(descriptor, into, capacity, offset);
    } while (got < 0 && errno == EINTR);
    return got;
}

// The whole of an open file, from its start.
std::optional<ByteBlock> read_all(int descriptor) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        return std::nullopt;
    }
    ByteBlock bytes;
    try {
        // The size only sizes the first reservation: the file may grow or shrink while it is
        // read.
        if (status.st_size > 0 && static_cast<std::uintmax_t>(status.st_size) < bytes.max_size()) {
            bytes.reserve(static_cast<std::size_t>(status.st_size));
        }
        std::array<std::uint8_t, kCopyBufferSize> chunk;
        for (;;) {
            const ssize_t got = read_some_at(descriptor, chunk.data(), chunk.size(),
                                             static_cast<off_t>(bytes.size()));
            if (got < 0) {
                return std::nullopt;
            }
            if (got == 0) {
                return bytes;
            }
            bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
        }
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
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

std::string random_suffix() {
    thread_local std::mt19937_64 generator{std::random_device{}()};
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string suffix(12, '0');
    for (char& digit : suffix) {
        digit = kDigits[generator() % 16];
    }
    return suffix;
}

// A file being written under a hidden temporary name beside its target. It takes the target's
// name only by `commit`; a pending file that is not committed is removed, so a failed or
// interrupted write never leaves a torn target or a stray temporary behind.
class PendingFile {
  public:
    static std::unique_ptr<PendingFile> create_beside(const std::string& target) {
        const std::string folder = folder_of(target);
        for (int attempt = 0; attempt < 16; ++attempt) {
            std::string temporary = folder + "/" + std::string(kTemporaryPrefix) + random_suffix() +
                                    std::string(kTemporarySuffix);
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
    enum class Claim { taken, name_in_use, failed };
    Claim commit_as_new(const std::string& name) {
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

// Gives the pending file the first free name of the candidates.
NewFile claim_free_name(PendingFile& pending, const NameCandidates& candidate) {
    for (int attempt = 0; attempt < kMostNameAttempts; ++attempt) {
        const Text name = candidate(attempt);
        switch (pending.commit_as_new(utf8_from_text(name))) {
            case PendingFile::Claim::taken:
                return {name, attempt, 0};
            case PendingFile::Claim::failed:
                return {std::nullopt, attempt, errno != 0 ? errno : EIO};
            case PendingFile::Claim::name_in_use:
                break;
        }
    }
    return {std::nullopt, kMostNameAttempts, EEXIST};
}

// A copy of `from`, from its start, in a new pending file beside `to`; no file when the source
// cannot be read, is empty, or the copy cannot be written completely, and then which of the two
// failed.
struct PendingCopy {
    std::unique_ptr<PendingFile> file;
    bool source_unreadable = false;
};

PendingCopy pending_copy(const ReadableFile& from, const Text& to) {
    std::array<std::uint8_t, kCopyBufferSize> chunk;
    off_t offset = 0;
    ssize_t got = read_some_at(from.descriptor(), chunk.data(), chunk.size(), offset);
    // An empty source is refused before the target is touched: an empty picture file is never
    // worth a copy, and reading nothing is what a failed read looks like to the user.
    if (got <= 0) {
        return {nullptr, true};
    }
    auto pending = PendingFile::create_beside(utf8_from_text(to));
    if (!pending) {
        return {nullptr, false};
    }
    while (got > 0) {
        if (!pending->write(ByteView(chunk.data(), static_cast<std::size_t>(got)))) {
            return {nullptr, false};
        }
        offset += got;
        got = read_some_at(from.descriptor(), chunk.data(), chunk.size(), offset);
    }
    if (got < 0) {
        return {nullptr, true};
    }
    return {std::move(pending), false};
}

bool write_atomically(const std::string& path, ByteView bytes) {
    const auto pending = PendingFile::create_beside(path);
    return pending && pending->write(bytes) && pending->commit();
}

bool is_valid_entry_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\r\n\0", 4)) == std::string_view::npos;
}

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

bool write_file_atomically(const Text& path, ByteView bytes) {
    return write_atomically(utf8_from_text(path), bytes);
}

FileWrite write_file_atomically_explained(const Text& path, ByteView bytes) {
    errno = 0;
    if (write_atomically(utf8_from_text(path), bytes)) {
        return {true, 0};
    }
    // A short write that the system did not explain (a write of 0 bytes) reads as an I/O error.
    return {false, errno != 0 ? errno : EIO};
}

std::optional<ReadableFile> ReadableFile::open(const Text& path) {
    FileDescriptor file = open_regular_file(utf8_from_text(path));
    if (!file.open()) {
        return std::nullopt;
    }
    return ReadableFile(file.release());
}

ReadableFile::~ReadableFile() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

ReadableFile::ReadableFile(ReadableFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

ByteBlock ReadableFile::read_start(std::size_t count) const {
    ByteBlock bytes(std::min(count, kCopyBufferSize));
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = read_some_at(descriptor_, bytes.data() + filled, bytes.size() - filled,
                                         static_cast<off_t>(filled));
        if (got < 0) {
            return {};
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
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

ByteBlock read_file_start(const Text& path, std::size_t count) {
    const std::optional<ReadableFile> file = ReadableFile::open(path);
    return file ? file->read_start(count) : ByteBlock{};
}

NewFile copy_to_new_file(const ReadableFile& from, const NameCandidates& candidate) {
    errno = 0;
    const PendingCopy copy = pending_copy(from, candidate(0));
    if (!copy.file) {
        return {std::nullopt, 0, errno != 0 ? errno : EIO, copy.source_unreadable};
    }
    return claim_free_name(*copy.file, candidate);
}

NewFile write_new_file(ByteView bytes, const NameCandidates& candidate) {
    errno = 0;
    const auto pending = PendingFile::create_beside(utf8_from_text(candidate(0)));
    if (!pending || !pending->write(bytes)) {
        return {std::nullopt, 0, errno != 0 ? errno : EIO};
    }
    return claim_free_name(*pending, candidate);
}

bool path_exists(const Text& path) {
    struct stat status {};
    return ::lstat(utf8_from_text(path).c_str(), &status) == 0;
}

bool is_directory(const Text& path) {
    struct stat status {};
    return ::stat(utf8_from_text(path).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool create_folder(const Text& path) {
    // A folder that is already there counts as made: callers want it to exist afterwards.
    return ::mkdir(utf8_from_text(path).c_str(), 0777) == 0 ||
           (errno == EEXIST && is_directory(path));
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
    if (!is_valid_entry_name(entry)) {
        return false;
    }
    const std::string list_path = utf8_from_text(folder) + "/" + std::string(kHiddenListName);
    std::optional<ByteBlock> list = read_file(list_path);
    if (!list) {
        // A list that exists but cannot be read must not be replaced by one holding only our
        // name: the user's own entries would be lost.
        struct stat status {};
        if (::lstat(list_path.c_str(), &status) == 0) {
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
    return write_atomically(list_path, view_of(*list));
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
            now - status.st_mtime < kUnfinishedAfterSeconds ||
            ::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
            continue;
        }
        if (::unlinkat(folder_descriptor, name.c_str(), 0) == 0) {
            ++removed;
        }
    }
    return removed;
}

class FileBeside::Pending {
  public:
    explicit Pending(std::unique_ptr<PendingFile> file) : file(std::move(file)) {}
    std::unique_ptr<PendingFile> file;
};

FileBeside::FileBeside(std::unique_ptr<Pending> pending) : pending_(std::move(pending)) {}

FileBeside::~FileBeside() = default;

std::unique_ptr<FileBeside> FileBeside::make(const Text& target) {
    errno = 0;
    std::unique_ptr<PendingFile> file = PendingFile::create_beside(utf8_from_text(target));
    if (file == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<FileBeside>(new FileBeside(std::make_unique<Pending>(std::move(file))));
}

const std::string& FileBeside::path() const {
    return pending_->file->temporary_path();
}

bool FileBeside::take_name() {
    return pending_->file->commit();
}
