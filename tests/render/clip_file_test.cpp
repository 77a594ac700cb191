// News clips written to files: the format by the name, what ffprobe and libwebp read of each
// format, the ticker moving over a picture that stays still, and nothing left behind when the
// encoding is cancelled or fails.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <webp/demux.h>

#include <QProcess>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>

#include "clip_frame_pixels.h"
#include "frame/frame_layout.h"
#include "pictures/qt_pixels.h"
#include "platform/codepage.h"
#include "render/clip_file.h"
#include "render/news_clip.h"
#include "render/render_frame.h"
#include "support/app_fixture.h"
#include "support/jpeg_fixture.h"
#include "support/ordinary_file_permissions.h"
#include "support/row_name.h"
#include "support/temp_program_dir.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;

// format is empty when the name names no clip format.
struct FormatCase {
    const char* name;
    const char* path;
    std::optional<ClipFormat> format;
    friend void PrintTo(const FormatCase& row, std::ostream* out) { *out << row.name; }
};

class ClipFormatFor : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ClipFormatFor, ReadsTheExtensionInAnyCase) {
    EXPECT_EQ(clip_format_for(GetParam().path), GetParam().format);
}

// Only the last path component's extension counts, so a dotted folder such as "a.b" or "clips.gif"
// decides nothing. ".mp4" alone is a name with no extension, and "clip.mp4.part" ends in part.
INSTANTIATE_TEST_SUITE_P(
    Names, ClipFormatFor,
    ::testing::Values(FormatCase{"mp4", "out/clip.mp4", ClipFormat::mp4},
                      FormatCase{"gif_in_capitals", "CLIP.GIF", ClipFormat::gif},
                      FormatCase{"webp_mixed_case", "/tmp/a.b/新闻.WebP", ClipFormat::webp},
                      FormatCase{"still_picture", "clip.png", std::nullopt},
                      FormatCase{"extension_of_a_folder", "clips.gif/clip", std::nullopt},
                      FormatCase{"only_an_extension", "out/.mp4", std::nullopt},
                      FormatCase{"partial_download", "clip.mp4.part", std::nullopt},
                      FormatCase{"no_extension", "clip", std::nullopt}),
    RowName());

// A typical news frame: a photo as the base picture (smooth gradients that a palette must dither),
// a Chinese headline and a ticker long enough to run through the whole clip.
class NewsFrame {
  public:
    // The photo is 640 by 480 with gradients: red rises with x to 254 at x = 639, green rises with
    // y, and blue is (x + y) wrapped at 256. A palette therefore cannot hold it exactly. The frame
    // is rendered on a fixed date so every run draws the same pixels.
    explicit NewsFrame(const TempProgramDir& directory) {
        const fs::path photo = directory / "photo.jpg";
        JpegFixture jpeg;
        jpeg.width = 640;
        jpeg.height = 480;
        write_bytes(photo, make_jpeg(jpeg, [](int x, int y) {
                        return PixelColour{std::uint8_t(x * 255 / 640), std::uint8_t(y * 255 / 480),
                                           std::uint8_t((x + y) % 256)};
                    }));
        FrameRequest request;
        request.picture = text_of(photo);
        request.headline = "猫咪当选年度人物";
        request.ticker = "本台消息：今晚有雪，明天放晴，气温回升";
        frame_ =
            render_frame(request, Rgb{236, 233, 216}, DateTime::from_parts(2026, 12, 12)).value();
    }

    // Each call makes a fresh one-second clip over the same frame, so a test can code it again
    // from its first frame.
    NewsClip one_second() const { return NewsClip(*frame_, 1); }

  private:
    std::unique_ptr<FrameModel> frame_;
};

// Runs a tool for up to 60000 ms and returns its standard output. EXPECT rather than ASSERT lets
// the output still be returned after a failed exit, with standard error shown in the message.
std::string output_of(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << tool.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput().toStdString();
}

// What a player reads of a clip file.
struct ClipFacts {
    // The readers below fill these. Width, height and frames start at zero, so an unread value
    // shows as 0 in the checks.
    int width = 0;
    int height = 0;
    int frames = 0;
    std::set<int> frame_milliseconds;  // every frame's length, once each
    int loop_count = -1;               // 0: for ever; -1: the file tells none
    std::vector<int> frame_bytes;      // each frame's coded size, in order
    std::vector<QImage> pictures;      // decoded, RGB32
};

