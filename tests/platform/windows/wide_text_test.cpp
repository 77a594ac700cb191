// Paths and texts crossing to Windows' wide-character interfaces, against the real file system
// (under Wine in the tests): a file made under a Chinese name is found under that name.

#include "platform/windows/wide_text.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/row_name.h"

namespace {

// One conversion row: name labels the test instance, and text and wide must turn into each other
// exactly, in both directions.
struct WideCase {
    const char* name;
    Text text;
    std::wstring wide;
};

class WideText : public testing::TestWithParam<WideCase> {};

// Checking both directions means that a conversion which drops or alters a character fails at
// least one of the two expectations.
TEST_P(WideText, ConvertsBothWays) {
    EXPECT_EQ(wide_from_text(GetParam().text), GetParam().wide);
    EXPECT_EQ(text_from_wide(GetParam().wide), GetParam().text);
}

// The emoji lies beyond sixteen bits, so its wide form needs two wide characters, a surrogate
// pair. The empty row checks that nothing converts to nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, WideText,
    testing::Values(WideCase{"empty", "", L""}, WideCase{"ascii", "C:\\a\\1.bmp", L"C:\\a\\1.bmp"},
                    WideCase{"program_folder", "保存图片", L"\u4FDD\u5B58\u56FE\u7247"},
                    WideCase{"emoji_as_a_surrogate_pair", "😀", L"\xD83D\xDE00"},
                    WideCase{"euro_sign", "€", L"\u20AC"}),
    RowName());

// Malformed input is not refused; each broken piece becomes the replacement text. A lone
// surrogate, high or low, gives one replacement each, and the byte \xFF, which starts no
// character, becomes U+FFFD on the wide side.
TEST(WideText, MalformedInputBecomesReplacements) {
    const Text replacement = "\x84\x31\xA4\x37";
    // The literal is split because 'b' is a hex digit; written together, it would be read as part
    // of the \x escape.
    EXPECT_EQ(text_from_wide(L"a\xD83D"
                             L"b"),
              "a" + replacement + "b");
    // The explicit length 2 keeps the trailing null inside the string, so both wide characters
    // reach the conversion and the expected result is two replacements.
    EXPECT_EQ(text_from_wide(std::wstring(L"\xDE00\0", 2)), replacement + replacement);
    EXPECT_EQ(wide_from_text("\xFF"), L"\uFFFD");
}

// The process id keeps concurrent runs out of each other's folder, and CREATE_NEW fails if the
// file is already there. The name is read back through a wildcard search, so it comes from the
// file system rather than from the path built here.
TEST(WideText, AFileMadeUnderAChineseNameIsFoundUnderIt) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("orvanel-wide-" + std::to_string(GetCurrentProcessId()));
    std::filesystem::create_directories(folder);
    const Text name = "默认主图 1 😀.jpg";
    const std::wstring path = folder.wstring() + L"\\" + wide_from_text(name);
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
    CloseHandle(file);

    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((folder.wstring() + L"\\*.jpg").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE) << GetLastError();
    FindClose(search);
    EXPECT_EQ(text_from_wide(found.cFileName), name);
    std::filesystem::remove_all(folder);
}

}  // namespace
