// News clips written by the Windows program, through the encoders the Linux program uses over the
// FFmpeg, x264 and libwebp linked into it: what those libraries read back of each format, in a
// folder named in Chinese as well (a Chinese Windows names its users' folders so), and nothing left
// behind when the encoding is cancelled.

#include <gtest/gtest.h>
#include <webp/demux.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "frame/frame_layout.h"
#include "pictures/pixels.h"
#include "platform/codepage.h"
#include "render/clip_file.h"
#include "render/clip_frames.h"
#include "support/row_name.h"
#include "support/temp_program_dir.h"
#include "support/test_files.h"

namespace fs = std::filesystem;

namespace {

constexpr int kClipLength = kClipFramesPerSecond;

// A second of flat frames, each a step redder than the one before, so that every frame is coded
// as a change and none can be dropped as a repeat.
class ChangingColour : public ClipFrames {
  public:
    int frame_count() const override { return kClipLength; }

    PixelView frame(int index) override {
        const std::uint32_t colour = 0xFF004080u | std::uint32_t(index * 10) << 16;
        std::fill_n(pixels_.row(0), pixels_.stride() * std::size_t(kFrameHeight), colour);
        return pixels_.view();
    }

    std::string description() const override { return "changing colour"; }

  private:
    Pixels pixels_ = Pixels::make({kFrameWidth, kFrameHeight}).value();
};

// What a player reads of a clip file.
struct ClipFacts {
    std::string codec;
    int width = 0;
    int height = 0;
    int frames = 0;
    std::set<int> frame_milliseconds;  // every frame's length, once each
    int loop_count = -1;               // 0: for ever; -1: the file tells none
};

struct InputCloser {
    void operator()(AVFormatContext* input) const { avformat_close_input(&input); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

// GIF's loop block: "NETSCAPE2.0", then the sub-block of three bytes 1 and the count; -1 without.
int gif_loop_count(const fs::path& file) {
    const std::string bytes = content_of(file);
    const std::size_t loop = bytes.find(std::string("NETSCAPE2.0\x03\x01", 13));
    if (loop == std::string::npos || loop + 15 > bytes.size()) {
        return -1;
    }
    return std::uint8_t(bytes[loop + 13]) | std::uint8_t(bytes[loop + 14]) << 8;
}

// MP4 and GIF through libavformat, which takes the path in UTF-8: every packet of the one
// stream, read as they are stored.
ClipFacts ffmpeg_facts(const fs::path& file) {
    ClipFacts facts;
    const std::u8string name = file.u8string();
    AVFormatContext* opened = nullptr;
    const int error =
        avformat_open_input(&opened, reinterpret_cast<const char*>(name.c_str()), nullptr, nullptr);
    if (error < 0) {
        ADD_FAILURE() << "libavformat does not read the clip: error " << error;
        return facts;
    }
    const std::unique_ptr<AVFormatContext, InputCloser> input(opened);
    EXPECT_EQ(input->nb_streams, 1u);
    const AVStream* stream = input->streams[0];
    facts.codec = avcodec_get_name(stream->codecpar->codec_id);
    facts.width = stream->codecpar->width;
    facts.height = stream->codecpar->height;
    const std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    if (packet == nullptr) {
        ADD_FAILURE() << "out of memory";
        return facts;
    }
    int read = 0;
    while ((read = av_read_frame(input.get(), packet.get())) >= 0) {
        ++facts.frames;
        facts.frame_milliseconds.insert(
            int(av_rescale_q(packet->duration, stream->time_base, AVRational{1, 1000})));
        av_packet_unref(packet.get());
    }
    EXPECT_EQ(read, AVERROR_EOF);
    if (facts.codec == "gif") {
        facts.loop_count = gif_loop_count(file);
    }
    return facts;
}

struct DemuxerFreer {
    void operator()(WebPDemuxer* demuxer) const { WebPDemuxDelete(demuxer); }
};

// Animated WebP through libwebp's own demuxer.
ClipFacts webp_facts(const fs::path& file) {
    ClipFacts facts;
    const ByteBlock bytes = read_bytes(file);
    const WebPData data{bytes.data(), bytes.size()};
    const std::unique_ptr<WebPDemuxer, DemuxerFreer> demuxer(WebPDemux(&data));
    if (demuxer == nullptr) {
        ADD_FAILURE() << "libwebp does not read the clip";
        return facts;
    }
    if ((WebPDemuxGetI(demuxer.get(), WEBP_FF_FORMAT_FLAGS) & ANIMATION_FLAG) != 0) {
        facts.codec = "webp animation";
    }
    facts.width = int(WebPDemuxGetI(demuxer.get(), WEBP_FF_CANVAS_WIDTH));
    facts.height = int(WebPDemuxGetI(demuxer.get(), WEBP_FF_CANVAS_HEIGHT));
    facts.loop_count = int(WebPDemuxGetI(demuxer.get(), WEBP_FF_LOOP_COUNT));
    WebPIterator frame;
    if (WebPDemuxGetFrame(demuxer.get(), 1, &frame) != 0) {
        do {
            ++facts.frames;
            facts.frame_milliseconds.insert(frame.duration);
        } while (WebPDemuxNextFrame(&frame) != 0);
        WebPDemuxReleaseIterator(&frame);
    }
    return facts;
}

struct WrittenCase {
    const char* name;
    const char8_t* file;  // in the temporary folder, under any folder it names
    ClipFormat format;
    ClipFacts (*read)(const fs::path&);
    const char* codec;
    int coded_height;
    int loop_count;
    int readings;  // of the clip's frames, as the progress counts them
    friend void PrintTo(const WrittenCase& row, std::ostream* out) { *out << row.name; }
};

class WrittenClip : public ::testing::TestWithParam<WrittenCase> {};

TEST_P(WrittenClip, HoldsEveryFrameAt25ASecondAsTheClipRuns) {
    const WrittenCase& row = GetParam();
    const TempProgramDir directory;
    const fs::path file = directory / utf8(row.file);
    ASSERT_TRUE(fs::is_directory(file.parent_path()) || fs::create_directories(file.parent_path()));
    ChangingColour clip;
    int last_done = 0;
    const Done written = write_clip(clip, directory.text() + "/" + text_from_utf8(utf8(row.file)),
                                    row.format, [&](int done, int total) {
                                        EXPECT_EQ(total, row.readings * kClipLength);
                                        EXPECT_EQ(done, last_done + 1);
                                        last_done = done;
                                        return true;
                                    });
    ASSERT_TRUE(written.ok()) << utf8_from_text(written.failure().detail);
    EXPECT_EQ(last_done, row.readings * kClipLength);
    // The clip under its name, and no temporary file beside it.
    const std::u8string name = file.filename().u8string();
    EXPECT_EQ(names_in(file.parent_path()), std::vector<std::string>{utf8(name)});

    const ClipFacts facts = row.read(file);
    EXPECT_EQ(facts.codec, row.codec);
    EXPECT_EQ(facts.width, kFrameWidth);
    EXPECT_EQ(facts.height, row.coded_height);
    EXPECT_EQ(facts.frames, kClipLength);
    EXPECT_EQ(facts.frame_milliseconds, std::set<int>{1000 / kClipFramesPerSecond});
    EXPECT_EQ(facts.loop_count, row.loop_count);
}

// MP4's 4:2:0 colour is kept for pairs of rows, so the clip is coded a row taller than the frame.
INSTANTIATE_TEST_SUITE_P(
    Formats, WrittenClip,
    ::testing::Values(
        WrittenCase{"mp4", u8"clip.mp4", ClipFormat::mp4, ffmpeg_facts, "h264", 434, -1, 1},
        WrittenCase{"gif", u8"clip.gif", ClipFormat::gif, ffmpeg_facts, "gif", 433, 0, 2},
        WrittenCase{"webp", u8"clip.webp", ClipFormat::webp, webp_facts, "webp animation", 433, 0,
                    1},
        WrittenCase{"mp4_in_a_chinese_folder", u8"新闻剪辑/猫咪.mp4", ClipFormat::mp4, ffmpeg_facts,
                    "h264", 434, -1, 1},
        WrittenCase{"gif_in_a_chinese_folder", u8"新闻剪辑/猫咪.gif", ClipFormat::gif, ffmpeg_facts,
                    "gif", 433, 0, 2},
        WrittenCase{"webp_in_a_chinese_folder", u8"新闻剪辑/猫咪.webp", ClipFormat::webp,
                    webp_facts, "webp animation", 433, 0, 1}),
    RowName());

TEST(Mp4Clip, HasItsIndexInFrontSoItPlaysWhileItArrives) {
    const TempProgramDir directory;
    const fs::path folder = directory / utf8(u8"新闻剪辑");
    ASSERT_TRUE(fs::create_directory(folder));
    ChangingColour clip;
    ASSERT_TRUE(
        write_clip(clip, directory.text() + "/新闻剪辑/clip.mp4", ClipFormat::mp4, nullptr).ok());
    const std::string bytes = content_of(folder / "clip.mp4");
    ASSERT_NE(bytes.find("mdat"), std::string::npos);
    EXPECT_LT(bytes.find("moov"), bytes.find("mdat"));
}

struct CancelCase {
    const char* name;
    ClipFormat format;
    int stop_after;      // frames coded, counting every reading
    const char* before;  // what the file held before; null: there was none
    friend void PrintTo(const CancelCase& row, std::ostream* out) { *out << row.name; }
};

class CancelledClip : public ::testing::TestWithParam<CancelCase> {};

TEST_P(CancelledClip, LeavesWhatWasThereAndNothingElse) {
    const CancelCase& row = GetParam();
    const TempProgramDir directory;
    const fs::path file = directory / "clip";
    if (row.before != nullptr) {
        write_bytes(file, std::string_view(row.before));
    }
    ChangingColour clip;
    int asked = 0;
    const Done written =
        write_clip(clip, directory.text() + "/clip", row.format, [&](int done, int) {
            asked = done;
            return done < row.stop_after;
        });
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.failure().system_code, ECANCELED);
    EXPECT_EQ(asked, row.stop_after);
    if (row.before == nullptr) {
        EXPECT_TRUE(names_in(directory.path()).empty());
    } else {
        EXPECT_EQ(names_in(directory.path()), std::vector<std::string>{"clip"});
        EXPECT_EQ(content_of(file), row.before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, CancelledClip,
    ::testing::Values(CancelCase{"mp4", ClipFormat::mp4, 5, nullptr},
                      CancelCase{"gif_making_the_palette", ClipFormat::gif, 5, nullptr},
                      CancelCase{"gif_coding_over_an_older_clip", ClipFormat::gif, 30,
                                 "the clip made before"},
                      CancelCase{"webp_last_frame", ClipFormat::webp, kClipLength, nullptr}),
    RowName());

}  // namespace
