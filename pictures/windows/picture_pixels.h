#pragma once
// Pictures decoded for a box without Qt, for the Windows program, their format told from their
// bytes as everywhere else: JPEG, PNG, WebP, HEIC/HEIF and AVIF by the decoders the Linux program
// uses; the others by the system's imaging component (pictures/windows/wic_decoder.h).

#include <cstdint>
#include <memory>
#include <optional>

#include "pictures/animation/animation.h"
#include "pictures/pixels.h"
#include "platform/files.h"
#include "text/text.h"

// The picture stretched to exactly `box`, opaque 0xFFRRGGBB, composed over `background`
// (0xRRGGBB) where it is transparent; nothing for bytes it cannot show.
std::optional<Pixels> decode_picture_pixels(ByteView bytes, PictureSize box,
                                            std::uint32_t background);

// The same read from an opened file. A JPEG or PNG is never held in memory whole; another picture
// is read whole first.
std::optional<Pixels> decode_picture_file_pixels(const ReadableFile& file, PictureSize box,
                                                 std::uint32_t background);

// Plays the animated GIF or WebP in `bytes` for `box`: each frame scaled and colour converted as
// the Linux program shows it and laid over `background` goes to `show`, the first before this
// returns. nullptr for a picture that does not animate or whose first frame does not decode.
std::unique_ptr<Animation> play_picture_animation(ByteView bytes, PictureSize box,
                                                  std::uint32_t background, FrameSink show);
