#pragma once
// Message boxes and the desktop's default handler, the two ways handlers talk to the user and
// the desktop outside the main window.

#include "text/text.h"

enum class MessageButtons { ok, ok_cancel };
enum class MessageIcon { none, information, error };
enum class MessageAnswer { ok = 0, cancel = 1 };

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
};

inline constexpr const char* kInfoCaption = "信息：";
