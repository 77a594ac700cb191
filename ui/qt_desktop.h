#pragma once
// Message boxes and the desktop's default handler on a Qt desktop.

#include "platform/desktop.h"

class QtDesktop final : public Desktop {
  public:
    MessageAnswer message_box(const Text& text, const Text& caption, MessageButtons buttons,
                              MessageIcon icon) override;
    bool open_with_default_handler(const Text& path_or_address) override;
};
