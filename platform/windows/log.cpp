#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/log.h"
#include "platform/windows/wide_text.h"
#include "text/gb18030.h"

namespace {

// A pattern of ORVANEL_LOG: a category's name, or its start followed by "*".
bool matches(std::string_view pattern, std::string_view name) {
    if (pattern.ends_with('*')) {
        return name.starts_with(pattern.substr(0, pattern.size() - 1));
    }
    return name == pattern;
}

std::wstring environment(const wchar_t* name) {
    const wchar_t* value = _wgetenv(name);
    return value != nullptr ? value : L"";
}

struct LogSettings {
    std::vector<bool> enabled;
    std::wstring file;
};

// Read once: the environment of a running program does not change its log.
const LogSettings& settings() {
    static const LogSettings read = [] {
        LogSettings made;
        const Text rules = text_from_wide(environment(L"ORVANEL_LOG"));
        for (int i = 0; i <= static_cast<int>(LogCategory::skin); ++i) {
            const std::string_view name = log_category_name(static_cast<LogCategory>(i));
            bool on = false;
            for (std::size_t start = 0; start <= rules.size();) {
                const std::size_t end = std::min(rules.find(',', start), rules.size());
                on = on || matches(std::string_view(rules).substr(start, end - start), name);
                start = end + 1;
            }
            made.enabled.push_back(on);
        }
        made.file = environment(L"ORVANEL_LOG_FILE");
        return made;
    }();
    return read;
}

}  // namespace

bool log_enabled(LogCategory category) {
    return settings().enabled[static_cast<std::size_t>(category)];
}

void log_line(LogCategory category, std::string_view line) {
    if (!log_enabled(category)) {
        return;
    }
    const Text whole = Text(log_category_name(category)) + ": " + Text(line);
    OutputDebugStringW((wide_from_text(whole) + L"\n").c_str());
    const LogSettings& read = settings();
    if (read.file.empty()) {
        return;
    }
    // Lines from several threads stay whole; each is appended and the file closed again, so a
    // crash right after a line still leaves it on disk.
    static std::mutex one_at_a_time;
    const std::lock_guard lock(one_at_a_time);
    std::FILE* file = _wfopen(read.file.c_str(), L"ab");
    if (file == nullptr) {
        return;
    }
    const std::string utf8 = gb18030::utf8_from_code_page(whole) + "\n";
    std::fwrite(utf8.data(), 1, utf8.size(), file);
    std::fclose(file);
}
