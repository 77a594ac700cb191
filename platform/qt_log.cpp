#include <QLoggingCategory>
#include <array>
#include <memory>

#include "platform/log.h"
#include "platform/qt_text.h"

namespace {

constexpr std::size_t kCategories = static_cast<std::size_t>(LogCategory::skin) + 1;

// Info lines are below the categories' default threshold (warnings), so nothing is written until
// a rule turns a category on; the program writes no warnings of its own.
const QLoggingCategory& qt_category(LogCategory category) {
    static const auto all = [] {
        std::array<std::unique_ptr<const QLoggingCategory>, kCategories> made;
        for (std::size_t i = 0; i < kCategories; ++i) {
            made[i] = std::make_unique<const QLoggingCategory>(
                log_category_name(static_cast<LogCategory>(i)).data(), QtWarningMsg);
        }
        return made;
    }();
    return *all[static_cast<std::size_t>(category)];
}

}  // namespace

bool log_enabled(LogCategory category) {
    return qt_category(category).isInfoEnabled();
}

void log_line(LogCategory category, std::string_view line) {
    const QLoggingCategory& qt = qt_category(category);
    if (qt.isInfoEnabled()) {
        qCInfo(qt).noquote() << qstring_from_text(Text(line));
    }
}