// MP4 and GIF through ffprobe and ffmpeg.
ClipFacts probed_facts(const fs::path& file) {
    // The tool is named as a bare command, so ffprobe and ffmpeg must be found on the search path.
    const QString name = QString::fromStdString(file);
    const std::string probed =
        output_of("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries",
                              "stream=width,height:packet=duration_time,size", "-of",
                              "default=noprint_wrappers=1", name});
    ClipFacts facts;
    std::istringstream lines(probed);
    // ffprobe prints key=value lines. width and height come from the stream, and each packet gives
    // duration_time in seconds and size in bytes. Each duration counts one frame, rounded to
    // milliseconds: 0.04 becomes 40.
    for (std::string line; std::getline(lines, line);) {
        const std::size_t equals = line.find('=');
        const std::string key = line.substr(0, equals);
        const char* value = line.c_str() + equals + 1;
        if (key == "width") {
            facts.width = std::atoi(value);
        } else if (key == "height") {
            facts.height = std::atoi(value);
        } else if (key == "duration_time") {
            facts.frame_milliseconds.insert(int(std::lround(std::atof(value) * 1000)));
            ++facts.frames;
        } else if (key == "size") {
            facts.frame_bytes.push_back(std::atoi(value));
        }
    }
    // ffmpeg decodes every frame to raw RGBA on standard output, and the bytes are cut into frames
    // of width × height × 4.
    const std::string raw =
        output_of("ffmpeg", {"-v", "error", "-i", name, "-f", "rawvideo", "-pix_fmt", "rgba", "-"});
    const std::size_t size = std::size_t(facts.width) * facts.height * 4;
    // The size > 0 guard stops an endless loop when width or height was not read. A short tail of
    // less than one frame is ignored.
    for (std::size_t at = 0; size > 0 && at + size <= raw.size(); at += size) {
        QImage picture(facts.width, facts.height, QImage::Format_RGBA8888);
        std::memcpy(picture.bits(), raw.data() + at, size);
        facts.pictures.push_back(picture.convertToFormat(QImage::Format_RGB32));
    }
    // GIF's loop block: "NETSCAPE2.0", then the sub-block of three bytes 1 and the count.
    const std::string bytes = content_of(file);
    // The search string has an explicit length of 13 so the \x01 and the text before it are
    // matched as given. The guard loop + 15 requires both count bytes to be present. The count is
    // little-endian: bytes 00 00 give 0. MP4 has no such block, so its count stays -1.
    const std::size_t loop = bytes.find(std::string("NETSCAPE2.0\x03\x01", 13));
    if (loop != std::string::npos && loop + 15 <= bytes.size()) {
        facts.loop_count = std::uint8_t(bytes[loop + 13]) | std::uint8_t(bytes[loop + 14]) << 8;
    }
    return facts;
}

// Lets unique_ptr release the decoder with libwebp's own delete function.
struct AnimDecoderFreer {
    void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};

