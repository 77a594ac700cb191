#pragma once
// HEIC and AVIF files made by libheif's own encoder (heif-enc, with x265 and libaom) out of
// pictures the tests draw, decoded independently by heif-convert for reference, and the box
// surgery that makes rotated or hostile ones. A tool that fails fails the test.

#include <QImage>
#include <QStringList>
#include <optional>

#include "text/text.h"

// `picture` saved as a PNG (16 bits a channel when its format has 16-bit channels) and encoded
// by heif-enc with `options` (for example {"-q", "90"}, or {"-A", ...} for AVIF).
ByteBlock heif_enc(const QImage& picture, const QStringList& options);

// The primary image as heif-convert writes it to PNG, rotation applied: premultiplied ARGB.
QImage heif_convert_reference(ByteView heif);

// Where the first box of the given four-letter type among meta's children starts (its size
// field); nullopt when there is none.
std::optional<std::size_t> heif_meta_box_offset(ByteView heif, const char (&type)[5]);

// Where the first item property of the given four-letter type starts (its size field), inside
// meta/iprp/ipco; nullopt when there is none.
std::optional<std::size_t> heif_property_offset(ByteView heif, const char (&type)[5]);

// Writes a big-endian number into the bytes at `at`.
void put_big_endian(ByteBlock& bytes, std::size_t at, std::uint32_t value, int byte_count);

// The file with its pixel-information property (written by heif-enc for every image) replaced
// in place by a rotation property of the same size, turning the picture a quarter
// anticlockwise `quarters` times. heif-enc cannot rotate by itself.
ByteBlock with_rotation(ByteBlock heif, int quarters);
