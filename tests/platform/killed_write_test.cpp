// A write killed half-way, as by SIGKILL or a power cut: the file's name holds nothing torn,
// and the next start's clean-up takes the temporary file away.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/codepage.h"
#include "platform/files.h"
#include "support/temp_program_dir.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kMegabytes = 256;

// The temporary file of the write going on in `folder`, once it has some of its bytes.
std::optional<fs::path> half_written(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".orvanel-") && entry.is_regular_file() && entry.file_size() > 0 &&
            entry.file_size() < std::uintmax_t(kMegabytes) << 20) {
            return entry.path();
        }
    }
    return std::nullopt;
}

TEST(KilledWrite, LeavesNoTornFileAndTheNextStartRemovesWhatItLeft) {
    TempProgramDir directory;
    const fs::path target = directory / "settings.ini";
    write_bytes(target, "the settings before");

    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        ::execl(ORVANEL_INTERRUPTED_WRITER_PATH, "interrupted_writer", target.c_str(),
                std::to_string(kMegabytes).c_str(), nullptr);
        ::_exit(127);
    }
    std::optional<fs::path> temporary;
    for (auto waited = 0ms; !temporary && waited < 30s; waited += 1ms) {
        temporary = half_written(directory.path());
        std::this_thread::sleep_for(1ms);
    }
    ::kill(writer, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(temporary) << "the writer was never seen half-way";
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer finished before it was killed";

    EXPECT_EQ(content_of(target), "the settings before");
    EXPECT_EQ(count_non_directories(directory.text()), 1);
    ASSERT_TRUE(fs::exists(*temporary));

    // The next start, a while later.
    const time_t then = ::time(nullptr) - 120;
    const utimbuf times{then, then};
    ASSERT_EQ(::utime(temporary->c_str(), &times), 0);
    EXPECT_EQ(remove_unfinished_writes(directory.text()), 1);
    EXPECT_EQ(names_in(directory.path()), std::vector<std::string>{"settings.ini"});
}

}  // namespace
