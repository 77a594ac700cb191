// Running `orvanel render` on real files: every format holds the frame's pixels, standard output
// takes a PNG, failures name the file and leave nothing behind, and a batch with bad lines makes
// every good one and fails at the end.

#include <gtest/gtest.h>

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <memory>

#include "frame/alt_text.h"
#include "frame/frame_compositor.h"
#include "library/save_frame.h"
#include "platform/codepage.h"
#include "render/render_frame.h"
#include "render/render_run.h"
#include "support/app_fixture.h"
#include "support/described_file.h"
#include "support/external_tool.h"
#include "support/row_name.h"
#include "support/temp_program_dir.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;

// One background and clock shared by run_render and expected_frame, so both make the same frame.
const Rgb kBackground{236, 233, 216};
const DateTime kNow = DateTime::from_parts(2026, 12, 12, 9, 30);

// A temporary stream whose bytes can be read back.
class Captured {
  public:
    // std::tmpfile opens a binary update stream that is removed once closed; fclose is the
    // deleter.
    Captured() : file_(std::tmpfile(), &std::fclose) {}
    std::FILE* get() const { return file_.get(); }
    // Flushes, rewinds and reads to the end in 4096-byte chunks. Each call returns everything
    // written so far and leaves the position at the end.
    std::string bytes() const {
        std::fflush(file_.get());
        std::rewind(file_.get());
        std::string read;
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file_.get())) > 0;) {
            read.append(buffer, n);
        }
        return read;
    }

  private:
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
};

struct Finished {
    int status;
    std::string output;
    std::string messages;  // UTF-8
};

// run_render writes the file or the PNG to one stream and messages to the other. Both are read
// back after it returns, together with its status.
Finished render_with(const RenderCommand& command) {
    Captured output;
    Captured messages;
    const int status = run_render(command, kBackground, kNow, output.get(), messages.get());
    return {status, output.bytes(), messages.bytes()};
}

// The reference frame, composed directly and converted to RGB32, the format decoded files are also
// converted to before comparing.
QImage expected_frame(const FrameRequest& request) {
    const RenderedFrame rendered = render_frame(request, kBackground, kNow);
    return compose_frame(*rendered.value()).convertToFormat(QImage::Format_RGB32);
}

// QImage::fromData detects the encoding from the bytes; bytes it cannot decode give a null image.
QImage decoded(const std::string& bytes) {
    return QImage::fromData(QByteArray::fromStdString(bytes)).convertToFormat(QImage::Format_RGB32);
}

