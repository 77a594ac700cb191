// Things that are no regular file dropped on the real program's frame: a named pipe nobody
// writes to, devices that never end, a socket and a folder. The window must go on answering at
// once, and nothing is filed.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>

#include "e2e/file_drag.h"
#include "e2e/headline_frame.h"
#include "e2e/program_under_test.h"
#include "support/row_name.h"
#include "support/test_files.h"

namespace fs = std::filesystem;

namespace {

// A listening Unix socket at `path`, open while the test runs.
class ListeningSocket {
  public:
    explicit ListeningSocket(const fs::path& path)
        : descriptor_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string name = path.string();
        if (descriptor_ < 0 || name.size() >= sizeof address.sun_path) {
            return;
        }
        std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
        bound_ =
            ::bind(descriptor_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(descriptor_, 1) == 0;
    }
    ~ListeningSocket() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }
    ListeningSocket(const ListeningSocket&) = delete;
    ListeningSocket& operator=(const ListeningSocket&) = delete;
    bool bound() const { return bound_; }

  private:
    int descriptor_;
    bool bound_ = false;
};

struct HostileDrop {
    const char* name;
    // Makes the thing to drop in the test's folder (or names one of the system's) and keeps
    // whatever must stay open for it while the test runs.
    std::function<fs::path(const fs::path& folder, std::shared_ptr<void>& keep)> make;
    friend void PrintTo(const HostileDrop& row, std::ostream* out) { *out << row.name; }
};

const HostileDrop kHostileDrops[] = {
    {"NamedPipeNobodyWritesTo",
     [](const fs::path& folder, std::shared_ptr<void>&) {
         const fs::path pipe = folder / "pipe.jpg";
         EXPECT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
         return pipe;
     }},
    {"EndlessZeros", [](const fs::path&, std::shared_ptr<void>&) { return fs::path("/dev/zero"); }},
    {"EndlessRandomBytes",
     [](const fs::path&, std::shared_ptr<void>&) { return fs::path("/dev/urandom"); }},
    {"Socket",
     [](const fs::path& folder, std::shared_ptr<void>& keep) {
         const fs::path path = folder / "socket.jpg";
         auto socket = std::make_shared<ListeningSocket>(path);
         EXPECT_TRUE(socket->bound());
         keep = socket;
         return path;
     }},
    {"Folder",
     [](const fs::path& folder, std::shared_ptr<void>&) {
         const fs::path inner = folder / "folder.jpg";
         fs::create_directory(inner);
         write_bytes(inner / "inside.jpg", std::string("not filed either"));
         return inner;
     }},
};

}  // namespace

class DroppedNonFile : public testing::TestWithParam<HostileDrop> {};

TEST_P(DroppedNonFile, NeverHoldsTheWindowAndFilesNothing) {
    XSession x;
    TempProgramDir directory;
    ProgramUnderTest program(x, directory);
    const fs::path library = program.seed_library();
    const std::vector<std::string> seeded = names_in(library);
    std::shared_ptr<void> keep;
    const fs::path dropped = GetParam().make(directory.path(), keep);

    program.start_offline_and_wait_for_main_window();
    const FileDrag drag(program, x, dropped, directory.path() / "drag-source.log");
    drag.perform();

    EXPECT_TRUE(typed_headline_is_drawn(program, "still here 7"))
        << "the window stopped answering after the drop";
    EXPECT_EQ(names_in(library), seeded) << "something was filed";
    EXPECT_FALSE(program.wait_for_exit(std::chrono::milliseconds(0))) << "the program ended";
}

INSTANTIATE_TEST_SUITE_P(HostileDrop, DroppedNonFile, testing::ValuesIn(kHostileDrops), RowName());
