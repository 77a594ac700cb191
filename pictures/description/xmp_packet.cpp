#include "pictures/description/xmp_packet.h"

#include <optional>

#include "text/gb18030.h"

namespace {

bool is_xml_character(char32_t c) {
    return c == U'\t' || c == U'\n' || c == U'\r' || (c >= 0x20 && c != 0xFFFE && c != 0xFFFF);
}

// The packet around the description. The xpacket "begin" attribute is U+FEFF in UTF-8 (its
// bytes written out, as this source's ordinary literals are not UTF-8), which tells a reader
// scanning a file for packets their encoding.
constexpr std::string_view kPacketStart =
    "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
    " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
    "  <rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
    "   <dc:description>\n"
    "    <rdf:Alt>\n"
    "     <rdf:li xml:lang=\"x-default\">";
constexpr std::string_view kPacketEnd =
    "</rdf:li>\n"
    "    </rdf:Alt>\n"
    "   </dc:description>\n"
    "  </rdf:Description>\n"
    " </rdf:RDF>\n"
    "</x:xmpmeta>\n"
    "<?xpacket end=\"r\"?>";

void append_escaped(char c, std::string& xml) {
    switch (c) {
        case '&':
            xml += "&amp;";
            return;
        case '<':
            xml += "&lt;";
            return;
        case '>':
            xml += "&gt;";
            return;
        case '"':
            xml += "&quot;";
            return;
        default:
            xml += c;
    }
}

}  // namespace

bool fits_xmp(std::string_view utf8) {
    for (std::size_t at = 0; at < utf8.size();) {
        const std::optional<gb18030::DecodedCharacter> decoded = gb18030::decode_utf8_at(utf8, at);
        if (!decoded || !is_xml_character(decoded->code_point)) {
            return false;
        }
        at += decoded->length;
    }
    return true;
}

std::string xmp_description_packet(std::string_view utf8) {
    std::string packet(kPacketStart);
    for (const char c : utf8) {
        append_escaped(c, packet);
    }
    packet += kPacketEnd;
    return packet;
}