// The mean absolute difference of all channels of all pixels.
double mean_difference(const QImage& a, const QImage& b) {
    // Sums the red, green and blue differences over a's size and ignores alpha. For example, a
    // 600×433 pair with every channel 2 apart gives 2·3·600·433 / (3·600·433) = 2.
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

// A headline, a ticker and the clock's date: the frame most tests render and batches start from.
FrameRequest news() {
    FrameRequest request;
    request.headline = "本台记者现场报道";
    request.ticker = "滚动新闻：明天晴";
    request.today = true;
    return request;
}

struct FormatCase {
    const char* name;
    const char* file;
    // The mean difference allowed: JPEG at quality 92 blurs the captions' sharp edges (its
    // colour at half resolution) and comes out about 2 levels off on average; the frame shifted
    // by one pixel is about 5 off. The others are lossless and must be exact.
    double tolerance;
    friend void PrintTo(const FormatCase& row, std::ostream* out) { *out << row.name; }
};

// frame.JPG checks that upper-case extensions are taken too.
const FormatCase kFormats[] = {
    {"Png", "frame.png", 0},
    {"Jpeg", "frame.JPG", 3.0},
    {"Webp", "frame.webp", 0},
    {"Bmp", "frame.bmp", 0},
};

class RenderFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(RenderFormatTest, WritesTheFramesPixels) {
    TempProgramDir directory;
    const fs::path file = directory / GetParam().file;
    // The command's slots are frame, output, batch file and clip. A default RenderOutput is filled
    // in below with the path and the format its extension selects.
    RenderCommand command{news(), RenderOutput{}, std::nullopt, std::nullopt};
    command.output->path = text_of(file);
    // Every row's extension has a format, so the optional is dereferenced without a check.
    command.output->format = *output_format_for(file.string());

    const Finished finished = render_with(command);
    ASSERT_EQ(finished.status, kRenderSucceeded) << finished.messages;
    EXPECT_EQ(finished.messages, "");
    const QImage written = decoded(content_of(file));
    const QImage expected = expected_frame(command.frame);
    ASSERT_EQ(written.size(), QSize(600, 433));
    EXPECT_LE(mean_difference(written, expected), GetParam().tolerance);
    // And far from a frame one pixel off.
    EXPECT_GT(mean_difference(expected, expected.copy(1, 0, 600, 433)), GetParam().tolerance);
}

INSTANTIATE_TEST_SUITE_P(Formats, RenderFormatTest, ::testing::ValuesIn(kFormats), RowName());

// The reference description: the alt text of a freshly rendered frame's captions.
std::string description_of(const FrameRequest& request) {
    const RenderedFrame rendered = render_frame(request, kBackground, kNow);
    return frame_alt_text(rendered.value()->captions());
}

QString qstring_of(const fs::path& path) {
    return QString::fromStdString(path.string());
}

struct DescribedFormat {
    const char* name;
    const char* file;
    PictureEncoding encoding;
    friend void PrintTo(const DescribedFormat& row, std::ostream* out) { *out << row.name; }
};

const DescribedFormat kDescribedFormats[] = {
    {"Png", "frame.png", PictureEncoding::png},
    {"Jpeg", "frame.jpg", PictureEncoding::jpeg},
    {"Webp", "frame.webp", PictureEncoding::webp},
};

class RenderDescriptionTest : public ::testing::TestWithParam<DescribedFormat> {};

TEST_P(RenderDescriptionTest, TheFileCarriesTheFramesDescription) {
    TempProgramDir directory;
    const fs::path file = directory / GetParam().file;
    RenderCommand command{news(), RenderOutput{text_of(file), *output_format_for(file.string())},
                          std::nullopt, std::nullopt};
    ASSERT_EQ(render_with(command).status, kRenderSucceeded);
    expect_described_file(qstring_of(file), GetParam().encoding, description_of(command.frame));
}

INSTANTIATE_TEST_SUITE_P(Formats, RenderDescriptionTest, ::testing::ValuesIn(kDescribedFormats),
                         RowName());

TEST(RenderRun, AltTextPrintsTheDescriptionAndWritesNothing) {
    TempProgramDir directory;
    RenderCommand command{news(), RenderOutput{text_of(directory / "f.png"), OutputFormat::png},
                          std::nullopt, std::nullopt};
    // alt_text_only makes the run print the description and a newline to the output stream. No
    // file is written, although an output path is set.
    command.alt_text_only = true;
    const Finished finished = render_with(command);
    ASSERT_EQ(finished.status, kRenderSucceeded) << finished.messages;
    EXPECT_EQ(finished.output, description_of(command.frame) + "\n");
    // UTF-8 whatever the program's code page.
    EXPECT_NE(finished.output.find(utf8(u8"本台记者现场报道")), std::string::npos);
    EXPECT_EQ(finished.messages, "");
    EXPECT_TRUE(names_in(directory.path()).empty());
}

TEST(RenderRun, ABatchLinesAltIsItsFilesDescriptionMadeSafe) {
    TempProgramDir directory;
    write_bytes(directory / "frames.jsonl", "{\"alt\": \"" +
                                                utf8(u8"一只猫\\n\\u0007<\\/x:xmpmeta>") +
                                                "\", \"output\": \"own.png\"}\n"
                                                "{\"output\": \"frames.jpg\"}\n"
                                                "{\"alt\": 7, \"output\": \"number.png\"}\n");
    RenderCommand command{news(), std::nullopt, text_of(directory / "frames.jsonl"), std::nullopt};
    const Finished finished = render_with(command);
    EXPECT_EQ(finished.status, kRenderFailed);
    EXPECT_NE(finished.messages.find(utf8_from_text("第 3 行")), std::string::npos)
        << finished.messages;
    EXPECT_FALSE(fs::exists(directory / "number.png"));
    // The newline and BEL come out as one space and "\/" as a plain slash, giving the expected
    // text.
    expect_described_file(qstring_of(directory / "own.png"), PictureEncoding::png,
                          utf8(u8"一只猫 </x:xmpmeta>"));
    expect_described_file(qstring_of(directory / "frames.jpg"), PictureEncoding::jpeg,
                          description_of(command.frame));
}

TEST(RenderRun, ABmpIsTheBytesSaveWrites) {
    TempProgramDir directory;
    RenderCommand command{news(), RenderOutput{text_of(directory / "f.bmp"), OutputFormat::bmp},
                          std::nullopt, std::nullopt};
    ASSERT_EQ(render_with(command).status, kRenderSucceeded);
    const RenderedFrame rendered = render_frame(command.frame, kBackground, kNow);
    // The written BMP must equal frame_as_bmp of the same frame byte for byte.
    EXPECT_TRUE(read_bytes(directory / "f.bmp") == frame_as_bmp(*rendered.value()));
}

TEST(RenderRun, StandardOutputTakesAPng) {
    // A default RenderOutput sends a PNG to the output stream.
    RenderCommand command{news(), RenderOutput{}, std::nullopt, std::nullopt};
    const Finished finished = render_with(command);
    ASSERT_EQ(finished.status, kRenderSucceeded) << finished.messages;
    // The PNG signature must open the stream before it is decoded.
    ASSERT_TRUE(finished.output.starts_with("\x89PNG"));
    EXPECT_EQ(decoded(finished.output), expected_frame(command.frame));
}

TEST(RenderRun, AFailedWriteNamesTheFileAndLeavesNothing) {
    TempProgramDir directory;
    // The parent folder does not exist, so the write must fail without creating it.
    const fs::path file = directory / "no-such-folder" / "f.png";
    RenderCommand command{news(), RenderOutput{text_of(file), OutputFormat::png}, std::nullopt,
                          std::nullopt};
    const Finished finished = render_with(command);
    EXPECT_EQ(finished.status, kRenderFailed);
    EXPECT_NE(finished.messages.find(file.string()), std::string::npos) << finished.messages;
    EXPECT_FALSE(fs::exists(directory / "no-such-folder"));
}

TEST(RenderRun, AMissingPictureFailsWithoutWritingTheOutput) {
    TempProgramDir directory;
    // The missing picture must fail the run before f.png is created.
    RenderCommand command{FrameRequest{},
                          RenderOutput{text_of(directory / "f.png"), OutputFormat::png},
                          std::nullopt, std::nullopt};
    command.frame.picture = text_of(directory / "gone.jpg");
    const Finished finished = render_with(command);
    EXPECT_EQ(finished.status, kRenderFailed);
    EXPECT_NE(finished.messages.find("gone.jpg"), std::string::npos) << finished.messages;
    EXPECT_FALSE(fs::exists(directory / "f.png"));
}

// A 0.4-second clip of the news frame, short enough to encode quickly.
RenderCommand clip_command(const fs::path& file, ClipFormat format) {
    RenderCommand command;
    command.frame = news();
    command.clip = ClipOutput{text_of(file), format, 0.4};
    return command;
}

// The captured message stream is a temporary file, and writing the clip must add nothing to it.
TEST(RenderRun, AClipIsWrittenQuietlyWhenNotOnATerminal) {
    TempProgramDir directory;
    const Finished finished = render_with(clip_command(directory / "clip.mp4", ClipFormat::mp4));
    EXPECT_EQ(finished.status, kRenderSucceeded) << finished.messages;
    EXPECT_EQ(finished.messages, "");
    EXPECT_EQ(names_in(directory.path()), std::vector<std::string>{"clip.mp4"});
}

TEST(RenderRun, AnMp4ClipCarriesTheDescriptionAsItsTitleAndComment) {
    TempProgramDir directory;
    const RenderCommand command = clip_command(directory / "clip.mp4", ClipFormat::mp4);
    ASSERT_EQ(render_with(command).status, kRenderSucceeded);
    // ffprobe prints the container's title and comment tags as JSON.
    const QByteArray json =
        output_of("ffprobe", {"-v", "error", "-show_entries", "format_tags=title,comment", "-of",
                              "json", qstring_of(directory / "clip.mp4")});
    // Missing keys give undefined values, which turn into an empty object and empty strings, so a
    // clip without tags fails the comparisons below.
    const QJsonObject tags = QJsonDocument::fromJson(json)["format"]["tags"].toObject();
    const QString expected = QString::fromStdString(description_of(command.frame));
    EXPECT_EQ(tags["title"].toString(), expected) << json.toStdString();
    EXPECT_EQ(tags["comment"].toString(), expected) << json.toStdString();
}

TEST(RenderRun, AClipThatCannotBeWrittenNamesTheFileAndLeavesNothing) {
    TempProgramDir directory;
    const fs::path file = directory / "no-such-folder" / "clip.gif";
    const Finished finished = render_with(clip_command(file, ClipFormat::gif));
    EXPECT_EQ(finished.status, kRenderFailed);
    EXPECT_NE(finished.messages.find(file.string()), std::string::npos) << finished.messages;
    // The directory must be wholly empty: no folder and no partial clip.
    EXPECT_TRUE(names_in(directory.path()).empty());
}

TEST(RenderRun, AClipOfAMissingPictureFailsWithoutWritingIt) {
    TempProgramDir directory;
    RenderCommand command = clip_command(directory / "clip.webp", ClipFormat::webp);
    command.frame.picture = text_of(directory / "gone.gif");
    const Finished finished = render_with(command);
    EXPECT_EQ(finished.status, kRenderFailed);
    EXPECT_NE(finished.messages.find("gone.gif"), std::string::npos) << finished.messages;
    EXPECT_TRUE(names_in(directory.path()).empty());
}

TEST(RenderRun, ABatchMakesEveryGoodLineAndFailsAtTheEnd) {
    TempProgramDir directory;
    std::string lines;
    for (int i = 1; i <= 6; ++i) {
        // The file is UTF-8, as every batch file is.
        lines += "{\"headline\": \"" + utf8(u8"第") + std::to_string(i) + utf8(u8"条") +
                 "\", \"output\": \"out" + std::to_string(i) + ".png\"}\n";
    }
    lines += "{\"output\": \"bad.tiff\"}\n";
    lines += "{\"picture\": \"gone.jpg\", \"output\": \"gone.png\"}\n";
    write_bytes(directory / "frames.jsonl", lines);
    RenderCommand command{news(), std::nullopt, text_of(directory / "frames.jsonl"), std::nullopt};

    const Finished finished = render_with(command);
    EXPECT_EQ(finished.status, kRenderFailed);
    for (int i = 1; i <= 6; ++i) {
        // Each line's expected frame is news() with only its headline replaced, since a batch line
        // starts from the command's frame and overrides the fields it names.
        FrameRequest line = news();
        line.headline = "第" + std::to_string(i) + "条";
        EXPECT_EQ(decoded(content_of(directory / ("out" + std::to_string(i) + ".png"))),
                  expected_frame(line))
            << i;
    }
    EXPECT_FALSE(fs::exists(directory / "gone.png"));
    // Messages are UTF-8, so the expected text is converted before searching.
    const std::string line_7 = utf8_from_text("第 7 行");
    const std::string line_8 = utf8_from_text("第 8 行");
    EXPECT_NE(finished.messages.find(line_7), std::string::npos) << finished.messages;
    EXPECT_NE(finished.messages.find(line_8), std::string::npos) << finished.messages;
    EXPECT_LT(finished.messages.find(line_7), finished.messages.find(line_8));
    EXPECT_NE(finished.messages.find(utf8_from_text("共 8 行：生成 6 张，失败 2 行")),
              std::string::npos)
        << finished.messages;
}

// One line that names only a .bmp output, rendered from an empty request.
TEST(RenderRun, AGoodBatchSaysNothingWhenNotOnATerminal) {
    TempProgramDir directory;
    write_bytes(directory / "frames.jsonl", std::string_view("{\"output\": \"a.bmp\"}\n"));
    RenderCommand command{FrameRequest{}, std::nullopt, text_of(directory / "frames.jsonl"),
                          std::nullopt};
    const Finished finished = render_with(command);
    EXPECT_EQ(finished.status, kRenderSucceeded);
    EXPECT_EQ(finished.messages, "");
    EXPECT_TRUE(fs::exists(directory / "a.bmp"));
}

}  // namespace
