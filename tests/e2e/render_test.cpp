// `orvanel render` as scripts run it: the real program, with no display at all, writes the bytes
// the running window saves for the same headline, and tells failures by its exit status.

#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>

#include "e2e/child_process.h"
#include "e2e/program_under_test.h"
#include "support/gif_fixture.h"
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
    {"ClipOfAStillFormat", {"--animate", "-o", "@/f.png"}, 2, ""},
    {"ClipIntoAMissingFolder", {"--animate", "-o", "@/no/such/folder/f.mp4"}, 1, ""},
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

// The clip's frames as ffmpeg decodes them, 600 × 433 RGB each.
std::vector<QImage> decoded_frames(const fs::path& clip) {
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-i", QString::fromStdString(clip.string()), "-f",
                            "rawvideo", "-pix_fmt", "rgb24", "-"});
    EXPECT_TRUE(ffmpeg.waitForFinished(60000));
    const QByteArray bytes = ffmpeg.readAllStandardOutput();
    constexpr qsizetype kFrameBytes = 600 * 433 * 3;
    std::vector<QImage> frames;
    for (qsizetype at = 0; at + kFrameBytes <= bytes.size(); at += kFrameBytes) {
        frames.push_back(QImage(reinterpret_cast<const uchar*>(bytes.constData() + at), 600, 433,
                                600 * 3, QImage::Format_RGB888)
                             .copy());
    }
    return frames;
}

TEST(Render, AnAnimatedGifPictureKeepsPlayingInAGifClip) {
    TempProgramDir directory;
    // Red for 200 ms, then blue for 200 ms, for ever.
    write_bytes(directory / "moving.gif",
                make_gif(8, 8, {{255, 0, 0}, {0, 0, 255}}, {{0, 20}, {1, 20}}));
    const Outcome outcome = render(fs::path(ORVANEL_PROGRAM_PATH), directory.path(),
                                   {"--picture", (directory / "moving.gif").string(), "--animate",
                                    "--seconds", "1", "-o", (directory / "clip.gif").string()});
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    const std::vector<QImage> frames = decoded_frames(directory / "clip.gif");
    ASSERT_EQ(frames.size(), 25u);
    const QPoint in_picture(300, 150);
    for (const auto& [frame, colour] : {std::pair{0, qRgb(255, 0, 0)},
                                        {4, qRgb(255, 0, 0)},
                                        {5, qRgb(0, 0, 255)},
                                        {10, qRgb(255, 0, 0)},
                                        {15, qRgb(0, 0, 255)}}) {
        EXPECT_EQ(frames[std::size_t(frame)].pixel(in_picture), colour) << "frame " << frame;
    }
}
