#include "platform/profile.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

#include "platform/files.h"

namespace {

struct Line {
    Text content;  // without its line break
    Text ending;   // "\r\n", "\n" or, on the last line, nothing
};

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

Text trimmed(const Text& text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && is_blank(text[first])) {
        ++first;
    }
    while (last > first && is_blank(text[last - 1])) {
        --last;
    }
    return text.substr(first, last - first);
}

// ASCII letters only: both bytes of a two-byte character compare exactly, so a trail byte that
// happens to be a letter is never folded.
bool same_name(const Text& a, const Text& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x >= 0x80 || y >= 0x80) {
            if (x != y || i + 1 >= a.size() || a[i + 1] != b[i + 1]) {
                return false;
            }
            ++i;
            continue;
        }
        const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
        if (lower(x) != lower(y)) {
            return false;
        }
    }
    return true;
}

std::vector<Line> lines_of(const ByteBlock& bytes) {
    // A zero byte ends the text, as it would for any text read from the file.
    const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    const Text text(bytes.begin(), end);
    std::vector<Line> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t newline = text.find('\n', at);
        if (newline == Text::npos) {
            lines.push_back({text.substr(at), {}});
            break;
        }
        const bool crlf = newline > at && text[newline - 1] == '\r';
        const std::size_t content_end = crlf ? newline - 1 : newline;
        lines.push_back({text.substr(at, content_end - at), crlf ? "\r\n" : "\n"});
        at = newline + 1;
    }
    return lines;
}

// The section name of a "[name]" line.
std::optional<Text> section_of(const Text& line) {
    const Text text = trimmed(line);
    if (text.empty() || text.front() != '[') {
        return std::nullopt;
    }
    const std::size_t close = text.find(']');
    return trimmed(text.substr(1, close == Text::npos ? Text::npos : close - 1));
}

struct KeyLine {
    Text key;
    Text value;
};

std::optional<KeyLine> key_line_of(const Text& line) {
    const Text text = trimmed(line);
    const std::size_t equals = text.find('=');
    if (text.empty() || text.front() == ';' || equals == Text::npos) {
        return std::nullopt;
    }
    return KeyLine{trimmed(text.substr(0, equals)), trimmed(text.substr(equals + 1))};
}

// Lines [first, last) of the first section of that name: first is its header line.
struct SectionRange {
    std::size_t header;
    std::size_t end;
};

std::optional<SectionRange> find_section(const std::vector<Line>& lines, const Text& section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto name = section_of(lines[i].content);
        if (name && same_name(*name, section)) {
            std::size_t end = i + 1;
            while (end < lines.size() && !section_of(lines[end].content)) {
                ++end;
            }
            return SectionRange{i, end};
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> find_key(const std::vector<Line>& lines, const SectionRange& range,
                                    const Text& key) {
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        const auto entry = key_line_of(lines[i].content);
        if (entry && same_name(entry->key, key)) {
            return i;
        }
    }
    return std::nullopt;
}

Text unquoted(const Text& value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// Cuts to at most `limit` bytes without splitting a two-byte character.
Text cut_to(const Text& value, std::size_t limit) {
    std::size_t kept = 0;
    while (kept < value.size()) {
        const std::size_t step = static_cast<unsigned char>(value[kept]) >= 0x80 ? 2 : 1;
        if (kept + step > limit) {
            break;
        }
        kept += step;
    }
    return value.substr(0, std::min(kept, value.size()));
}

bool has_line_break(const Text& text) {
    return text.find_first_of("\r\n") != Text::npos;
}

}  // namespace

Text read_profile_string(const Text& file, const Text& section, const Text& key,
                         std::size_t buffer_size) {
    if (buffer_size == 0) {
        return {};
    }
    const std::vector<Line> lines = lines_of(read_whole_file(file));
    const auto range = find_section(lines, section);
    if (!range) {
        return {};
    }
    const auto at = find_key(lines, *range, key);
    if (!at) {
        return {};
    }
    return cut_to(unquoted(key_line_of(lines[*at].content)->value), buffer_size - 1);
}

Done write_profile_string(const Text& file, const Text& section, const Text& key,
                          const Text& value) {
    const Text section_name = trimmed(section);
    const Text key_name = trimmed(key);
    if (section_name.empty() || key_name.empty() || has_line_break(section) ||
        has_line_break(key) || has_line_break(value) || section.find(']') != Text::npos ||
        key.find('=') != Text::npos || key_name.front() == '[' || key_name.front() == ';') {
        return make_failure(FailureKind::refused, file, "无法存为一行", EINVAL);
    }

    std::vector<Line> lines = lines_of(read_whole_file(file));
    const Text entry = key_name + "=" + value;
    const auto range = find_section(lines, section_name);
    if (!range) {
        if (!lines.empty() && lines.back().ending.empty()) {
            lines.back().ending = "\r\n";
        }
        lines.push_back({"[" + section_name + "]", "\r\n"});
        lines.push_back({entry, "\r\n"});
    } else if (const auto at = find_key(lines, *range, key_name)) {
        lines[*at].content = entry;
    } else {
        // After the section's last non-blank line, so blank lines before the next section stay
        // where they are.
        std::size_t insert_at = range->end;
        while (insert_at > range->header + 1 && trimmed(lines[insert_at - 1].content).empty()) {
            --insert_at;
        }
        if (lines[insert_at - 1].ending.empty()) {
            lines[insert_at - 1].ending = "\r\n";
        }
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insert_at), Line{entry, "\r\n"});
    }

    Text text;
    for (const Line& line : lines) {
        text += line.content + line.ending;
    }
    const ByteBlock bytes(text.begin(), text.end());
    return write_file_atomically(file, view_of(bytes));
}
