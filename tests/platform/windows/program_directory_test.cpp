// Where the Windows program keeps its files: beside itself in a folder it may write, else in the
// user's local application data, judged on real folders.

#include "platform/program_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_program_dir.h"
#include "support/test_files.h"

namespace fs = std::filesystem;

namespace {

TEST(WindowsProgramDirectory, IsTheProgramsFolderWhenFilesCanBeMadeThere) {
    TempProgramDir program;
    const ProgramDirectory chosen = choose_program_directory(program.text(), "C:/unused");
    EXPECT_EQ(chosen.path, program.text());
    EXPECT_TRUE(names_in(program.path()).empty()) << "the trial file stayed";
}

TEST(WindowsProgramDirectory, IsMadeInTheLocalApplicationDataOtherwise) {
    TempProgramDir folders;
    fs::create_directory(folders / "AppData");
    const ProgramDirectory chosen =
        choose_program_directory(folders.text() + "/missing", folders.text() + "/AppData");
    EXPECT_EQ(chosen.path, folders.text() + "/AppData/orvanel");
    EXPECT_TRUE(fs::is_directory(folders / "AppData" / "orvanel"));

    const ProgramDirectory from_the_system = choose_program_directory(folders.text() + "/missing");
    ASSERT_TRUE(from_the_system.found());
    EXPECT_TRUE(from_the_system.path.ends_with("/orvanel")) << from_the_system.path;
}

TEST(WindowsProgramDirectory, IsNoneWhenNeitherFolderCanBeHad) {
    TempProgramDir folders;
    write_bytes(folders / "AppData", "a file where the folder should be");
    const ProgramDirectory chosen =
        choose_program_directory(folders.text() + "/missing", folders.text() + "/AppData");
    EXPECT_FALSE(chosen.found());
    EXPECT_NE(chosen.error_number, 0);
}

}  // namespace
