/*
 * Turns outside UTF-8 into program text only after validating it, giving nothing for malformed
 * bytes.
 */
#include "render/utf8_input.h"

#include "platform/codepage.h"
#include "text/gb18030.h"

std::optional<Text> text_from_checked_utf8(std::string_view utf8) {
    if (!gb18030::is_valid_utf8(utf8)) {
        return std::nullopt;
    }
    return text_from_utf8(utf8);
}