// Animated WebP through libwebp's own demuxer and decoder.
ClipFacts webp_facts(const fs::path& file) {
    // bytes must outlive the decoder, since WebPData only points into it.
    const ByteBlock bytes = read_bytes(file);
    const WebPData data{bytes.data(), bytes.size()};
    WebPAnimDecoderOptions options;
    // Init fills the defaults and fails when the header and the library disagree on their version.
    EXPECT_TRUE(WebPAnimDecoderOptionsInit(&options));
    options.color_mode = MODE_RGBA;
    const std::unique_ptr<WebPAnimDecoder, AnimDecoderFreer> decoder(
        WebPAnimDecoderNew(&data, &options));
    ClipFacts facts;
    WebPAnimInfo info;
    if (decoder == nullptr || !WebPAnimDecoderGetInfo(decoder.get(), &info)) {
        ADD_FAILURE() << "libwebp does not read the clip";
        return facts;
    }
    facts.width = int(info.canvas_width);
    facts.height = int(info.canvas_height);
    // For WebP, a loop_count of 0 means for ever, as in the ClipFacts convention.
    facts.loop_count = int(info.loop_count);
    int shown_until = 0;
    std::uint8_t* pixels = nullptr;
    int timestamp = 0;
    // GetNext gives the whole canvas as composed so far, and timestamp is when this frame ends in
    // milliseconds. The frame's length is the difference from the previous one: timestamps 40 and
    // 80 give 40 each.
    while (WebPAnimDecoderHasMoreFrames(decoder.get()) &&
           WebPAnimDecoderGetNext(decoder.get(), &pixels, &timestamp)) {
        WebPIterator coded;
        // The demuxer numbers frames from 1, so facts.frames + 1, taken before the increment, is
        // the frame just decoded. fragment.size is its compressed size.
        if (WebPDemuxGetFrame(WebPAnimDecoderGetDemuxer(decoder.get()), facts.frames + 1, &coded)) {
            facts.frame_bytes.push_back(int(coded.fragment.size));
            WebPDemuxReleaseIterator(&coded);
        }
        facts.frame_milliseconds.insert(timestamp - shown_until);
        shown_until = timestamp;
        ++facts.frames;
        // The QImage wraps the decoder's buffer without copying. convertToFormat makes the copy
        // that is kept, before the next GetNext reuses that buffer.
        QImage picture(pixels, facts.width, facts.height, QImage::Format_RGBA8888);
        facts.pictures.push_back(picture.convertToFormat(QImage::Format_RGB32));
    }
    return facts;
}

// coded_height is the height stored in the file. readings is how many passes the writer makes over
// the frames, so progress totals readings × 25; GIF's 2 makes 50.
struct WrittenCase {
    const char* name;
    const char* file;
    ClipFormat format;
    ClipFacts (*read)(const fs::path&);
    int coded_height;
    int loop_count;
    int readings;  // of the clip's frames, as the progress counts them
    // The largest difference of a channel between a decoded frame and the clip's own frame, on
    // average over the frame: the palette's rounding and dithering, or the lossy coding.
    double mean_difference;
    // The largest difference of a channel, between two decoded frames, on rows where the clip's
    // frames are the same.
    int still_difference;
    friend void PrintTo(const WrittenCase& row, std::ostream* out) { *out << row.name; }
};

// Members are set up in declaration order: directory must exist before news writes its photo into
// it, and file is named inside it.
class WrittenClip : public ::testing::TestWithParam<WrittenCase> {
  protected:
    TempProgramDir directory;
    NewsFrame news{directory};
    fs::path file = directory / GetParam().file;
};

// Averages the absolute difference of each channel over the frame's area: the sum is divided by 3
// × kFrameWidth × kFrameHeight.
double mean_difference(const PixelView& a, const PixelView& b) {
    double sum = 0;
    for (int y = 0; y < kFrameHeight; ++y) {
        const QRgb* pa = a.row(y);
        const QRgb* pb = b.row(y);
        for (int x = 0; x < kFrameWidth; ++x) {
            sum += std::abs(qRed(pa[x]) - qRed(pb[x])) + std::abs(qGreen(pa[x]) - qGreen(pb[x])) +
                   std::abs(qBlue(pa[x]) - qBlue(pb[x]));
        }
    }
    return sum / (3.0 * kFrameWidth * kFrameHeight);
}

// The largest difference of any channel over one row; 0 means that row is identical in both.
int row_difference(const PixelView& a, const PixelView& b, int y) {
    int largest = 0;
    const QRgb* pa = a.row(y);
    const QRgb* pb = b.row(y);
    for (int x = 0; x < kFrameWidth; ++x) {
        largest = std::max({largest, std::abs(qRed(pa[x]) - qRed(pb[x])),
                            std::abs(qGreen(pa[x]) - qGreen(pb[x])),
                            std::abs(qBlue(pa[x]) - qBlue(pb[x]))});
    }
    return largest;
}

