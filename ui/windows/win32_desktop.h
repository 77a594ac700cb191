#pragma once
// Message boxes, the save dialog, the progress window and the desktop's default handler on
// Windows, through its own interfaces: MessageBox, ShellExecute "open", the common save dialog.

#include "platform/desktop.h"

class Win32Desktop final : public Desktop {
  public:
    MessageAnswer message_box(const Text& text, const Text& caption, MessageButtons buttons,
                              MessageIcon icon) override;
    bool open_with_default_handler(const Text& path_or_address) override;
    std::optional<ChosenFile> choose_file_to_save(const Text& title, const Text& proposed_name,
                                                  std::span<const FileKind> kinds) override;
    std::unique_ptr<ProgressWindow> show_progress(const Text& title, const Text& label) override;
};

// The filter string of the save dialog: "description (*.ext)", NUL, "*.ext", NUL for each kind,
// and a final NUL.
std::wstring save_dialog_filter(std::span<const FileKind> kinds);
