#pragma once
// Message boxes, the save dialog and the desktop's default handler, the ways handlers talk to
// the user and the desktop outside the main window.

#include <cstddef>
#include <memory>
#include <optional>
#include <span>

#include "text/text.h"

enum class MessageButtons { ok, ok_cancel };
enum class MessageIcon { none, information, error };
enum class MessageAnswer { ok = 0, cancel = 1 };

// A kind of file a save dialog offers: its description ("PNG 图片") and its extension ("png").
struct FileKind {
    const char* description;
    const char* extension;
};

// What the user chose in a save dialog: the path as typed (perhaps without an extension) and
// the index of the kind that was selected.
struct ChosenFile {
    Text path;
    std::size_t kind = 0;
};

// A window showing how far a long piece of work has come, up from when it is made until it is
// destroyed, modal to the whole program. The work goes on on the calling thread and reports
// as it goes.
class ProgressWindow {
  public:
    virtual ~ProgressWindow() = default;
    // Shows `done` of `total` and lets the program repaint and take input; false once the user
    // has cancelled.
    virtual bool advance(int done, int total) = 0;
};

class Desktop {
  public:
    virtual ~Desktop() = default;

    // A box with no owner window, modal to the whole program; returns after it is dismissed.
    // Escape and the close box answer cancel (ok when it has only an OK button).
    virtual MessageAnswer message_box(const Text& text, const Text& caption, MessageButtons buttons,
                                      MessageIcon icon) = 0;

    // Opens a local file path or a web address with the desktop's default handler and returns
    // at once; false when the desktop refused.
    virtual bool open_with_default_handler(const Text& path_or_address) = 0;

    // The desktop's dialog for saving a file, titled `title`, proposing `proposed_name` in a
    // folder of its choosing and offering `kinds`, the first selected. It asks the user itself
    // before a file is replaced. Nothing when the user cancelled.
    virtual std::optional<ChosenFile> choose_file_to_save(const Text& title,
                                                          const Text& proposed_name,
                                                          std::span<const FileKind> kinds) = 0;

    // A progress window titled `title`, saying `label`, with a cancel button.
    virtual std::unique_ptr<ProgressWindow> show_progress(const Text& title, const Text& label) = 0;
};

inline constexpr const char* kInfoCaption = "信息：";
