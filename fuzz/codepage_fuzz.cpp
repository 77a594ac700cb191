// The code page conversions both ways on any bytes, and the checked reading of UTF-8 input.

#include <string_view>

#include "fuzz/fuzz_target.h"
#include "platform/codepage.h"
#include "render/utf8_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)utf8_from_text(Text(bytes));
    (void)text_from_utf8(bytes);
    if (const std::optional<Text> checked = text_from_checked_utf8(bytes)) {
        (void)utf8_from_text(*checked);
    }
    return 0;
}
