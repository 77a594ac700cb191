// The window program's own arguments: files to open, help and version, and a wrong option refused
// with a message that names it.

#include "app/program_command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codepage.h"
#include "support/row_name.h"

namespace {

using Action = ProgramCommandLine::Action;

struct ArgumentsCase {
    const char* name;
    std::vector<std::string> arguments;
    Action action;
    std::vector<std::string> files;
    const char* error_names;  // a piece of the error (UTF-8); "" when there is none
    friend void PrintTo(const ArgumentsCase& row, std::ostream* out) { *out << row.name; }
};

const ArgumentsCase kArgumentsCases[] = {
    {"NothingOpensTheWindow", {}, Action::window, {}, ""},
    {"FilesInTheirOrder", {"b.jpg", "a dir/猫.png"}, Action::window, {"b.jpg", "a dir/猫.png"}, ""},
    {"LoneDashIsAFile", {"-"}, Action::window, {"-"}, ""},
    {"DoubleDashEndsTheOptions",
     {"a.jpg", "--", "--help", "-x.png"},
     Action::window,
     {"a.jpg", "--help", "-x.png"},
     ""},
    {"ShortHelp", {"-h"}, Action::help, {}, ""},
    {"HelpAmongFiles", {"a.jpg", "--help"}, Action::help, {}, ""},
    {"Version", {"--version"}, Action::version, {}, ""},
    {"UnknownLongOption", {"a.jpg", "--fullscreen"}, Action::usage_error, {}, "--fullscreen"},
    {"UnknownShortOption", {"-v"}, Action::usage_error, {}, "-v"},
    {"AnErrorBeforeHelpIsReported", {"--bogus", "--help"}, Action::usage_error, {}, "--bogus"},
    {"QtsOwnOptionsAreNotTaken", {"-platform", "offscreen"}, Action::usage_error, {}, "-platform"},
};

class ProgramArguments : public testing::TestWithParam<ArgumentsCase> {};

TEST_P(ProgramArguments, AskForWhatTheySay) {
    const ProgramCommandLine parsed = parse_program_command_line(GetParam().arguments);
    EXPECT_EQ(parsed.action, GetParam().action);
    EXPECT_EQ(parsed.files, GetParam().files);
    const std::string error = utf8_from_text(parsed.error);
    if (GetParam().error_names[0] == '\0') {
        EXPECT_EQ(error, "");
    } else {
        EXPECT_NE(error.find(GetParam().error_names), std::string::npos) << error;
    }
}

INSTANTIATE_TEST_SUITE_P(CommandLine, ProgramArguments, testing::ValuesIn(kArgumentsCases),
                         RowName());

}  // namespace
