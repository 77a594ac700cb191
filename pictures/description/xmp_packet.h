#pragma once
// The XMP packet that carries a picture's description as dc:description, the field photo
// managers and web pages read a picture's description ("caption") from, in every format.

#include <string>
#include <string_view>

// Whether `utf8` is well-formed UTF-8 made only of characters XML 1.0 allows (no control
// characters but tab and line breaks, no U+FFFE or U+FFFF), so the packet is XML every reader
// parses.
bool fits_xmp(std::string_view utf8);

// A complete packet (UTF-8, with its xpacket wrapper) whose dc:description holds `utf8`, escaped,
// as its x-default alternative. `utf8` must fit XMP.
std::string xmp_description_packet(std::string_view utf8);
