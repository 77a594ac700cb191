#pragma once
// The program's own rules for files, the same on every system: how temporary files are named and
// recognised, which names a folder entry may have, how a new file claims the first free name, how
// a file is read and copied in chunks. Each system's files.cpp supplies the mechanics (an open
// file's positional read, a pending file's claim of a name); only platform/ includes this.

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace file_rules {

inline constexpr std::size_t kCopyBufferSize = 64 * 1024;
inline constexpr std::string_view kTemporaryPrefix = ".orvanel-";
inline constexpr std::string_view kTemporarySuffix = ".tmp";
// Younger temporary files may be a write that has only just begun and not yet locked its file.
inline constexpr int kUnfinishedAfterSeconds = 60;

inline bool is_temporary_name(std::string_view name) {
    return name.starts_with(kTemporaryPrefix) && name.ends_with(kTemporarySuffix);
}

// A fresh hidden temporary name for a file being written.
inline std::string temporary_name() {
    thread_local std::mt19937_64 generator{std::random_device{}()};
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string name(kTemporaryPrefix);
    for (int i = 0; i < 12; ++i) {
        name += kDigits[generator() % 16];
    }
    return name + std::string(kTemporarySuffix);
}

// A name that can stand in a folder and on a line of its own.
inline bool is_valid_entry_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\r\n\0", 4)) == std::string_view::npos;
}

// The failure of a write about `path`, from the error number its failing step left (the
// mechanics below speak errno, as the systems do; the files.h boundary speaks Failure). A short
// write that the system did not explain (a write of 0 bytes) reads as an I/O error.
inline Failure write_failure(const Text& path) {
    return make_failure(FailureKind::unwritable, path, {}, errno != 0 ? errno : EIO);
}

// What a pending file's attempt to take a name that nothing may have yet came to.
enum class Claim { taken, name_in_use, failed };

// Each system's pending file: a file written under a temporary name beside its target, which it
// takes only when committed and which is removed when it goes uncommitted, so a failed or
// interrupted write never leaves a torn target or a stray temporary behind. It has
//   static std::unique_ptr<Pending> create_beside(const Text& target);
//   bool write(ByteView bytes);
//   bool commit();                                // replaces whatever is at the target
//   Claim commit_as_new(const Text& name);       // never replaces anything
// and each sets errno when it fails.

// Gives the pending file the first free name of the candidates.
template <typename Pending>
Result<NewName> claim_free_name(Pending& pending, const NameCandidates& candidate) {
    for (int attempt = 0; attempt < kMostNameAttempts; ++attempt) {
        const Text name = candidate(attempt);
        switch (pending.commit_as_new(name)) {
            case Claim::taken:
                return NewName{name, attempt};
            case Claim::failed:
                return write_failure(name);
            case Claim::name_in_use:
                break;
        }
    }
    return make_failure(FailureKind::unwritable, candidate(kMostNameAttempts - 1), {}, EEXIST);
}

// `ReadAt` reads into a buffer at a file offset: (std::uint8_t*, std::size_t capacity,
// std::int64_t offset) -> the bytes read, 0 at the end of the file, -1 on an error.

