// The program's file rules (platform/file_rules.h) carried out by Win32: wide-character paths,
// a pending file that no one else may delete while it is written (Windows' counterpart of the
// Linux build's lock), and names given by MoveFileEx, which either replaces the target or refuses
// an existing name in one step.

#include "platform/files.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/codepage.h"
#include "platform/file_rules.h"
#include "platform/windows/system_error.h"
#include "platform/windows/wide_text.h"

namespace {

using file_rules::Claim;

class Handle {
  public:
    Handle() = default;
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { close(); }
    Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    bool open() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    HANDLE release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }

    // A failed close can be the first report of a failed write, so writers look at the answer.
    bool close() {
        const HANDLE handle = std::exchange(handle_, INVALID_HANDLE_VALUE);
        return handle == INVALID_HANDLE_VALUE || CloseHandle(handle) != 0;
    }

  private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

std::optional<BY_HANDLE_FILE_INFORMATION> information_of(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileInformationByHandle(file, &information) == 0) {
        return std::nullopt;
    }
    return information;
}

// A file on a disk open for reading; closed for anything else (a folder cannot be opened this
// way; pipes and devices such as CON are not disk files). Others may go on writing, renaming or
// deleting it meanwhile: what is read is this opening of the file.
Handle open_regular_file(const Text& path) {
    Handle file(CreateFileW(system_path(path).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.open() || GetFileType(file.get()) != FILE_TYPE_DISK) {
        return Handle();
    }
    const auto information = information_of(file.get());
    if (!information || (information->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return Handle();
    }
    return file;
}

std::int64_t size_of(HANDLE file) {
    LARGE_INTEGER size{};
    return GetFileSizeEx(file, &size) != 0 ? size.QuadPart : 0;
}

// The number of bytes read at `offset` (0 at the end of the file), or -1 on an error.
std::int64_t read_some_at(HANDLE file, std::uint8_t* into, std::size_t capacity,
                          std::int64_t offset) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    const DWORD asked = static_cast<DWORD>(std::min<std::size_t>(capacity, 1u << 30));
    DWORD got = 0;
    if (ReadFile(file, into, asked, &got, &at) == 0) {
        return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
    }
    return got;
}

auto reader_of(HANDLE file) {
    return [file](std::uint8_t* into, std::size_t capacity, std::int64_t offset) {
        return read_some_at(file, into, capacity, offset);
    };
}

HANDLE handle_of(int descriptor) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
}

Text folder_of(const Text& path) {
    const std::size_t slash = path.rfind('/');
    return slash == Text::npos ? Text(".") : path.substr(0, slash);
}

// Gives the finished file at `from` the name `to`, replacing what is there or refusing an
// existing name (file or folder) in one step.
Claim move_file(const Text& from, const Text& to, bool replace) {
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (MoveFileExW(system_path(from).c_str(), system_path(to).c_str(), flags) != 0) {
        return Claim::taken;
    }
    const DWORD error = GetLastError();
    errno = error_number_of(error);
    const bool in_use = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
    return !replace && in_use ? Claim::name_in_use : Claim::failed;
}

