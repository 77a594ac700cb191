// The committed code page tables must be what their maker makes from this system's C library:
// the maker proves the mapping one-to-one, and a C library whose tables changed shows here.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

std::string output_of(const char* command) {
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command, "r"), pclose);
    if (!pipe) {
        return {};
    }
    std::string output;
    char buffer[65536];
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) {
        output.append(buffer, read);
    }
    return output;
}

TEST(Gb18030Tables, AreWhatTheMakerMakesFromTheCLibrary) {
    std::ifstream committed(ORVANEL_GB18030_TABLES);
    std::stringstream tables;
    tables << committed.rdbuf();
    ASSERT_FALSE(tables.str().empty());
    EXPECT_TRUE(output_of(ORVANEL_GB18030_TABLE_MAKER) == tables.str())
        << "run make_gb18030_tables > text/gb18030_tables.inc";
}

}  // namespace