// The first `count` bytes (at most one copy buffer), fewer when the file is shorter; an empty
// block when it cannot be read.
template <typename ReadAt>
ByteBlock read_start(ReadAt read_at, std::size_t count) {
    ByteBlock bytes(std::min(count, kCopyBufferSize));
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const std::int64_t got = read_at(bytes.data() + filled, bytes.size() - filled,
                                         static_cast<std::int64_t>(filled));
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

// The whole file from its start; `size_hint` (the size the system reports) only sizes the first
// reservation, since the file may grow or shrink while it is read.
template <typename ReadAt>
std::optional<ByteBlock> read_all(ReadAt read_at, std::int64_t size_hint) {
    ByteBlock bytes;
    try {
        if (size_hint > 0 && static_cast<std::uintmax_t>(size_hint) < bytes.max_size()) {
            bytes.reserve(static_cast<std::size_t>(size_hint));
        }
        std::array<std::uint8_t, kCopyBufferSize> chunk;
        for (;;) {
            const std::int64_t got =
                read_at(chunk.data(), chunk.size(), static_cast<std::int64_t>(bytes.size()));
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

// A copy of a file, from its start, in a new pending file made by `make_pending()`: none when the
// source cannot be read, is empty, or the copy cannot be written completely, and then which of
// the two failed. `Pending` has `bool write(ByteView)`.
template <typename Pending>
struct PendingCopy {
    std::unique_ptr<Pending> file;
    bool source_unreadable = false;
};

template <typename Pending, typename ReadAt, typename MakePending>
PendingCopy<Pending> pending_copy(ReadAt read_at, MakePending make_pending) {
    std::array<std::uint8_t, kCopyBufferSize> chunk;
    std::int64_t offset = 0;
    std::int64_t got = read_at(chunk.data(), chunk.size(), offset);
    // An empty source is refused before the target is touched: an empty picture file is never
    // worth a copy, and reading nothing is what a failed read looks like to the user.
    if (got <= 0) {
        return {nullptr, true};
    }
    std::unique_ptr<Pending> pending = make_pending();
    if (!pending) {
        return {nullptr, false};
    }
    while (got > 0) {
        if (!pending->write(ByteView(chunk.data(), static_cast<std::size_t>(got)))) {
            return {nullptr, false};
        }
        offset += got;
        got = read_at(chunk.data(), chunk.size(), offset);
    }
    if (got < 0) {
        return {nullptr, true};
    }
    return {std::move(pending), false};
}

template <typename Pending>
Done write_atomically(const Text& path, ByteView bytes) {
    errno = 0;
    const std::unique_ptr<Pending> pending = Pending::create_beside(path);
    if (!pending || !pending->write(bytes) || !pending->commit()) {
        return write_failure(path);
    }
    return {};
}

template <typename Pending>
Result<NewName> write_new_file(ByteView bytes, const NameCandidates& candidate) {
    errno = 0;
    const std::unique_ptr<Pending> pending = Pending::create_beside(candidate(0));
    if (!pending || !pending->write(bytes)) {
        return write_failure(candidate(0));
    }
    return claim_free_name(*pending, candidate);
}

// `source` names the file copied, for the failure when it cannot be read.
// A pending file beside a target, as FileBeside (platform/file_beside.cpp, the same on every
// system) holds one.
class PendingBeside {
  public:
    virtual ~PendingBeside() = default;
    // The temporary file's path as a library that opens files by name takes it.
    virtual const std::string& path() const = 0;
    virtual bool commit() = 0;
};

// Each system's files.cpp defines this over its pending file with make_pending_beside: null,
// with errno set, when it cannot be made.
std::unique_ptr<PendingBeside> pending_beside(const Text& target);

// `Pending` has `std::string library_path() const` besides the rest.
template <typename Pending>
std::unique_ptr<PendingBeside> make_pending_beside(const Text& target) {
    class Beside final : public PendingBeside {
      public:
        explicit Beside(std::unique_ptr<Pending> file)
            : file_(std::move(file)), path_(file_->library_path()) {}
        const std::string& path() const override { return path_; }
        bool commit() override { return file_->commit(); }

      private:
        std::unique_ptr<Pending> file_;
        std::string path_;
    };
    std::unique_ptr<Pending> file = Pending::create_beside(target);
    if (file == nullptr) {
        return nullptr;
    }
    return std::make_unique<Beside>(std::move(file));
}

template <typename Pending, typename ReadAt>
Result<NewName> copy_to_new_file(ReadAt read_at, const Text& source,
                                 const NameCandidates& candidate) {
    errno = 0;
    const PendingCopy<Pending> copy =
        pending_copy<Pending>(read_at, [&] { return Pending::create_beside(candidate(0)); });
    if (copy.source_unreadable) {
        return make_failure(FailureKind::unreadable, source, {}, errno);
    }
    if (!copy.file) {
        return write_failure(candidate(0));
    }
    return claim_free_name(*copy.file, candidate);
}

}  // namespace file_rules
