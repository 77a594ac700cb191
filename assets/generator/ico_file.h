#pragma once
// Writes an icon file whose images are uncompressed 32-bit DIBs with alpha and an AND mask, the
// form every icon reader understands (no PNG inside).

#include <QImage>
#include <cstdint>
#include <optional>
#include <vector>

namespace generator {

// Nothing when an image is empty or larger than 256 × 256, which the directory cannot describe.
std::optional<std::vector<std::uint8_t>> encode_ico(const std::vector<QImage>& images);

}  // namespace generator
