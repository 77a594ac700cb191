// Writes text/gb18030_tables.inc, the program's code page tables, from the C library's GB18030
// converter (Linux) and the supplement below. Refuses (exit 1) when the result would not be a
// one-to-one mapping of every Unicode character, or when the characters past U+FFFF do not follow
// their codes in order, as the tables assume.
//   make_gb18030_tables > text/gb18030_tables.inc

#include <errno.h>
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The C library follows the 2022 edition of the code page: 18 former private-use slots went to
// standard characters, and six two-byte codes that the standard gives to private-use characters
// decode to the extension B characters that have four-byte codes of their own. That leaves 24
// private-use characters without a code. The supplement gives them the codes the standard assigns
// (the 2022 four-byte codes, or the six two-byte codes) and gives those six extension B characters
// back their own four-byte codes, so every character survives a round trip and every code means
// one character.
struct SupplementRow {
    char32_t code_point;
    std::string_view code;
};

constexpr SupplementRow kSupplement[] = {
    {0xE78D, "\x84\x31\x82\x36"},  {0xE78E, "\x84\x31\x82\x37"},  {0xE78F, "\x84\x31\x82\x38"},
    {0xE790, "\x84\x31\x82\x39"},  {0xE791, "\x84\x31\x83\x30"},  {0xE792, "\x84\x31\x83\x31"},
    {0xE793, "\x84\x31\x83\x32"},  {0xE794, "\x84\x31\x83\x33"},  {0xE795, "\x84\x31\x83\x34"},
    {0xE796, "\x84\x31\x83\x35"},  {0xE816, "\xFE\x51"},          {0xE817, "\xFE\x52"},
    {0xE818, "\xFE\x53"},          {0xE81E, "\x82\x35\x90\x37"},  {0xE826, "\x82\x35\x90\x38"},
    {0xE82B, "\x82\x35\x90\x39"},  {0xE82C, "\x82\x35\x91\x30"},  {0xE831, "\xFE\x6C"},
    {0xE832, "\x82\x35\x91\x31"},  {0xE83B, "\xFE\x76"},          {0xE843, "\x82\x35\x91\x32"},
    {0xE854, "\x82\x35\x91\x33"},  {0xE855, "\xFE\x91"},          {0xE864, "\x82\x35\x91\x34"},
    {0x20087, "\x95\x32\x90\x31"}, {0x20089, "\x95\x32\x90\x33"}, {0x200CC, "\x95\x32\x97\x30"},
    {0x215D7, "\x95\x36\xB9\x37"}, {0x2298F, "\x96\x30\xBA\x35"}, {0x241FE, "\x96\x35\xB6\x30"},
};

// Index of the four-byte code 84 31 A4 39, the last below U+10000, and of 90 30 81 30, U+10000's.
constexpr std::uint32_t kBasicPlaneFourByteCodes = 39420;
constexpr std::uint32_t kSupplementaryPlanesIndex = 189000;

class Converter {
  public:
    Converter(const char* to, const char* from) : descriptor_(iconv_open(to, from)) {}
    ~Converter() {
        if (available()) {
            iconv_close(descriptor_);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool available() const { return descriptor_ != reinterpret_cast<iconv_t>(-1); }

    // The whole input converted, or nothing when the converter rejects any of it.
    std::optional<std::string> convert(std::string_view input) const {
        std::string output(16, '\0');
        char* in = const_cast<char*>(input.data());
        std::size_t in_left = input.size();
        char* out = output.data();
        std::size_t out_left = output.size();
        iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(descriptor_, &in, &in_left, &out, &out_left) == static_cast<std::size_t>(-1)) {
            return std::nullopt;
        }
        output.resize(output.size() - out_left);
        return output;
    }

  private:
    iconv_t descriptor_;
};

std::string utf8_of(char32_t code_point) {
    std::string utf8;
    if (code_point < 0x800) {
        utf8 += {static_cast<char>(0xC0 | code_point >> 6),
                 static_cast<char>(0x80 | (code_point & 0x3F))};
    } else if (code_point < 0x10000) {
        utf8 += {static_cast<char>(0xE0 | code_point >> 12),
                 static_cast<char>(0x80 | (code_point >> 6 & 0x3F)),
                 static_cast<char>(0x80 | (code_point & 0x3F))};
    } else {
        utf8 += {static_cast<char>(0xF0 | code_point >> 18),
                 static_cast<char>(0x80 | (code_point >> 12 & 0x3F)),
                 static_cast<char>(0x80 | (code_point >> 6 & 0x3F)),
                 static_cast<char>(0x80 | (code_point & 0x3F))};
    }
    return utf8;
}

std::optional<char32_t> code_point_of(const std::string& utf8) {
    const auto byte = [&](std::size_t i) { return static_cast<char32_t>(utf8[i] & 0x3F); };
    const auto lead = static_cast<unsigned char>(utf8.empty() ? 0 : utf8[0]);
    if (utf8.size() == 2 && lead >= 0xC0) {
        return (lead & 0x1Fu) << 6 | byte(1);
    }
    if (utf8.size() == 3 && lead >= 0xE0) {
        return (lead & 0x0Fu) << 12 | byte(1) << 6 | byte(2);
    }
    if (utf8.size() == 4 && lead >= 0xF0) {
        return (lead & 0x07u) << 18 | byte(1) << 12 | byte(2) << 6 | byte(3);
    }
    return std::nullopt;
}

std::string four_byte_code(std::uint32_t index) {
    std::string code(4, '\0');
    code[3] = static_cast<char>(0x30 + index % 10);
    index /= 10;
    code[2] = static_cast<char>(0x81 + index % 126);
    index /= 126;
    code[1] = static_cast<char>(0x30 + index % 10);
    code[0] = static_cast<char>(0x81 + index / 10);
    return code;
}

class CodePage {
  public:
    bool available() const { return decoder_.available() && encoder_.available(); }

