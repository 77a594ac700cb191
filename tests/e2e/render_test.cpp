// `orvanel render` as scripts run it: the real program, with no display at all, writes the bytes
// the running window saves for the same headline, and tells failures by its exit status.

#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/child_process.h"
#include "e2e/program_under_test.h"
#include "support/row_name.h"
#include "support/test_files.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

struct Outcome {
    std::optional<int> status;
    std::string output;
};

// The program's copy run as a script would, with no display in its environment.
Outcome render(const fs::path& program, const fs::path& folder, std::vector<std::string> options) {
    std::vector<std::string> argv = {
        "env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", program.string(), "render"};
    argv.insert(argv.end(), options.begin(), options.end());
    const fs::path output = folder / "render-output";
    ChildProcess child(argv, {}, output.string());
    Outcome outcome{child.wait_for_exit(60s), ""};
    outcome.output = content_of(output);
    return outcome;
}

}  // namespace

TEST(Render, WritesTheBytesTheRunningWindowSavesForTheSameHeadline) {
    XSession x;
    TempProgramDir directory;
    ProgramUnderTest program(x, directory);
    program.start_offline_and_wait_for_main_window();
    const std::string headline = "Breaking: render 42";
    program.click(Control::编辑框主标题);
    program.type(headline);
    program.click(Control::按钮2);
    ASSERT_FALSE(program.desktop().find_window(utf8(u8"信息："), 30s).empty()) << "not saved";
    std::vector<fs::path> saved;
    for (const auto& entry : fs::directory_iterator(directory.path() / u8"保存图片")) {
        saved.push_back(entry.path());
    }
    ASSERT_EQ(saved.size(), 1U);

    const fs::path rendered = directory.path() / "rendered.bmp";
    const Outcome outcome = render(program.executable(), directory.path(),
                                   {"--headline", headline, "-o", rendered.string()});
    ASSERT_EQ(outcome.status, 0);
    EXPECT_TRUE(read_bytes(rendered) == read_bytes(saved[0]));
}

struct StatusCase {
    const char* name;
    std::vector<std::string> options;  // "@" stands for the test's folder
    int status;
    const char* output_starts;
    friend void PrintTo(const StatusCase& row, std::ostream* out) { *out << row.name; }
};

const StatusCase kStatuses[] = {
    {"PngToStandardOutput", {"--today", "-o", "-"}, 0, "\x89PNG"},
    {"Help", {"--help"}, 0, "\xE7\x94\xA8\xE6\xB3\x95"},  // 用法
    {"Version", {"--version"}, 0, "orvanel 1.0"},
    {"UsageError", {"--colour", "red", "-o", "-"}, 2, ""},
    {"MissingPicture", {"--picture", "@/gone.jpg", "-o", "@/f.png"}, 1, ""},
    {"UnwritableFolder", {"-o", "@/no/such/folder/f.png"}, 1, ""},
    {"BatchWithABadLine", {"--batch", "@/frames.jsonl"}, 1, ""},
};

class RenderStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(RenderStatus, TellsTheOutcomeByItsExitStatus) {
    TempProgramDir directory;
    const fs::path program = fs::path(ORVANEL_PROGRAM_PATH);
    write_bytes(directory / "frames.jsonl",
                std::string_view("{\"output\": \"good.png\"}\n{\"output\": \"bad.tif\"}\n"));
    std::vector<std::string> options = GetParam().options;
    for (std::string& option : options) {
        if (option.starts_with("@")) {
            option = directory.path().string() + option.substr(1);
        }
    }
    const Outcome outcome = render(program, directory.path(), options);
    EXPECT_EQ(outcome.status, GetParam().status);
    EXPECT_TRUE(outcome.output.starts_with(GetParam().output_starts)) << outcome.output;
    EXPECT_FALSE(fs::exists(directory / "f.png"));
}

INSTANTIATE_TEST_SUITE_P(Commands, RenderStatus, ::testing::ValuesIn(kStatuses), RowName());
