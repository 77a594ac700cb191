/*
 * Draws a 30-character bar with counts, but only when the stream is a terminal, which isatty
 * decides once at construction.
 */
#include "render/progress_bar.h"

#include <unistd.h>

#include <string>

ProgressBar::ProgressBar(std::FILE* stream)
    : stream_(stream), shown_(isatty(fileno(stream)) != 0) {}

void ProgressBar::draw(std::size_t done, std::size_t total) const {
    if (!shown_) {
        return;
    }
    constexpr std::size_t kWidth = 30;
    // With 7 of 20 done, 7 * 30 / 20 = 10 characters are filled. A total of zero shows the bar
    // full instead of dividing.
    const std::size_t filled = total == 0 ? kWidth : done * kWidth / total;
    std::fprintf(stream_, "\r[%s%s] %zu/%zu", std::string(filled, '#').c_str(),
                 std::string(kWidth - filled, '.').c_str(), done, total);
    std::fflush(stream_);
}

void ProgressBar::clear() const {
    if (shown_) {
        // Blanks fifty columns from the line's start and returns there.
        std::fprintf(stream_, "\r%50s\r", "");
    }
}
