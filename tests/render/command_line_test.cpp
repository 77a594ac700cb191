// `orvanel render`'s arguments: what each form asks for, and each wrong form refused with a
// message that names the option.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codepage.h"
#include "render/command_line.h"
#include "support/row_name.h"

namespace {

using Action = ParsedCommandLine::Action;

// One row of the table: the arguments after the program's name, the action the parser must settle
// on, and a piece of text its error must contain. The test checks both that the piece is found and
// that the error is empty exactly when the piece is, so a row with "" demands no error at all.
struct UsageCase {
    const char* name;
    std::vector<std::string> arguments;
    Action action;
    const char* error_names;  // a piece of the error (UTF-8); "" when there is none
    // gtest finds this PrintTo and prints a row by its name instead of dumping its fields when an
    // instance fails.
    friend void PrintTo(const UsageCase& row, std::ostream* out) { *out << row.name; }
};

// Besides one row per kind of wrong form, some rows fix precedence. An unknown option before -h is
// reported instead of help. --help wins even after valid options. --seconds without --animate is
// blamed on --animate, not on --seconds. A clip to "-" or to a still format such as news.png is
// refused by naming the output.
const UsageCase kUsageCases[] = {
    {"OneFrame", {"--headline", "h", "-o", "a.png"}, Action::render, ""},
    {"ValueAfterEquals", {"--headline=h", "--output=a.jpg"}, Action::render, ""},
    {"StandardOutput", {"-o", "-"}, Action::render, ""},
    {"Batch", {"--batch", "frames.jsonl", "--today"}, Action::render, ""},
    {"AltTextNeedsNoOutput", {"--alt-text", "--headline", "h"}, Action::render, ""},
    {"AltTextOfABatch", {"--alt-text", "--batch", "f.jsonl"}, Action::usage_error, "--alt-text"},
    {"AltTextWithAValue", {"--alt-text=yes"}, Action::usage_error, "--alt-text"},
    {"AnErrorBeforeHelpIsReported", {"--bogus", "-h"}, Action::usage_error, "--bogus"},
    {"Help", {"--month", "3", "--help"}, Action::help, ""},
    {"Version", {"--version"}, Action::version, ""},
    {"UnknownOption", {"--colour", "red", "-o", "a.png"}, Action::usage_error, "--colour"},
    {"StrayArgument", {"picture.jpg", "-o", "a.png"}, Action::usage_error, "picture.jpg"},
    {"MissingValue", {"-o", "a.png", "--headline"}, Action::usage_error, "--headline"},
    {"SwitchWithAValue", {"--today=yes", "-o", "a.png"}, Action::usage_error, "--today"},
    {"NoOutput", {"--headline", "h"}, Action::usage_error, "-o"},
    {"OutputAndBatch", {"--batch", "f.jsonl", "-o", "a.png"}, Action::usage_error, "--batch"},
    {"UnknownExtension", {"-o", "frame.tiff"}, Action::usage_error, "frame.tiff"},
    {"NoExtension", {"-o", "frame"}, Action::usage_error, "frame"},
    {"ExtensionAlone", {"-o", "out/.png"}, Action::usage_error, ".png"},
    {"PictureInTheStudio",
     {"--picture", "a.jpg", "--inset", "b.jpg", "-o", "a.png"},
     Action::usage_error,
     "--picture"},
    {"InvalidUtf8", {"--headline", "\xC3\x28", "-o", "a.png"}, Action::usage_error, "--headline"},
    {"Clip", {"-o", "news.GIF", "--animate", "--seconds", "2.5"}, Action::render, ""},
    {"ClipOfAStillFormat", {"--animate", "-o", "news.png"}, Action::usage_error, "news.png"},
    {"ClipToStandardOutput", {"--animate", "-o", "-"}, Action::usage_error, "-"},
    {"ClipWithoutOutput", {"--animate"}, Action::usage_error, "-o"},
    {"ClipsInABatch", {"--animate", "--batch", "f.jsonl"}, Action::usage_error, "--batch"},
    {"AnimateWithAValue", {"--animate=yes", "-o", "a.mp4"}, Action::usage_error, "--animate"},
    {"SecondsOfAStill", {"--seconds", "3", "-o", "a.png"}, Action::usage_error, "--animate"},
    {"SecondsNotANumber",
     {"--animate", "--seconds", "3s", "-o", "a.mp4"},
     Action::usage_error,
     "--seconds"},
    {"NoSeconds", {"--animate", "--seconds", "0", "-o", "a.mp4"}, Action::usage_error, "--seconds"},
    {"TooManySeconds",
     {"--animate", "--seconds", "601", "-o", "a.mp4"},
     Action::usage_error,
     "--seconds"},
    {"SecondsNotFinite",
     {"--animate", "--seconds", "nan", "-o", "a.mp4"},
     Action::usage_error,
     "--seconds"},
};

// Each instance receives one row of kUsageCases through GetParam.
class RenderUsageTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(RenderUsageTest, TellsWhatTheArgumentsAskFor) {
    const UsageCase& row = GetParam();
    const ParsedCommandLine parsed = parse_render_command_line(row.arguments);
    // The parser's error is turned into UTF-8 before printing, so a wrong action shows the
    // parser's own reason.
    EXPECT_EQ(parsed.action, row.action) << utf8_from_text(parsed.error);
    const std::string error = utf8_from_text(parsed.error);
    // std::string::find("") returns 0, so for rows whose error_names is "" this line always
    // passes; the next line is what then requires that no error was produced.
    EXPECT_NE(error.find(row.error_names), std::string::npos) << error;
    EXPECT_EQ(error.empty(), std::string_view(row.error_names).empty()) << error;
}

// The fourth argument is the name generator, so each instance is named after its row rather than
// its index.
INSTANTIATE_TEST_SUITE_P(Arguments, RenderUsageTest, ::testing::ValuesIn(kUsageCases), RowName());

TEST(RenderCommandLine, TakesEveryInputConvertedToTheProgramsCodePage) {
    // The arguments arrive as UTF-8 bytes. Each field is compared with Text built from the same
    // literal, so the check passes only when the parser converts each argument into Text the same
    // way the literal is converted.
    const std::vector<std::string> arguments = {"--month",
                                                "7",
                                                "--day",
                                                "4",
                                                "--weekday",
                                                "\xE4\xBA\x94",  // 五
                                                "--today",
                                                "--headline",
                                                "\xE7\x8C\xAB \xF0\x9F\x90\xB1",  // 猫 🐱
                                                "--ticker",
                                                "t",
                                                "--inset",
                                                "i.jpg",
                                                "--inset-title",
                                                "\xE7\x8E\xB0\xE5\x9C\xBA",  // 现场
                                                "-o",
                                                "OUT.JPEG"};
    const ParsedCommandLine parsed = parse_render_command_line(arguments);
    ASSERT_EQ(parsed.action, Action::render) << utf8_from_text(parsed.error);
    const FrameRequest& frame = parsed.command.frame;
    EXPECT_EQ(frame.month, Text("7"));
    EXPECT_EQ(frame.day, Text("4"));
    EXPECT_EQ(frame.weekday, Text("五"));
    EXPECT_TRUE(frame.today);
    EXPECT_EQ(frame.headline, Text("猫 🐱"));
    EXPECT_EQ(frame.ticker, Text("t"));
    EXPECT_EQ(frame.inset, Text("i.jpg"));
    EXPECT_EQ(frame.inset_title, Text("现场"));
    // Only --inset was given, so picture stays unset; the inset path does not spill into it.
    EXPECT_FALSE(frame.picture);
    // Asserted first so the output is never dereferenced when it is absent.
    ASSERT_TRUE(parsed.command.output);
    EXPECT_EQ(parsed.command.output->path, Text("OUT.JPEG"));
    // "OUT.JPEG" maps to jpeg, so the extension is matched regardless of letter case and its JPEG
    // spelling is accepted.
    EXPECT_EQ(parsed.command.output->format, OutputFormat::jpeg);
}

// --day given twice keeps "2", and the .bmp extension selects bmp.
TEST(RenderCommandLine, ALaterValueOfAnOptionWins) {
    const std::vector<std::string> arguments = {"--day", "1", "--day", "2", "-o", "a.bmp"};
    const ParsedCommandLine parsed = parse_render_command_line(arguments);
    EXPECT_EQ(parsed.command.frame.day, Text("2"));
    EXPECT_EQ(parsed.command.output->format, OutputFormat::bmp);
}

// "-" has no extension, yet the output is marked for standard output and given PNG.
TEST(RenderCommandLine, AHyphenForTheOutputMeansPngOnStandardOutput) {
    const std::vector<std::string> arguments = {"-o", "-"};
    const ParsedCommandLine parsed = parse_render_command_line(arguments);
    ASSERT_TRUE(parsed.command.output);
    EXPECT_TRUE(parsed.command.output->to_standard_output());
    EXPECT_EQ(parsed.command.output->format, OutputFormat::png);
}

// With --animate the parsed command fills clip and leaves output empty; the path, the format from
// .webp and the 8 seconds all land in the clip.
TEST(RenderCommandLine, AClipTakesItsFormatFromTheNameAndItsLength) {
    const std::vector<std::string> arguments = {"--animate", "-o", "clip.webp", "--seconds", "8"};
    const ParsedCommandLine parsed = parse_render_command_line(arguments);
    ASSERT_EQ(parsed.action, Action::render) << utf8_from_text(parsed.error);
    EXPECT_FALSE(parsed.command.output);
    ASSERT_TRUE(parsed.command.clip);
    EXPECT_EQ(parsed.command.clip->path, Text("clip.webp"));
    EXPECT_EQ(parsed.command.clip->format, ClipFormat::webp);
    EXPECT_EQ(parsed.command.clip->seconds, 8);

    // Without --seconds the clip's seconds is 0, the value the variable's name ties to one pass of
    // the ticker.
    const std::vector<std::string> one_pass = {"--animate", "-o", "clip.mp4"};
    EXPECT_EQ(parse_render_command_line(one_pass).command.clip->seconds, 0);
}

}  // namespace