// Progress must come once per frame reading, counting up by one with a fixed total; returning true
// lets the writing go on. Afterwards the folder must hold only the clip and the photo, so no
// temporary file is left.
TEST_P(WrittenClip, PlaysAt25FramesASecondAsTheClipRuns) {
    const WrittenCase& row = GetParam();
    NewsClip clip = news.one_second();
    int last_done = 0;
    const Done written = write_clip(clip, text_of(file), row.format, [&](int done, int total) {
        EXPECT_EQ(total, row.readings * 25);
        EXPECT_EQ(done, last_done + 1);
        last_done = done;
        return true;
    });
    ASSERT_TRUE(written.ok()) << utf8_from_text(written.failure().detail);
    EXPECT_EQ(last_done, row.readings * 25);
    EXPECT_EQ(names_in(directory.path()), (std::vector<std::string>{row.file, "photo.jpg"}));

    const ClipFacts facts = row.read(file);
    EXPECT_EQ(facts.width, kFrameWidth);
    EXPECT_EQ(facts.height, row.coded_height);
    EXPECT_EQ(facts.frames, 25);
    // Every frame lasts 40 ms, which is 1000 ms / 25.
    EXPECT_EQ(facts.frame_milliseconds, std::set<int>{40});
    EXPECT_EQ(facts.loop_count, row.loop_count);
    ASSERT_EQ(facts.pictures.size(), 25u);
    // First, middle and last frames are compared. Each decoded picture is cropped to the frame's
    // size, so rows the coding adds below are left out.
    for (const int i : {0, 12, 24}) {
        const QImage decoded = facts.pictures[std::size_t(i)].copy(0, 0, kFrameWidth, kFrameHeight);
        EXPECT_LT(mean_difference(pixel_view_of(decoded), clip.frame(i)), row.mean_difference)
            << "frame " << i;
    }
}

// A clip's frames handed out in rows wider than the frame, as a frame cut from a larger picture
// lies, with a margin of a colour the frame does not have.
class FramesInWiderRows : public ClipFrames {
  public:
    // The fill covers every row, margin included, before any frame is copied in. frame()
    // overwrites only the first width pixels of each row, so the 40 extra pixels keep the fill.
    // stride() counts pixels here, as fill_n's count shows.
    explicit FramesInWiderRows(ClipFrames& frames) : frames_(frames) {
        std::fill_n(rows_.row(0), rows_.stride() * std::size_t(kFrameHeight), 0xFFFF00FFu);
    }

    int frame_count() const override { return frames_.frame_count(); }

    // The returned view points into rows_, so it holds only until the next call to frame().
    PixelView frame(int index) override {
        const PixelView packed = frames_.frame(index);
        for (int y = 0; y < packed.height; ++y) {
            std::copy_n(packed.row(y), packed.width, rows_.row(y));
        }
        return {rows_.row(0), packed.width, packed.height, rows_.stride()};
    }

    std::string description() const override { return frames_.description(); }

  private:
    ClipFrames& frames_;
    Pixels rows_ = Pixels::make({kFrameWidth + 40, kFrameHeight}).value();
};

// The same clip is coded twice, once from packed rows and once through wider rows, and the two
// files must match byte for byte. The writer must therefore follow the stride and never read the
// margin. A fresh clip is made for the second write so it starts from frame 0.
TEST_P(WrittenClip, CodesFramesInWiderRowsAsThePackedOnes) {
    const WrittenCase& row = GetParam();
    NewsClip packed = news.one_second();
    ASSERT_TRUE(write_clip(packed, text_of(file), row.format, nullptr).ok());
    NewsClip clip = news.one_second();
    FramesInWiderRows wide(clip);
    const fs::path from_wide = directory / (std::string("wide_") + row.file);
    ASSERT_TRUE(write_clip(wide, text_of(from_wide), row.format, nullptr).ok());
    const std::string expected = content_of(file);
    const std::string coded = content_of(from_wide);
    EXPECT_TRUE(coded == expected) << coded.size() << " bytes against " << expected.size();
}

// Formats that code only what changed since the frame before.
class ClipOverStillPicture : public WrittenClip {};

