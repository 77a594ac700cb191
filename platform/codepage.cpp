#include "platform/codepage.h"

#include <errno.h>
#include <iconv.h>

#include <algorithm>
#include <array>
#include <optional>

#include "text/char_walk.h"

namespace {

constexpr std::string_view kUtf8Replacement = "\xEF\xBF\xBD";         // U+FFFD in UTF-8
constexpr std::string_view kGb18030Replacement = "\x84\x31\xA4\x37";  // U+FFFD in GB18030

// Without the C library's converter (a system lacking its code-page modules) ASCII still passes
// and every other byte is shown as replaced rather than dropped.
std::string replace_non_ascii(std::string_view input, std::string_view replacement) {
    std::string output;
    for (const char byte : input) {
        if (static_cast<unsigned char>(byte) < 0x80) {
            output.push_back(byte);
        } else {
            output += replacement;
        }
    }
    return output;
}

// One conversion descriptor per direction and thread: opening one costs far more than most
// conversions, and a descriptor carries shift state, so threads must not share it.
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

    // Every byte the descriptor rejects, also a sequence cut off at the end, becomes one
    // `replacement`, and the conversion resumes at the byte after it.
    std::string convert(std::string_view input, std::string_view replacement) const {
        if (!available()) {
            return replace_non_ascii(input, replacement);
        }
        std::string output(input.size() * 2 + 16, '\0');
        std::size_t used = 0;
        char* in = const_cast<char*>(input.data());
        std::size_t in_left = input.size();
        iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
        while (in_left > 0) {
            char* out = output.data() + used;
            std::size_t out_left = output.size() - used;
            const std::size_t result = iconv(descriptor_, &in, &in_left, &out, &out_left);
            const int error = errno;
            used = output.size() - out_left;
            if (result != static_cast<std::size_t>(-1)) {
                break;
            }
            if (error == E2BIG || output.size() - used < replacement.size()) {
                output.resize(output.size() * 2);
                continue;
            }
            output.replace(used, replacement.size(), replacement);
            used += replacement.size();
            ++in;
            --in_left;
            iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
        }
        output.resize(used);
        return output;
    }

  private:
    iconv_t descriptor_;
};

// The C library's tables follow the 2022 edition of the code page: 18 former private-use slots
// went to standard characters, and six two-byte codes that the standard gives to private-use
// characters decode to the extension B characters that have four-byte codes of their own. That
// leaves 24 private-use characters without bytes. The supplement gives them the codes the
// standard assigns (the 2022 four-byte codes, or the six two-byte codes), and writes those six
// extension B characters with their own four-byte codes, so every character survives a round
// trip and every code means one character.
struct SupplementRow {
    std::string_view utf8;
    std::string_view gb18030;
};

constexpr SupplementRow kSupplement[] = {
    {"\xEE\x9E\x8D", "\x84\x31\x82\x36"},      // U+E78D
    {"\xEE\x9E\x8E", "\x84\x31\x82\x37"},      // U+E78E
    {"\xEE\x9E\x8F", "\x84\x31\x82\x38"},      // U+E78F
    {"\xEE\x9E\x90", "\x84\x31\x82\x39"},      // U+E790
    {"\xEE\x9E\x91", "\x84\x31\x83\x30"},      // U+E791
    {"\xEE\x9E\x92", "\x84\x31\x83\x31"},      // U+E792
    {"\xEE\x9E\x93", "\x84\x31\x83\x32"},      // U+E793
    {"\xEE\x9E\x94", "\x84\x31\x83\x33"},      // U+E794
    {"\xEE\x9E\x95", "\x84\x31\x83\x34"},      // U+E795
    {"\xEE\x9E\x96", "\x84\x31\x83\x35"},      // U+E796
    {"\xEE\xA0\x96", "\xFE\x51"},              // U+E816
    {"\xEE\xA0\x97", "\xFE\x52"},              // U+E817
    {"\xEE\xA0\x98", "\xFE\x53"},              // U+E818
    {"\xEE\xA0\x9E", "\x82\x35\x90\x37"},      // U+E81E
    {"\xEE\xA0\xA6", "\x82\x35\x90\x38"},      // U+E826
    {"\xEE\xA0\xAB", "\x82\x35\x90\x39"},      // U+E82B
    {"\xEE\xA0\xAC", "\x82\x35\x91\x30"},      // U+E82C
    {"\xEE\xA0\xB1", "\xFE\x6C"},              // U+E831
    {"\xEE\xA0\xB2", "\x82\x35\x91\x31"},      // U+E832
    {"\xEE\xA0\xBB", "\xFE\x76"},              // U+E83B
    {"\xEE\xA1\x83", "\x82\x35\x91\x32"},      // U+E843
    {"\xEE\xA1\x94", "\x82\x35\x91\x33"},      // U+E854
    {"\xEE\xA1\x95", "\xFE\x91"},              // U+E855
    {"\xEE\xA1\xA4", "\x82\x35\x91\x34"},      // U+E864
    {"\xF0\xA0\x82\x87", "\x95\x32\x90\x31"},  // U+20087
    {"\xF0\xA0\x82\x89", "\x95\x32\x90\x33"},  // U+20089
    {"\xF0\xA0\x83\x8C", "\x95\x32\x97\x30"},  // U+200CC
    {"\xF0\xA1\x97\x97", "\x95\x36\xB9\x37"},  // U+215D7
    {"\xF0\xA2\xA6\x8F", "\x96\x30\xBA\x35"},  // U+2298F
    {"\xF0\xA4\x87\xBE", "\x96\x35\xB6\x30"},  // U+241FE
};

