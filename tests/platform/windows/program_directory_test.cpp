// Where the Windows program keeps its files: beside itself in a folder it may write, else in the
// user's local application data, judged on real folders.

#include "platform/program_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "support/temp_program_dir.h"
#include "support/test_files.h"

namespace fs = std::filesystem;

namespace {

// The second argument is never reached here, because a trial file can be made in the program's
// folder. The last check shows that the trial file is removed again, leaving the folder as it was
// found.
TEST(WindowsProgramDirectory, IsTheProgramsFolderWhenFilesCanBeMadeThere) {
    TempProgramDir program;
    const Result<Text> chosen = choose_program_directory(program.text(), "C:/unused");
    ASSERT_TRUE(chosen.ok()) << utf8_from_text(chosen.failure().describe());
    EXPECT_EQ(*chosen, program.text());
    EXPECT_TRUE(names_in(program.path()).empty()) << "the trial file stayed";
}

// When the program's folder does not exist, the chosen folder is orvanel made inside the given
// application data folder, and it must be on disk afterwards, not only named.
TEST(WindowsProgramDirectory, IsMadeInTheLocalApplicationDataOtherwise) {
    TempProgramDir folders;
    fs::create_directory(folders / "AppData");
    const Result<Text> chosen =
        choose_program_directory(folders.text() + "/missing", folders.text() + "/AppData");
    ASSERT_TRUE(chosen.ok()) << utf8_from_text(chosen.failure().describe());
    EXPECT_EQ(*chosen, folders.text() + "/AppData/orvanel");
    EXPECT_TRUE(fs::is_directory(folders / "AppData" / "orvanel"));

    // With only one argument the application data folder comes from the system, so only the
    // trailing name can be checked.
    const Result<Text> from_the_system = choose_program_directory(folders.text() + "/missing");
    ASSERT_TRUE(from_the_system.ok()) << utf8_from_text(from_the_system.failure().describe());
    EXPECT_TRUE(from_the_system->ends_with("/orvanel")) << *from_the_system;
}

// A plain file named AppData stands where the folder would be, so orvanel cannot be made under it.
// The failure names the folder it could not make and carries the system's nonzero error code.
TEST(WindowsProgramDirectory, IsNoneWhenNeitherFolderCanBeHad) {
    TempProgramDir folders;
    write_bytes(folders / "AppData", "a file where the folder should be");
    const Result<Text> chosen =
        choose_program_directory(folders.text() + "/missing", folders.text() + "/AppData");
    ASSERT_FALSE(chosen.ok());
    EXPECT_NE(chosen.failure().system_code, 0);
    EXPECT_EQ(chosen.failure().kind, FailureKind::unwritable);
    EXPECT_EQ(chosen.failure().file, folders.text() + "/AppData/orvanel");
}

}  // namespace