// Frames 5 and 20 of the clip are compared row by row. Where the clip's rows are equal, the
// decoded rows may differ by at most still_difference. Frame 5 is taken into its own pixels before
// frame 20 is asked for.
TEST_P(ClipOverStillPicture, RunsTheTickerAndLeavesTheRestAsItWas) {
    const WrittenCase& row = GetParam();
    NewsClip clip = news.one_second();
    ASSERT_TRUE(write_clip(clip, text_of(file), row.format, nullptr).ok());
    const ClipFacts facts = row.read(file);
    ASSERT_EQ(facts.pictures.size(), 25u);
    const Pixels first = kept(clip.frame(5));
    const PixelView second = clip.frame(20);
    int moving_rows = 0;
    for (int y = 0; y < kFrameHeight; ++y) {
        const int decoded =
            row_difference(pixel_view_of(facts.pictures[5]), pixel_view_of(facts.pictures[20]), y);
        if (row_difference(first.view(), second, y) == 0) {
            EXPECT_LE(decoded, row.still_difference) << "row " << y;
        } else {
            ++moving_rows;
        }
    }
    // The ticker's line, and only it.
    EXPECT_GT(moving_rows, 8);
    EXPECT_LT(moving_rows, 40);
    // Coded as what changed: the picture's bytes once, then the ticker's.
    ASSERT_EQ(facts.frame_bytes.size(), 25u);
    // Each later frame must be under a tenth of the first: with a first frame of 50000 bytes,
    // every other must stay below 5000.
    for (std::size_t i = 1; i < facts.frame_bytes.size(); ++i) {
        EXPECT_LT(facts.frame_bytes[i] * 10, facts.frame_bytes[0]) << "frame " << i;
    }
}

// Tolerances: GIF's palette maps a pixel the same way in every frame and Bayer's dithering costs
// a few levels on average against the original; lossy WebP at quality 90 stays within a level or
// two. Neither codes a still row again, so those stay exactly equal from frame to frame.
const WrittenCase kMp4{"mp4", "clip.mp4", ClipFormat::mp4, probed_facts, 434, -1, 1, 4, 0};
// GIF's progress counts two passes over the frames, 50 in all, and its loop block says 0, for
// ever. MP4 has no loop block, hence -1, and its coded height is one row more than the others'.
const WrittenCase kGif{"gif", "clip.gif", ClipFormat::gif, probed_facts, 433, 0, 2, 8, 0};
const WrittenCase kWebp{"webp", "clip.webp", ClipFormat::webp, webp_facts, 433, 0, 1, 3, 0};

INSTANTIATE_TEST_SUITE_P(Formats, WrittenClip, ::testing::Values(kMp4, kGif, kWebp), RowName());
// MP4 is left out of the still-picture check; only GIF and WebP are held to unchanged rows and
// small later frames.
INSTANTIATE_TEST_SUITE_P(Formats, ClipOverStillPicture, ::testing::Values(kGif, kWebp), RowName());

// -count_frames makes ffprobe decode the stream to report nb_read_frames. "moov" found before
// "mdat" puts the index ahead of the media data.
TEST(Mp4Clip, IsH264InYuv420WithTheIndexInFront) {
    TempProgramDir directory;
    NewsFrame news(directory);
    NewsClip clip = news.one_second();
    const fs::path file = directory / "clip.mp4";
    ASSERT_TRUE(write_clip(clip, text_of(file), ClipFormat::mp4, nullptr).ok());
    const std::string probed = output_of(
        "ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                    "stream=codec_name,pix_fmt,r_frame_rate,nb_read_frames", "-of",
                    "default=noprint_wrappers=1", QString::fromStdString(file)});
    for (const char* line :
         {"codec_name=h264", "pix_fmt=yuv420p", "r_frame_rate=25/1", "nb_read_frames=25"}) {
        EXPECT_NE(probed.find(line), std::string::npos) << line << " in\n" << probed;
    }
    const std::string bytes = content_of(file);
    EXPECT_LT(bytes.find("moov"), bytes.find("mdat"));
}

// stop_after is the progress count at which the callback first returns false.
struct CancelCase {
    const char* name;
    ClipFormat format;
    int stop_after;  // frames coded, counting every reading
    friend void PrintTo(const CancelCase& row, std::ostream* out) { *out << row.name; }
};

class CancelledClip : public ::testing::TestWithParam<CancelCase> {};