// The pending file of file_rules.h. It is shared for reading and writing (a library may write it
// by its name, see FileBeside) but not for deleting: while it is written nobody deletes or
// renames it, so a cleaner at another copy's start passes it by. Once complete it is closed and
// moved to its name.
class PendingFile {
  public:
    static std::unique_ptr<PendingFile> create_beside(const Text& target) {
        const Text folder = folder_of(target);
        for (int attempt = 0; attempt < 16; ++attempt) {
            Text temporary = folder + "/" + file_rules::temporary_name();
            Handle file(CreateFileW(system_path(temporary).c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
            if (file.open()) {
                return std::unique_ptr<PendingFile>(
                    new PendingFile(target, std::move(temporary), std::move(file)));
            }
            if (GetLastError() != ERROR_FILE_EXISTS) {
                failed_with_last_error();
                return nullptr;
            }
        }
        errno = EEXIST;
        return nullptr;
    }

    ~PendingFile() {
        if (!committed_) {
            // The error of the step that failed is what the caller may report, not the cleanup's.
            const int failure = errno;
            file_.close();
            DeleteFileW(system_path(temporary_).c_str());
            errno = failure;
        }
    }
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    bool write(ByteView bytes) {
        while (!bytes.empty()) {
            const DWORD asked = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
            DWORD written = 0;
            if (WriteFile(file_.get(), bytes.data(), asked, &written, nullptr) == 0) {
                return failed_with_last_error();
            }
            if (written == 0) {
                errno = EIO;
                return false;
            }
            bytes = bytes.subspan(written);
        }
        return true;
    }

    Text temporary_path() const { return temporary_; }
    // What a library that opens files by name is given: the path in UTF-8, as FFmpeg takes it.
    std::string library_path() const { return utf8_from_text(temporary_); }

    // Replaces whatever is at the target, which keeps its hidden and system marks.
    bool commit() {
        if (!finish()) {
            return false;
        }
        const DWORD existing = GetFileAttributesW(system_path(target_).c_str());
        const DWORD marks = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
        if (existing != INVALID_FILE_ATTRIBUTES && (existing & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
            (existing & marks) != 0 &&
            SetFileAttributesW(system_path(temporary_).c_str(), existing & marks) == 0) {
            return failed_with_last_error();
        }
        committed_ = move_file(temporary_, target_, true) == Claim::taken;
        return committed_;
    }

    // Takes `name` only when nothing has it yet, in one step no other program can come between.
    Claim commit_as_new(const Text& name) {
        if (!finished_ && !finish()) {
            return Claim::failed;
        }
        const Claim claim = move_file(temporary_, name, false);
        committed_ = claim == Claim::taken;
        return claim;
    }

  private:
    PendingFile(Text target, Text temporary, Handle file)
        : target_(std::move(target)), temporary_(std::move(temporary)), file_(std::move(file)) {}

    // The bytes on disk and the file closed before any name is given to it.
    bool finish() {
        finished_ =
            (FlushFileBuffers(file_.get()) != 0 && file_.close()) || failed_with_last_error();
        return finished_;
    }

    Text target_;
    Text temporary_;
    Handle file_;
    bool finished_ = false;
    bool committed_ = false;
};

// Every entry of a folder but "." and "..", with its attributes.
template <typename Visit>
void for_each_entry(const Text& folder, const std::wstring& pattern, Visit visit) {
    WIN32_FIND_DATAW entry{};
    const HANDLE search = FindFirstFileW((system_path(folder) + L"\\" + pattern).c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        const std::wstring_view name = entry.cFileName;
        if (name != L"." && name != L"..") {
            visit(entry);
        }
    } while (FindNextFileW(search, &entry) != 0);
    FindClose(search);
}

}  // namespace

ByteBlock read_whole_file(const Text& path) {
    const Handle file = open_regular_file(path);
    if (!file.open()) {
        return {};
    }
    return file_rules::read_all(reader_of(file.get()), size_of(file.get())).value_or(ByteBlock{});
}

Done write_file_atomically(const Text& path, ByteView bytes) {
    return file_rules::write_atomically<PendingFile>(path, bytes);
}

// A C library descriptor over the handle, so that the class is the same on every system and a
// decoder's stream can be made from it.
std::optional<ReadableFile> ReadableFile::open(const Text& path) {
    Handle file = open_regular_file(path);
    if (!file.open()) {
        return std::nullopt;
    }
    const int descriptor =
        _open_osfhandle(reinterpret_cast<std::intptr_t>(file.get()), _O_RDONLY | _O_BINARY);
    if (descriptor < 0) {
        return std::nullopt;
    }
    file.release();  // the descriptor closes it now
    return ReadableFile(descriptor, path);
}

ReadableFile::~ReadableFile() {
    if (descriptor_ >= 0) {
        _close(descriptor_);
    }
}

ReadableFile::ReadableFile(ReadableFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), name_(std::move(other.name_)) {}

ByteBlock ReadableFile::read_start(std::size_t count) const {
    return file_rules::read_start(reader_of(handle_of(descriptor_)), count);
}

std::optional<ByteBlock> ReadableFile::read_whole() const {
    const HANDLE file = handle_of(descriptor_);
    return file_rules::read_all(reader_of(file), size_of(file));
}

FileStream ReadableFile::stream() const {
    const int copy = _dup(descriptor_);
    if (copy < 0) {
        return FileStream(nullptr, &std::fclose);
    }
    FileStream stream(_fdopen(copy, "rb"), &std::fclose);
    if (stream == nullptr) {
        _close(copy);
        return stream;
    }
    // Positional reads move a Windows file's position too, so every stream starts at the start.
    if (std::fseek(stream.get(), 0, SEEK_SET) != 0) {
        return FileStream(nullptr, &std::fclose);
    }
    return stream;
}

// A positional read moves a Windows file's position, which the C stream's own reads start from,
// so the position is put back.
std::int64_t read_stream_at(std::FILE* stream, std::uint8_t* into, std::size_t capacity,
                            std::int64_t offset) {
    const HANDLE file = handle_of(_fileno(stream));
    LARGE_INTEGER position{};
    if (offset < 0 || SetFilePointerEx(file, LARGE_INTEGER{}, &position, FILE_CURRENT) == 0) {
        return -1;
    }
    const std::int64_t got = read_some_at(file, into, capacity, offset);
    return SetFilePointerEx(file, position, nullptr, FILE_BEGIN) != 0 ? got : -1;
}

ByteBlock read_file_start(const Text& path, std::size_t count) {
    const std::optional<ReadableFile> file = ReadableFile::open(path);
    return file ? file->read_start(count) : ByteBlock{};
}

Result<NewName> copy_to_new_file(const ReadableFile& from, const NameCandidates& candidate) {
    return file_rules::copy_to_new_file<PendingFile>(reader_of(handle_of(from.descriptor())),
                                                     from.name(), candidate);
}

Result<NewName> write_new_file(ByteView bytes, const NameCandidates& candidate) {
    return file_rules::write_new_file<PendingFile>(bytes, candidate);
}

// Worked on the wide path: a backslash byte can be the second half of a character of the code
// page, but a backslash unit is always a separator.
bool is_absolute_path(const Text& path) {
    const std::wstring wide = system_path(path);
    return wide.starts_with(L'\\') || (wide.size() >= 2 && wide[1] == L':');
}

Text folder_of_path(const Text& path) {
    const std::wstring wide = system_path(path);
    const std::size_t separator = wide.find_last_of(L"\\/");
    if (separator == std::wstring::npos) {
        return {};
    }
    return text_path(std::wstring_view(wide).substr(0, separator == 0 ? 1 : separator));
}

bool path_exists(const Text& path) {
    return GetFileAttributesW(system_path(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool is_directory(const Text& path) {
    const DWORD attributes = GetFileAttributesW(system_path(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

Done create_folder(const Text& path) {
    if (CreateDirectoryW(system_path(path).c_str(), nullptr) != 0) {
        return {};
    }
    // A folder that is already there counts as made: callers want it to exist afterwards.
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS && is_directory(path)) {
        return {};
    }
    return make_failure(FailureKind::unwritable, path, {},
                        error == ERROR_ALREADY_EXISTS ? EEXIST : error_number_of(error));
}

int count_non_directories(const Text& folder) {
    int count = 0;
    for_each_entry(folder, L"*", [&](const WIN32_FIND_DATAW& entry) {
        const bool folder_entry = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (!folder_entry && !file_rules::is_temporary_name(text_from_wide(entry.cFileName)) &&
            count < INT_MAX) {
            ++count;
        }
    });
    return count;
}

// Windows has a hidden mark of its own, which Explorer honours: the file's hidden attribute.
bool hide_file(const Text& folder, const Text& name) {
    if (!file_rules::is_valid_entry_name(name)) {
        return false;
    }
    const std::wstring path = system_path(folder + "/" + name);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return failed_with_last_error();
    }
    return (attributes & FILE_ATTRIBUTE_HIDDEN) != 0 ||
           SetFileAttributesW(path.c_str(), attributes | FILE_ATTRIBUTE_HIDDEN) != 0 ||
           failed_with_last_error();
}

int remove_unfinished_writes(const Text& folder) {
    std::vector<std::wstring> unfinished;
    const std::wstring pattern = wide_from_text(Text(file_rules::kTemporaryPrefix) + "*" +
                                                Text(file_rules::kTemporarySuffix));
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME& time) {
        return static_cast<std::uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
    };
    constexpr std::uint64_t kTicksPerSecond = 10'000'000;
    for_each_entry(folder, pattern, [&](const WIN32_FIND_DATAW& entry) {
        const bool old_enough = ticks(now) - ticks(entry.ftLastWriteTime) >=
                                file_rules::kUnfinishedAfterSeconds * kTicksPerSecond;
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && old_enough) {
            unfinished.emplace_back(entry.cFileName);
        }
    });
    const std::wstring folder_path = system_path(folder) + L"\\";
    int removed = 0;
    for (const std::wstring& name : unfinished) {
        // A write still going on has the file open without sharing its deletion: this fails.
        if (DeleteFileW((folder_path + name).c_str()) != 0) {
            ++removed;
        }
    }
    return removed;
}

std::unique_ptr<file_rules::PendingBeside> file_rules::pending_beside(const Text& target) {
    return make_pending_beside<PendingFile>(target);
}
