// News clips written as MP4: what ffprobe reads of them, the index at the front, and nothing
// left behind when the encoding is cancelled.

#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>

#include "platform/codepage.h"
#include "render/mp4_clip.h"
#include "render/render_frame.h"
#include "support/app_fixture.h"
#include "support/temp_program_dir.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;

// Renders a request holding only a ticker and wraps the frame in a NewsClip with length 1. The
// test below expects 25 frames from it.
NewsClip one_second_clip() {
    FrameRequest request;
    request.ticker = "滚动新闻";
    RenderedFrame rendered =
        render_frame(request, QColor(236, 233, 216), DateTime::from_parts(2026, 12, 12));
    return NewsClip(*rendered.frame, 1);
}

// Runs ffprobe on the first video stream, decoding it to count frames, and returns its key=value
// lines. It waits up to 60 seconds and records a failure on timeout without stopping the test.
std::string probe(const fs::path& file) {
    QProcess ffprobe;
    ffprobe.start("ffprobe",
                  {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                   "stream=codec_name,width,height,pix_fmt,r_frame_rate,nb_read_frames", "-of",
                   "default=noprint_wrappers=1", QString::fromStdString(file)});
    EXPECT_TRUE(ffprobe.waitForFinished(60000));
    return ffprobe.readAllStandardOutput().toStdString();
}

TEST(Mp4Clip, IsH264At25FramesASecondWithTheIndexInFront) {
    TempProgramDir directory;
    const fs::path file = directory / "clip.mp4";
    int last_done = 0;
    NewsClip clip = one_second_clip();
    // The progress callback must see a total of 25 on every call. Returning true lets the encoding
    // go on, and last_done keeps the final count for the check below.
    const Text error = write_mp4_clip(clip, text_of(file), [&](int done, int total) {
        EXPECT_EQ(total, 25);
        last_done = done;
        return true;
    });
    ASSERT_TRUE(error.empty()) << utf8_from_text(error);
    EXPECT_EQ(last_done, 25);
    const std::string probed = probe(file);
    for (const char* line : {"codec_name=h264", "width=600", "height=434", "pix_fmt=yuv420p",
                             "r_frame_rate=25/1", "nb_read_frames=25"}) {
        EXPECT_NE(probed.find(line), std::string::npos) << line << " in\n" << probed;
    }
    const std::string bytes = content_of(file);
    // The first "moov" (the index) must come before the first "mdat" (the media data) in the
    // file's bytes.
    EXPECT_LT(bytes.find("moov"), bytes.find("mdat"));
    // Only the clip is left in the directory, so nothing temporary survives a successful write.
    EXPECT_EQ(names_in(directory.path()), std::vector<std::string>{"clip.mp4"});
}

TEST(Mp4Clip, CancelledLeavesNothingBehind) {
    TempProgramDir directory;
    const fs::path file = directory / "clip.mp4";
    NewsClip clip = one_second_clip();
    // Returning false once done reaches 5 cancels the encoding. An error must come back and the
    // directory must be empty, so the partly written file is removed.
    const Text error = write_mp4_clip(clip, text_of(file), [](int done, int) { return done < 5; });
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(names_in(directory.path()).empty());
}

}  // namespace