// A file named "clip" already holds old content. The callback returns true below stop_after and
// false at it: with 5, calls 1 to 4 go on and call 5 stops. asked ending at 5 shows no progress
// call follows a cancel. The old file must be unchanged and nothing else may appear.
TEST_P(CancelledClip, LeavesTheOldFileAndNothingElse) {
    TempProgramDir directory;
    NewsFrame news(directory);
    NewsClip clip = news.one_second();
    const fs::path file = directory / "clip";
    write_bytes(file, std::string_view("the clip made before"));
    int asked = 0;
    const Done written = write_clip(clip, text_of(file), GetParam().format, [&](int done, int) {
        asked = done;
        return done < GetParam().stop_after;
    });
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.failure().system_code, ECANCELED);
    EXPECT_EQ(asked, GetParam().stop_after);
    EXPECT_EQ(names_in(directory.path()), (std::vector<std::string>{"clip", "photo.jpg"}));
    EXPECT_EQ(content_of(file), "the clip made before");
}

// GIF's 5 falls in the first pass, which makes the palette, and 30 is frame 5 of the coding pass.
// 50 is the last coded frame, as is WebP's 25, so even a cancel on the very last frame keeps the
// old file.
INSTANTIATE_TEST_SUITE_P(Formats, CancelledClip,
                         ::testing::Values(CancelCase{"mp4", ClipFormat::mp4, 5},
                                           CancelCase{"gif_making_the_palette", ClipFormat::gif, 5},
                                           CancelCase{"gif_coding", ClipFormat::gif, 30},
                                           CancelCase{"gif_last_frame", ClipFormat::gif, 50},
                                           CancelCase{"webp", ClipFormat::webp, 5},
                                           CancelCase{"webp_last_frame", ClipFormat::webp, 25}),
                         RowName());

// reason is text the failure's detail must contain.
struct FailureCase {
    const char* name;
    ClipFormat format;
    bool folder_exists;  // read-only when it does
    const char* reason;
    friend void PrintTo(const FailureCase& row, std::ostream* out) { *out << row.name; }
};

class FailedClip : public ::testing::TestWithParam<FailureCase> {};

// The folder is either missing or made with mode 0555, which allows reading and entering but no
// writing. The write happens inside the block where ordinary is in force, and the test stops if
// in_force() is false.
TEST_P(FailedClip, SaysWhyNamingTheFileAndLeavesNothing) {
    const FailureCase& row = GetParam();
    TempProgramDir directory;
    NewsFrame news(directory);
    NewsClip clip = news.one_second();
    const fs::path folder = directory / "clips";
    if (row.folder_exists) {
        fs::create_directory(folder);
        ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    }
    // The name ends in .gif for every row; write_clip takes its format from the format argument,
    // not from this name.
    const Text path = text_of(folder / "新闻.gif");
    Done written;
    {
        const OrdinaryFilePermissions ordinary;
        ASSERT_TRUE(ordinary.in_force());
        written = write_clip(clip, path, row.format, nullptr);
    }
    ASSERT_FALSE(written.ok());
    const Failure& failure = written.failure();
    EXPECT_NE(failure.detail.find(path), Text::npos) << utf8_from_text(failure.detail);
    EXPECT_NE(failure.detail.find(row.reason), Text::npos) << utf8_from_text(failure.detail);
    EXPECT_EQ(failure.kind, FailureKind::unwritable);
    EXPECT_EQ(failure.file, path);
    EXPECT_NE(failure.system_code, 0);
    EXPECT_TRUE(names_in(folder).empty());
}

// The reasons are the words write_error_text gives for ENOENT and EACCES. For the missing folder,
// only the opening of that text is sought.
INSTANTIATE_TEST_SUITE_P(
    Formats, FailedClip,
    ::testing::Values(
        FailureCase{"mp4_missing_folder", ClipFormat::mp4, false, "文件夹不存在"},
        FailureCase{"gif_missing_folder", ClipFormat::gif, false, "文件夹不存在"},
        FailureCase{"webp_missing_folder", ClipFormat::webp, false, "文件夹不存在"},
        FailureCase{"mp4_read_only_folder", ClipFormat::mp4, true, "没有写入这个文件夹的权限"},
        FailureCase{"gif_read_only_folder", ClipFormat::gif, true, "没有写入这个文件夹的权限"},
        FailureCase{"webp_read_only_folder", ClipFormat::webp, true, "没有写入这个文件夹的权限"}),
    RowName());

}  // namespace
