#pragma once
// Pictures decoded for a box without Qt, for the Windows program, their format told from their
// bytes as everywhere else: JPEG, PNG, WebP, HEIC/HEIF and AVIF by the decoders the Linux program
// uses; the others by the system's imaging component (pictures/windows/wic_decoder.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "pictures/animation/animation.h"
#include "pictures/animation/frame_sequence.h"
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

// The whole file when it is a GIF or WebP, which may animate and is read whole as on Linux (a still
// one then decodes from those bytes); nothing for any other picture, which decodes from the file.
std::optional<ByteBlock> whole_if_it_may_animate(const ReadableFile& file);

// Replays the animated GIF or WebP in `bytes` from its first frame, each frame scaled and colour
// converted for `box` as the window shows it, not yet laid over a background; empty
// for a picture that does not animate. Each call opens the frames afresh from one shared copy of
// the bytes.
using PictureReplay = std::function<std::unique_ptr<FrameSequence>()>;
PictureReplay picture_replay_for_box(ByteView bytes, PictureSize box);

// Plays `replay` from its first frame: each frame laid over `background` goes to `show`, the
// first before this returns. nullptr when its first frame does not decode.
std::unique_ptr<Animation> play_picture_animation(const PictureReplay& replay,
                                                  std::uint32_t background, FrameSink show);
