#include "platform/profile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/row_name.h"
#include "support/temp_program_dir.h"

namespace {

class Profile : public testing::Test {
  protected:
    void write_raw(const std::string& bytes) {
        std::ofstream(dir_ / "settings.ini", std::ios::binary) << bytes;
    }
    std::string read_raw() const {
        std::ifstream in(dir_ / "settings.ini", std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    Text file() const { return dir_.text() + "/settings.ini"; }

    TempProgramDir dir_;
};

TEST_F(Profile, MissingFileSectionOrKeyReadsEmpty) {
    EXPECT_EQ(read_profile_string(file(), "s", "k"), "");
    write_raw("[s]\r\nk=v\r\n");
    EXPECT_EQ(read_profile_string(file(), "other", "k"), "");
    EXPECT_EQ(read_profile_string(file(), "s", "other"), "");
    EXPECT_EQ(read_profile_string(file(), "s", "k"), "v");
}

struct ReadCase {
    const char* name;
    std::string file_bytes;
    Text section;
    Text key;
    Text expected;
    friend void PrintTo(const ReadCase& row, std::ostream* out) { *out << row.name; }
};

class ProfileRead : public Profile, public testing::WithParamInterface<ReadCase> {};

TEST_P(ProfileRead, FindsTheValue) {
    write_raw(GetParam().file_bytes);
    EXPECT_EQ(read_profile_string(file(), GetParam().section, GetParam().key), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ProfileRead,
    testing::Values(ReadCase{"names_ignore_ascii_case", "[Today]\r\nUpdated=yes\r\n", "TODAY",
                             "updated", "yes"},
                    ReadCase{"chinese_names", "[今日更新]\r\n更新与否=2014年07月04日\r\n",
                             "今日更新", "更新与否", "2014年07月04日"},
                    ReadCase{"spaces_and_tabs_around_names_and_value",
                             "  [ s ]  \n \tk\t =  v w \t\n", "s", "k", "v w"},
                    ReadCase{"first_section_wins", "[s]\nk=1\n[s]\nk=2\n", "s", "k", "1"},
                    ReadCase{"key_of_another_section_not_taken", "[a]\nk=1\n[b]\nj=2\n", "b", "k",
                             ""},
                    ReadCase{"first_key_wins", "[s]\nk=1\nk=2\n", "s", "k", "1"},
                    ReadCase{"double_quotes_removed", "[s]\nk=\"a b\"\n", "s", "k", "a b"},
                    ReadCase{"single_quotes_removed", "[s]\nk='a'\n", "s", "k", "a"},
                    ReadCase{"unmatched_quote_kept", "[s]\nk=\"a\n", "s", "k", "\"a"},
                    ReadCase{"comment_line_is_no_key", "[s]\n;k=1\nk=2\n", "s", "k", "2"},
                    ReadCase{"value_with_equals", "[s]\nk=a=b\n", "s", "k", "a=b"},
                    ReadCase{"last_line_without_break", "[s]\nk=v", "s", "k", "v"},
                    ReadCase{"empty_value", "[s]\nk=\n", "s", "k", ""},
                    ReadCase{"trail_byte_letter_not_folded", "[s]\n\x81\x41=1\n\x81\x61=2\n", "s",
                             "\x81\x61", "2"}),
    RowName());

TEST_F(Profile, ReadIsCutToTheBufferWithoutSplittingACharacter) {
    write_raw("[s]\nk=" + std::string(10, 'a') + "\n[t]\nk=abc汉\n");
    EXPECT_EQ(read_profile_string(file(), "s", "k"), std::string(10, 'a'));
    EXPECT_EQ(read_profile_string(file(), "s", "k", 6), "aaaaa");
    EXPECT_EQ(read_profile_string(file(), "t", "k", 5), "abc");
    EXPECT_EQ(read_profile_string(file(), "t", "k", 6), "abc汉");
    EXPECT_EQ(read_profile_string(file(), "t", "k", 0), "");
}

TEST_F(Profile, DefaultBufferKeepsTenThousandTwoHundredThirtyNineBytes) {
    write_raw("[s]\nk=" + std::string(20000, 'x') + "\n");
    EXPECT_EQ(read_profile_string(file(), "s", "k").size(), kProfileReadBufferSize - 1);
}

TEST_F(Profile, FirstWriteCreatesFileAndSection) {
    ASSERT_TRUE(write_profile_string(file(), "今日更新", "更新与否", "2014年07月04日"));
    const Text expected = "[今日更新]\r\n更新与否=2014年07月04日\r\n";
    EXPECT_EQ(read_raw(), expected);  // the program's own bytes, GB18030
    ASSERT_TRUE(write_profile_string(file(), "今日更新", "更新官网", "http://a/"));
    EXPECT_EQ(read_raw(), expected + "更新官网=http://a/\r\n");
    EXPECT_EQ(read_profile_string(file(), "今日更新", "更新与否"), "2014年07月04日");
}

struct WriteCase {
    const char* name;
    std::string before;
    Text section;
    Text key;
    Text value;
    std::string after;
    friend void PrintTo(const WriteCase& row, std::ostream* out) { *out << row.name; }
};

class ProfileWrite : public Profile, public testing::WithParamInterface<WriteCase> {};

TEST_P(ProfileWrite, ChangesOnlyWhatItMust) {
    write_raw(GetParam().before);
    ASSERT_TRUE(write_profile_string(file(), GetParam().section, GetParam().key, GetParam().value));
    EXPECT_EQ(read_raw(), GetParam().after);
    EXPECT_EQ(read_profile_string(file(), GetParam().section, GetParam().key), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ProfileWrite,
    testing::Values(
        WriteCase{"value_replaced_in_place", "; note\n[S]\r\nK = old \r\nj=1\n\n[t]\nk=x", "s", "k",
                  "new", "; note\n[S]\r\nk=new\r\nj=1\n\n[t]\nk=x"},
        WriteCase{"key_added_after_last_line_of_section", "[s]\nj=1\n\n\n[t]\nk=x\n", "s", "k", "v",
                  "[s]\nj=1\nk=v\r\n\n\n[t]\nk=x\n"},
        WriteCase{"key_added_to_last_section_without_break", "[s]\nj=1", "s", "k", "v",
                  "[s]\nj=1\r\nk=v\r\n"},
        WriteCase{"section_appended", "[a]\nk=1\n", "b", "k", "2", "[a]\nk=1\n[b]\r\nk=2\r\n"},
        WriteCase{"section_appended_after_unterminated_line", "x", "b", "k", "2",
                  "x\r\n[b]\r\nk=2\r\n"},
        WriteCase{"empty_section_gets_its_key", "[s]\n[t]\n", "s", "k", "v", "[s]\nk=v\r\n[t]\n"},
        WriteCase{"only_first_of_two_sections_changed", "[s]\nk=1\n[s]\nk=2\n", "s", "k", "3",
                  "[s]\nk=3\n[s]\nk=2\n"}),
    RowName());

TEST_F(Profile, RefusesWhatCannotStandOnOneLine) {
    write_raw("[s]\nk=v\n");
    for (const auto& [section, key, value] :
         std::vector<std::tuple<Text, Text, Text>>{{"s", "k", "a\r\n[x]\r\ny=z"},
                                                   {"s", "k\nj", "v"},
                                                   {"s]", "k", "v"},
                                                   {"s", "a=b", "v"},
                                                   {"", "k", "v"},
                                                   {"s", " ", "v"}}) {
        const Done written = write_profile_string(file(), section, key, value);
        ASSERT_FALSE(written) << key << value;
        EXPECT_EQ(written.failure().system_code, EINVAL) << key << value;
    }
    EXPECT_EQ(read_raw(), "[s]\nk=v\n");
}

TEST_F(Profile, WriteIntoAMissingFolderFails) {
    const Done written = write_profile_string(dir_.text() + "/missing/settings.ini", "s", "k", "v");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.failure().system_code, ENOENT);
}

}  // namespace
