// Batch lines: each one a frame over the command line's defaults, relative paths taken from the
// batch file's folder, and every wrong line refused with its number and the key at fault.

#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "render/batch_file.h"
#include "support/row_name.h"
#include "support/temp_program_dir.h"
#include "support/test_files.h"

namespace {

// error_names is a piece of text that the error message must contain: the key at fault, the output
// name, or the words describing the fault. PrintTo makes gtest print only the row's name.
struct BadLineCase {
    const char* name;
    const char* line;
    const char* error_names;
    friend void PrintTo(const BadLineCase& row, std::ostream* out) { *out << row.name; }
};

// Each row breaks one rule. A line may not be a JSON object, may lack output, may carry an unknown
// key, or may give a key the wrong type. Other rows name an output whose extension gives no format
// or is "-", give both picture and inset, or hold bytes that are not UTF-8.
const BadLineCase kBadLines[] = {
    {"NotJson", "headline: x, output: a.png", "不是一个 JSON 对象"},
    {"AnArray", R"(["a.png"])", "不是一个 JSON 对象"},
    {"NoOutput", R"({"headline": "x"})", "output"},
    {"UnknownKey", R"({"colour": "red", "output": "a.png"})", "colour"},
    {"TextThatIsANumber", R"({"month": 7, "output": "a.png"})", "month"},
    {"SwitchThatIsText", R"({"today": "yes", "output": "a.png"})", "today"},
    {"OutputWithoutAFormat", R"({"output": "a.tiff"})", "a.tiff"},
    {"OutputToStandardOutput", R"({"output": "-"})", "-"},
    {"PictureInTheStudio", R"({"picture": "a.jpg", "inset": "b.jpg", "output": "a.png"})",
     "picture"},
    {"InvalidUtf8", "{\"headline\": \"\xC3\x28\", \"output\": \"a.png\"}", "UTF-8"},
};

class BatchBadLineTest : public ::testing::TestWithParam<BadLineCase> {};

TEST_P(BatchBadLineTest, IsRefusedWithItsNumberAndTheKeyAtFault) {
    const BadLineCase& row = GetParam();
    const BatchLine line = parse_batch_line(row.line, 7, FrameRequest{}, "/batch");
    EXPECT_FALSE(line.ok());
    EXPECT_NE(line.error.find("第 7 行"), Text::npos) << utf8_from_text(line.error);
    EXPECT_NE(line.error.find(row.error_names), Text::npos) << utf8_from_text(line.error);
}

INSTANTIATE_TEST_SUITE_P(Lines, BatchBadLineTest, ::testing::ValuesIn(kBadLines), RowName());

// Keys on the line override the defaults: today goes from true to false and the headline is
// replaced. The ticker, absent from the line, keeps "滚动". JSON escapes, including a surrogate
// pair, must decode to the characters. Relative paths join the batch folder, and the extension's
// case does not matter for the format (WEBP gives webp) but is kept in the path.
TEST(BatchLine, TakesItsFieldsOverTheDefaultsAndPathsFromTheBatchFolder) {
    FrameRequest defaults;
    defaults.today = true;
    defaults.headline = "默认";
    defaults.ticker = "滚动";
    const BatchLine line = parse_batch_line(
        R"({"headline": "\u732b \ud83d\udc31", "inset": "p/a.jpg", "inset-title": "t",)"
        R"( "today": false, "output": "out/A.WEBP"})",
        3, defaults, "/data/batch");
    ASSERT_TRUE(line.ok()) << utf8_from_text(line.error);
    EXPECT_EQ(line.frame.headline, Text("猫 🐱"));
    EXPECT_EQ(line.frame.ticker, Text("滚动"));
    EXPECT_FALSE(line.frame.today);
    EXPECT_EQ(line.frame.inset_title, Text("t"));
    EXPECT_EQ(line.output.path, Text("/data/batch/out/A.WEBP"));
    EXPECT_EQ(line.output.format, OutputFormat::webp);
    EXPECT_EQ(line.frame.inset, Text("/data/batch/p/a.jpg"));
}

// Paths starting with "/" are taken as written rather than joined to the batch folder.
TEST(BatchLine, KeepsAbsolutePaths) {
    const BatchLine line = parse_batch_line(
        R"({"inset": "/pictures/b.png", "output": "/frames/b.bmp"})", 1, FrameRequest{}, "/data");
    ASSERT_TRUE(line.ok()) << utf8_from_text(line.error);
    EXPECT_EQ(line.frame.inset, Text("/pictures/b.png"));
    EXPECT_EQ(line.output.path, Text("/frames/b.bmp"));
}

TEST(BatchFile, NumbersLinesAsAnEditorDoesAndSkipsBlankOnes) {
    TempProgramDir directory;
    write_bytes(directory / "frames.jsonl", std::string_view("{\"output\": \"1.png\"}\n"
                                                             "\n"
                                                             "   \r\n"
                                                             "broken\r\n"
                                                             "{\"output\": \"5.png\"}"));
    const BatchFile batch = read_batch_file(directory.text() + "/frames.jsonl", FrameRequest{});
    ASSERT_TRUE(batch.error.empty()) << utf8_from_text(batch.error);
    ASSERT_EQ(batch.lines.size(), 3U);
    EXPECT_EQ(batch.lines[0].number, 1);
    EXPECT_TRUE(batch.lines[0].ok());
    EXPECT_EQ(batch.lines[0].output.path, directory.text() + "/1.png");
    EXPECT_EQ(batch.lines[1].number, 4);
    EXPECT_FALSE(batch.lines[1].ok());
    EXPECT_EQ(batch.lines[2].number, 5);
    EXPECT_TRUE(batch.lines[2].ok());
}

// A missing file and an empty one alike give no lines, with a file-level error that contains the
// full path.
TEST(BatchFile, OneThatCannotBeReadIsNamed) {
    TempProgramDir directory;
    write_bytes(directory / "empty.jsonl", std::string_view());
    for (const char* name : {"missing.jsonl", "empty.jsonl"}) {
        const Text path = directory.text() + "/" + name;
        const BatchFile batch = read_batch_file(path, FrameRequest{});
        EXPECT_TRUE(batch.lines.empty());
        EXPECT_NE(batch.error.find(path), Text::npos) << utf8_from_text(batch.error);
    }
}

}  // namespace
