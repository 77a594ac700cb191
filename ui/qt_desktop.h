#pragma once
// Message boxes, the save dialog and the desktop's default handler on a Qt desktop.

#include <QString>

#include "platform/desktop.h"

class QtDesktop final : public Desktop {
  public:
    MessageAnswer message_box(const Text& text, const Text& caption, MessageButtons buttons,
                              MessageIcon icon) override;
    bool open_with_default_handler(const Text& path_or_address) override;
    std::optional<ChosenFile> choose_file_to_save(const Text& title, const Text& proposed_name,
                                                  std::span<const FileKind> kinds) override;
    std::unique_ptr<ProgressWindow> show_progress(const Text& title, const Text& label) override;

  private:
    // Where the last save dialog was left, where the next one starts.
    QString save_folder_;
};