// A piece of the input that the supplement converts instead of the C library.
struct SupplementPiece {
    std::size_t at;
    std::size_t length;
    std::string_view output;
};

std::optional<SupplementPiece> next_supplement_in_utf8(std::string_view utf8, std::size_t from) {
    // The UTF-8 forms of the supplement's characters all begin with EE or F0, which UTF-8 never
    // uses inside a character.
    constexpr std::string_view kLeads = "\xEE\xF0";
    for (std::size_t at = utf8.find_first_of(kLeads, from); at != std::string_view::npos;
         at = utf8.find_first_of(kLeads, at + 1)) {
        for (const SupplementRow& row : kSupplement) {
            if (utf8.substr(at, row.utf8.size()) == row.utf8) {
                return SupplementPiece{at, row.utf8.size(), row.gb18030};
            }
        }
    }
    return std::nullopt;
}

bool may_start_supplement_code(unsigned char byte) {
    static const std::array<bool, 256> kFirstBytes = [] {
        std::array<bool, 256> first_bytes{};
        for (const SupplementRow& row : kSupplement) {
            first_bytes[static_cast<unsigned char>(row.gb18030.front())] = true;
        }
        return first_bytes;
    }();
    return kFirstBytes[byte];
}

std::optional<SupplementPiece> next_supplement_in_text(const Text& text, std::size_t from) {
    for (std::size_t at = from; at < text.size(); at += char_width(text, at)) {
        const std::size_t width = char_width(text, at);
        if (width == 1 || !may_start_supplement_code(byte_at(text, at))) {
            continue;
        }
        for (const SupplementRow& row : kSupplement) {
            if (std::string_view(text).substr(at, width) == row.gb18030) {
                return SupplementPiece{at, width, row.utf8};
            }
        }
    }
    return std::nullopt;
}

// Converts the input piece by piece: the C library between the supplement's characters, the
// supplement for them.
template <typename Input, typename FindSupplement>
std::string convert_with_supplement(const Converter& converter, const Input& input,
                                    std::string_view replacement, FindSupplement find_supplement) {
    std::string output;
    const std::string_view all(input);
    for (std::size_t from = 0;;) {
        const std::optional<SupplementPiece> piece = find_supplement(input, from);
        const std::size_t end = piece ? piece->at : all.size();
        output += converter.convert(all.substr(from, end - from), replacement);
        if (!piece) {
            return output;
        }
        output += piece->output;
        from = piece->at + piece->length;
    }
}

bool is_ascii_without_zero(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char byte) {
        return byte != '\0' && static_cast<unsigned char>(byte) < 0x80;
    });
}

}  // namespace

std::string utf8_from_text(const Text& text) {
    if (is_ascii_without_zero(text)) {
        return text;
    }
    thread_local const Converter converter("UTF-8", "GB18030");
    return convert_with_supplement(converter, text, kUtf8Replacement, next_supplement_in_text);
}

Text text_from_utf8(std::string_view utf8) {
    if (is_ascii_without_zero(utf8)) {
        return Text(utf8);
    }
    thread_local const Converter converter("GB18030", "UTF-8");
    Text text =
        convert_with_supplement(converter, utf8, kGb18030Replacement, next_supplement_in_utf8);
    // A Text never holds a zero byte; U+0000 is the only character that gives one.
    for (std::size_t at = text.find('\0'); at != Text::npos; at = text.find('\0', at)) {
        text.replace(at, 1, kGb18030Replacement);
    }
    return text;
}
