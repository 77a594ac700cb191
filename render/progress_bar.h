#pragma once
// A command's progress on its terminal.

#include <cstddef>
#include <cstdio>

// A bar redrawn in place on a terminal; nothing at all anywhere else.
class ProgressBar {
  public:
    explicit ProgressBar(std::FILE* stream);

    bool shown() const { return shown_; }
    void draw(std::size_t done, std::size_t total) const;
    // Leaves the line empty for what is written next.
    void clear() const;

  private:
    std::FILE* stream_;
    bool shown_;
};
