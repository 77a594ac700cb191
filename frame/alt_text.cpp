#include "frame/alt_text.h"

#include <optional>
#include <string_view>

#include "platform/codepage.h"
#include "text/gb18030.h"

namespace {

// Bidirectional embeddings, overrides and isolates: invisible, and one left open in a headline
// would turn the rest of the description around when it is shown.
bool is_bidi_control(char32_t c) {
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool is_line_separator(char32_t c) {
    return c == U'\n' || c == U'\r' || c == U'\t' || c == 0x2028 || c == 0x2029 || c == 0x85;
}

// U+FFFE and U+FFFF are no characters at all, and XML, which the files' descriptions are written
// in, cannot carry them.
bool is_noncharacter(char32_t c) {
    return c == 0xFFFE || c == 0xFFFF;
}

bool is_control(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || is_bidi_control(c) || is_noncharacter(c);
}

// The caption as the frame shows it, or nothing when it is hidden.
Text shown_caption(const FrameCaptions& captions, Control label) {
    return captions.shown(label) ? captions.caption(label) : Text();
}

}  // namespace

std::string bounded_alt_text(std::string_view utf8) {
    std::string made;
    std::size_t characters = 0;
    std::size_t before_last = 0;  // where the last character kept starts, for the cut's "…"
    for (std::size_t at = 0; at < utf8.size();) {
        const std::optional<gb18030::DecodedCharacter> decoded = gb18030::decode_utf8_at(utf8, at);
        char32_t c = decoded ? decoded->code_point : U'\uFFFD';
        at += decoded ? decoded->length : 1;
        if (is_line_separator(c)) {
            c = U' ';
        } else if (is_control(c)) {
            continue;
        }
        if (characters == kAltTextMaxCharacters) {
            made.resize(before_last);
            gb18030::append_utf8(U'…', made);
            return made;
        }
        before_last = made.size();
        gb18030::append_utf8(c, made);
        ++characters;
    }
    return made;
}

std::string frame_alt_text(const FrameCaptions& captions) {
    // Put together in the program's code page, as the captions and these words are.
    Text text = "新闻画面：";
    text += shown_caption(captions, Control::透明标签月日);
    text += ' ';
    text += shown_caption(captions, Control::透明标签星期);
    text += "，主标题：" + shown_caption(captions, Control::透明标签主标题);
    text += "，滚动：" + shown_caption(captions, Control::透明标签滚动标题);
    if (captions.shown(Control::透明标签图中图)) {
        text += "，画中画：" + shown_caption(captions, Control::透明标签图中图);
    }
    return bounded_alt_text(utf8_from_text(text));
}
