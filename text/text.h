#pragma once
// The program's own text and byte types. A Text holds bytes of the program's code page
// (GB18030, byte-identical to GBK for every GBK character) and never a zero byte; lengths and
// positions count bytes and positions start at 1.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

using Text = std::string;
using TextList = std::vector<Text>;  // members numbered from 1 by the text operations
using ByteBlock = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

inline ByteView view_of(const ByteBlock& block) {
    return {block.data(), block.size()};
}
