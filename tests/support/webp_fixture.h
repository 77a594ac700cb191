#pragma once
// WebP files made by the real encoders from the webp package (cwebp, img2webp, gif2webp) out of
// pictures the tests draw, and decoded independently by dwebp for reference. A tool that fails
// fails the test.

#include <QImage>
#include <QSize>
#include <QStringList>
#include <vector>

#include "text/text.h"

// `picture` encoded by cwebp with `options` (for example {"-lossless"} or {"-q", "90"}).
ByteBlock cwebp(const QImage& picture, const QStringList& options);

struct WebpAnimationFrame {
    QImage picture;
    int duration_ms;
};

// An animation made by img2webp; `loop_count` 0 plays for ever.
ByteBlock img2webp(const std::vector<WebpAnimationFrame>& frames, int loop_count,
                   const QStringList& frame_options);

// `webp` with `icc` set as its colour profile by webpmux, which takes any bytes.
ByteBlock with_webp_icc_profile(ByteView webp, ByteView icc);

// An animated GIF turned into an animated WebP by gif2webp.
ByteBlock gif2webp(ByteView gif);

// The picture as dwebp decodes it at full size: premultiplied ARGB, so that averaging is fair.
QImage dwebp_reference(ByteView webp);

// A plain area average of `picture` (premultiplied) to `box`, in floating point.
QImage area_average(const QImage& picture, QSize box);

// The largest difference of any channel of any pixel; both must have the same size.
int largest_channel_difference(const QImage& a, const QImage& b);

// The chunks of a RIFF file after its twelve-byte header, as offsets of their four-letter names.
std::vector<std::size_t> riff_chunk_offsets(ByteView riff);
