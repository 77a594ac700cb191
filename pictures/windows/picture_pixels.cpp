/*
 * Picks a decoder by the format sniffed from the bytes, then lays the decoded picture over the
 * background colour so callers always get opaque pixels. A file is sniffed from its first bytes:
 * JPEG and PNG decode straight from the file, and any other format is read whole and goes through
 * the same switch as in-memory bytes. An animated GIF or WebP is turned into a replay function
 * that reopens its frames from one captured copy, and playing it lays each frame over the
 * background before handing it on.
 */
#include "pictures/windows/picture_pixels.h"

#include "pictures/animation/animated_picture.h"
#include "pictures/animation/frame_player.h"
#include "pictures/animation/frames_for_box.h"
#include "pictures/heif/heif_decoder.h"
#include "pictures/jpeg/jpeg_box_decoder.h"
#include "pictures/limits.h"
#include "pictures/picture_format.h"
#include "pictures/picture_refusal.h"
#include "pictures/png_decoder.h"
#include "pictures/webp_decoder.h"
#include "pictures/windows/wic_decoder.h"

namespace {

// The decoders the Linux program uses wherever they read the format; the system's imaging
// component for the rest.
std::optional<Pixels> decode_transparent(ByteView bytes, PictureFormat format, PictureSize box) {
    switch (format) {
        case PictureFormat::jpeg:
            return decode_jpeg_pixels(bytes, box);
        case PictureFormat::png:
            return decode_png_pixels(bytes, box);
        case PictureFormat::webp:
            return decode_webp_pixels(bytes, box);
        case PictureFormat::heif:
            return decode_heif_pixels(bytes, box);
        default:
            return decode_wic_pixels(bytes, format, box);
    }
}

// An empty result passes through unchanged, so a failed decode stays nothing rather than becoming
// a blank picture.
std::optional<Pixels> over_background(std::optional<Pixels> pixels, std::uint32_t background) {
    if (pixels) {
        pixels->lay_over_background(background);
    }
    return pixels;
}

std::optional<Pixels> decode_from(const ReadableFile& file, PictureSize box) {
    // Only the first kSniffedBytes are read to tell the format, so an unknown file is refused
    // without being read whole.
    const ByteBlock start = file.read_start(kSniffedBytes);
    const PictureFormat format = sniff_picture_format(view_of(start));
    if (format == PictureFormat::none) {
        refuse_unknown_format(view_of(start));
        return std::nullopt;
    }
    // Photos and screenshots are big enough to matter; they decode straight from the file.
    if (format == PictureFormat::jpeg) {
        return decode_jpeg_file_pixels(file, box);
    }
    if (format == PictureFormat::png) {
        return decode_png_file_pixels(file, box);
    }
    // A failed whole read is refused here, because no decoder below is reached to report it.
    const std::optional<ByteBlock> whole = file.read_whole();
    if (!whole) {
        refuse_picture("the file cannot be read whole");
        return std::nullopt;
    }
    return decode_transparent(view_of(*whole), format, box);
}

}  // namespace

std::optional<Pixels> decode_picture_pixels(ByteView bytes, PictureSize box,
                                            std::uint32_t background) {
    const PictureFormat format = sniff_picture_format(bytes);
    if (format == PictureFormat::none) {
        refuse_unknown_format(bytes);
        return std::nullopt;
    }
    return over_background(decode_transparent(bytes, format, box), background);
}

std::optional<Pixels> decode_picture_file_pixels(const ReadableFile& file, PictureSize box,
                                                 std::uint32_t background) {
    // Any refusal raised by a decoder below is attributed to this file's name; shown() is reached
    // only when pixels came back.
    PictureRefusalScope refusal(file.name());
    std::optional<Pixels> decoded = over_background(decode_from(file, box), background);
    if (decoded) {
        refusal.shown();
    }
    return decoded;
}

std::optional<ByteBlock> whole_if_it_may_animate(const ReadableFile& file) {
    const PictureFormat format = sniff_picture_format(view_of(file.read_start(kSniffedBytes)));
    // Only these two formats can animate, so any other file costs one short read here.
    if (format != PictureFormat::gif && format != PictureFormat::webp) {
        return std::nullopt;
    }
    return file.read_whole();
}

PictureReplay picture_replay_for_box(ByteView bytes, PictureSize box) {
    std::optional<AnimatedPicture> animated = animated_picture(bytes, sniff_picture_format(bytes));
    // An empty function means no animation, either because the bytes do not animate or because the
    // box cannot be decoded.
    if (!animated || !decodable_box(box)) {
        return {};
    }
    // The moved-in picture is the one shared copy; every call reopens it from the first frame, and
    // a failed open yields nullptr.
    return [box, animated = std::move(*animated)]() -> std::unique_ptr<FrameSequence> {
        std::unique_ptr<FrameSequence> frames = animated.open();
        return frames != nullptr ? frames_for_box(std::move(frames), box, animated.colour)
                                 : nullptr;
    };
}

std::unique_ptr<Animation> play_picture_animation(const PictureReplay& replay,
                                                  std::uint32_t background, FrameSink show) {
    // An empty replay and a first open that fails both give nullptr.
    std::unique_ptr<FrameSequence> frames = replay ? replay() : nullptr;
    if (frames == nullptr) {
        return nullptr;
    }
    return play_frames(std::move(frames), [background, show = std::move(show)](Pixels frame) {
        frame.lay_over_background(background);
        show(std::move(frame));
    });
}