    // The one character a code stands for, or nothing when it is no valid code.
    std::optional<char32_t> character_of(const std::string& code) const {
        for (const SupplementRow& row : kSupplement) {
            if (row.code == code) {
                return row.code_point;
            }
        }
        const std::optional<std::string> utf8 = decoder_.convert(code);
        return utf8 ? code_point_of(*utf8) : std::nullopt;
    }

    std::optional<std::string> code_of(char32_t code_point) const {
        for (const SupplementRow& row : kSupplement) {
            if (row.code_point == code_point) {
                return std::string(row.code);
            }
        }
        return encoder_.convert(utf8_of(code_point));
    }

  private:
    Converter decoder_{"UTF-8", "GB18030"};
    Converter encoder_{"GB18030", "UTF-8"};
};

struct Run {
    std::uint32_t first_index;
    char32_t first_code_point;
    std::uint32_t count;
};

bool fail(const char* what, char32_t code_point) {
    std::fprintf(stderr, "U+%04X %s\n", static_cast<unsigned>(code_point), what);
    return false;
}

}  // namespace

int main() {
    const CodePage code_page;
    if (!code_page.available()) {
        std::fprintf(stderr, "the C library has no GB18030 converter\n");
        return 1;
    }
    // Which code each character below U+10000 was read from, to prove the mapping one-to-one.
    std::vector<std::string> read_from(0x10000);
    bool one_to_one = true;
    const auto record = [&](char32_t code_point, const std::string& code) {
        if (code_point >= read_from.size()) {
            one_to_one = fail("is read from a code below U+10000's", code_point);
        } else if (!read_from[code_point].empty()) {
            one_to_one = fail("is read from two codes", code_point);
        } else {
            read_from[code_point] = code;
        }
    };

    std::printf("// Made by make_gb18030_tables from the C library's converter: do not edit.\n");
    std::printf(
        "// Two-byte codes, 190 per lead byte 0x81..0xFE (trails 0x40..0x7E, 0x80..0xFE);"
        " 0 where a code is invalid.\n");
    std::printf("constexpr std::uint16_t kTwoByteCharacters[126 * 190] = {\n");
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        std::printf("    // lead 0x%02X\n", lead);
        for (unsigned trail = 0x40, slot = 0; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) {
                continue;
            }
            const std::string code{static_cast<char>(lead), static_cast<char>(trail)};
            const std::optional<char32_t> code_point = code_page.character_of(code);
            if (code_point) {
                record(*code_point, code);
            }
            const bool line_ends = ++slot % 10 == 0 || trail == 0xFE;
            std::printf("%s0x%04X,%s", slot % 10 == 1 ? "    " : "",
                        static_cast<unsigned>(code_point.value_or(0)), line_ends ? "\n" : " ");
        }
    }
    std::printf("};\n\n");

    std::vector<Run> runs;
    for (std::uint32_t index = 0; index < kBasicPlaneFourByteCodes; ++index) {
        const std::string code = four_byte_code(index);
        const std::optional<char32_t> code_point = code_page.character_of(code);
        if (!code_point) {
            continue;
        }
        record(*code_point, code);
        if (!runs.empty() && runs.back().first_index + runs.back().count == index &&
            runs.back().first_code_point + runs.back().count == *code_point) {
            ++runs.back().count;
        } else {
            runs.push_back({index, *code_point, 1});
        }
    }
    std::printf(
        "// Four-byte codes below U+10000: runs of consecutive codes for consecutive"
        " characters.\n");
    std::printf("constexpr FourByteRun kFourByteRuns[] = {\n");
    for (const Run& run : runs) {
        std::printf("    {%u, 0x%04X, %u},\n", run.first_index,
                    static_cast<unsigned>(run.first_code_point), run.count);
    }
    std::printf("};\n");

    for (char32_t code_point = 0x80; code_point < 0x10000; ++code_point) {
        if ((code_point < 0xD800 || code_point > 0xDFFF) &&
            code_page.code_of(code_point) != read_from[code_point]) {
            one_to_one = fail("is written as a code that reads back otherwise", code_point);
        }
    }
    for (char32_t code_point = 0x10000; code_point <= 0x10FFFF; ++code_point) {
        const std::string code = four_byte_code(kSupplementaryPlanesIndex + code_point - 0x10000);
        if (code_page.code_of(code_point) != code || code_page.character_of(code) != code_point) {
            one_to_one = fail("does not have the code that follows its place", code_point);
        }
    }
    return one_to_one ? 0 : 1;
}
