// Where the program keeps its files: beside itself in a folder it may write, else in the user's
// data folder, judged on real folders with ordinary users' permissions.

#include "platform/program_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "platform/codepage.h"
#include "support/ordinary_file_permissions.h"
#include "support/row_name.h"
#include "support/temp_program_dir.h"
#include "support/test_files.h"

namespace fs = std::filesystem;

namespace {

struct DataFolderCase {
    const char* name;
    const char* xdg_data_home;
    const char* home;
    const char* folder;
    friend void PrintTo(const DataFolderCase& row, std::ostream* out) { *out << row.name; }
};

class UserDataProgramDirectory : public testing::TestWithParam<DataFolderCase> {};

TEST_P(UserDataProgramDirectory, FollowsTheBaseDirectoryRules) {
    EXPECT_EQ(user_data_program_directory(GetParam().xdg_data_home, GetParam().home),
              GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(
    ProgramDirectory, UserDataProgramDirectory,
    testing::Values(DataFolderCase{"DataHomeSet", "/d/data", "/home/u", "/d/data/orvanel"},
                    DataFolderCase{"DataHomeUnset", nullptr, "/home/u",
                                   "/home/u/.local/share/orvanel"},
                    DataFolderCase{"DataHomeEmpty", "", "/home/u", "/home/u/.local/share/orvanel"},
                    DataFolderCase{"DataHomeRelativeIsIgnored", "data", "/home/u",
                                   "/home/u/.local/share/orvanel"},
                    DataFolderCase{"NoHomeEither", nullptr, nullptr, ""},
                    DataFolderCase{"RelativeHome", nullptr, "home", ""}),
    RowName());

// A program folder, a home and what the choice made of them. The folder's permissions are those
// an installed copy has; the checks run with an ordinary user's permissions, also for root.
class ChoosingTheProgramDirectory : public testing::Test {
  protected:
    ChoosingTheProgramDirectory() {
        fs::create_directories(program_folder());
        fs::create_directories(home());
    }
    ~ChoosingTheProgramDirectory() override {
        // Read-only folders are opened again so the temporary folder can be removed.
        for (const fs::path& folder : {program_folder(), home()}) {
            std::error_code ignored;
            fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }

    fs::path program_folder() const { return dir.path() / u8"程序"; }
    fs::path home() const { return dir / "home"; }
    Text text_of(const fs::path& path) const { return text_from_utf8(path.string()); }
    void make_read_only(const fs::path& folder) const {
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    }
    Result<Text> choose(const char* xdg_data_home) const {
        const OrdinaryFilePermissions as_a_user;
        EXPECT_TRUE(as_a_user.in_force());
        return choose_program_directory(text_of(program_folder()), xdg_data_home, home().c_str());
    }

    static std::string why(const Result<Text>& chosen) {
        return utf8_from_text(chosen.failure().describe());
    }

    TempProgramDir dir;
};

TEST_F(ChoosingTheProgramDirectory, IsTheProgramsOwnFolderWhileItIsWritable) {
    const Result<Text> chosen = choose(nullptr);
    ASSERT_TRUE(chosen.ok()) << why(chosen);
    EXPECT_EQ(*chosen, text_of(program_folder()));
    EXPECT_TRUE(names_in(home()).empty()) << "nothing is made in the user's data folder";
}

TEST_F(ChoosingTheProgramDirectory, IsTheUsersDataFolderMadePrivateWhenTheProgramsIsReadOnly) {
    make_read_only(program_folder());
    const Result<Text> chosen = choose(nullptr);
    const fs::path expected = home() / ".local" / "share" / "orvanel";
    ASSERT_TRUE(chosen.ok()) << why(chosen);
    ASSERT_EQ(*chosen, text_of(expected));
    for (const fs::path& made : {home() / ".local", home() / ".local" / "share", expected}) {
        ASSERT_TRUE(fs::is_directory(made)) << made;
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
    }
}

TEST_F(ChoosingTheProgramDirectory, FollowsAnAbsoluteDataHomeAndKeepsAnExistingFolder) {
    make_read_only(program_folder());
    const fs::path data_home = dir / "data";
    fs::create_directories(data_home / "orvanel");
    write_bytes(data_home / "orvanel" / "kept", "x");
    const Result<Text> chosen = choose(data_home.c_str());
    ASSERT_TRUE(chosen.ok()) << why(chosen);
    EXPECT_EQ(*chosen, text_of(data_home / "orvanel"));
    EXPECT_EQ(content_of(data_home / "orvanel" / "kept"), "x");
}

TEST_F(ChoosingTheProgramDirectory, IgnoresARelativeDataHome) {
    make_read_only(program_folder());
    const Result<Text> chosen = choose("data");
    ASSERT_TRUE(chosen.ok()) << why(chosen);
    EXPECT_EQ(*chosen, text_of(home() / ".local" / "share" / "orvanel"));
}

TEST_F(ChoosingTheProgramDirectory, IsTheUsersDataFolderWhenTheProgramsIsMissing) {
    fs::remove(program_folder());
    const Result<Text> chosen = choose(nullptr);
    ASSERT_TRUE(chosen.ok()) << why(chosen);
    EXPECT_EQ(*chosen, text_of(home() / ".local" / "share" / "orvanel"));
}

TEST_F(ChoosingTheProgramDirectory, IsNoneWithTheReasonWhenTheDataFolderCannotBeMade) {
    make_read_only(program_folder());
    make_read_only(home());
    const Result<Text> chosen = choose(nullptr);
    ASSERT_FALSE(chosen.ok());
    EXPECT_EQ(chosen.failure().system_code, EACCES);
    EXPECT_EQ(chosen.failure().kind, FailureKind::unwritable);
    // The first folder that could not be made, under the read-only home.
    EXPECT_EQ(chosen.failure().file, text_of(home() / ".local"));
}

TEST_F(ChoosingTheProgramDirectory, IsNoneWhenAFileStandsWhereTheDataFolderGoes) {
    make_read_only(program_folder());
    const fs::path data_home = dir / "data";
    fs::create_directories(data_home);
    write_bytes(data_home / "orvanel", "not a folder");
    const Result<Text> chosen = choose(data_home.c_str());
    ASSERT_FALSE(chosen.ok());
    EXPECT_NE(chosen.failure().system_code, 0);
    EXPECT_EQ(chosen.failure().kind, FailureKind::unwritable);
    EXPECT_EQ(chosen.failure().file, text_of(data_home / "orvanel"));
}

TEST_F(ChoosingTheProgramDirectory, IsNoneWithoutAHomeForAReadOnlyProgram) {
    make_read_only(program_folder());
    const OrdinaryFilePermissions as_a_user;
    const Result<Text> chosen =
        choose_program_directory(text_of(program_folder()), nullptr, nullptr);
    ASSERT_FALSE(chosen.ok());
    EXPECT_EQ(chosen.failure().system_code, ENOENT);
    EXPECT_EQ(chosen.failure().kind, FailureKind::system);
}

}  // namespace
