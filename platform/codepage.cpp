#include "platform/codepage.h"

#include "text/gb18030.h"

// The program's own tables rather than the C library's converter: Windows has none for this code
// page, and with one converter a text reads the same on every system.
std::string utf8_from_text(const Text& text) {
    return gb18030::utf8_from_code_page(text);
}

Text text_from_utf8(std::string_view utf8) {
    return gb18030::code_page_from_utf8(utf8);
}
