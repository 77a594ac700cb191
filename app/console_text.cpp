#include "app/console_text.h"

#include "platform/codepage.h"

void print_text(std::FILE* stream, const Text& text) {
    std::fputs(utf8_from_text(text).c_str(), stream);
}

void print_version(std::FILE* stream) {
    std::fprintf(stream, "orvanel %s\n", ORVANEL_VERSION);
}
