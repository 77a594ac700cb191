/*
 * Holds a system's pending file written beside a target: make obtains it from file_rules, path
 * gives the temporary file's path for a library to write, and take_name commits it over the
 * target.
 */
#include <cerrno>
#include <memory>
#include <utility>

#include "platform/file_rules.h"
#include "platform/files.h"

class FileBeside::Pending {
  public:
    Pending(Text target, std::unique_ptr<file_rules::PendingBeside> file)
        : target(std::move(target)), file(std::move(file)) {}
    Text target;
    std::unique_ptr<file_rules::PendingBeside> file;
};

FileBeside::FileBeside(std::unique_ptr<Pending> pending) : pending_(std::move(pending)) {}

FileBeside::~FileBeside() = default;

Result<std::unique_ptr<FileBeside>> FileBeside::make(const Text& target) {
    // Cleared first so that a failure which sets no errno is reported by write_failure as an I/O
    // error rather than a stale one.
    errno = 0;
    std::unique_ptr<file_rules::PendingBeside> file = file_rules::pending_beside(target);
    if (file == nullptr) {
        return file_rules::write_failure(target);
    }
    return std::unique_ptr<FileBeside>(
        new FileBeside(std::make_unique<Pending>(target, std::move(file))));
}

const std::string& FileBeside::path() const {
    return pending_->file->path();
}

Done FileBeside::take_name() {
    errno = 0;
    if (!pending_->file->commit()) {
        return file_rules::write_failure(pending_->target);
    }
    return {};
}
