#pragma once
// Composes the news frame off screen from the frame model, layer by layer: the canvas with its
// band picture, the band captions, the main picture box, then in picture-in-picture mode the
// inset and its title. The window shows exactly this image and "保存" writes it.

#include <QImage>
#include <optional>

#include "frame/frame_model.h"

// Draws the frame plus the main picture's rows above it into `surface`, which must be
// kFrameWidth × kSurfaceHeight surface pixels: as many device pixels at ratio 1 (what files get),
// screen_size of that at the model's screen scale for a screen. With `ticker_scrolled` the ticker
// runs as on television: on one line, its start that many pixels in from its label's right edge (0:
// just entering, on the right; ticker_run(model): just gone, on the left).
void compose_surface(const FrameModel& model, QImage& surface,
                     std::optional<int> ticker_scrolled = std::nullopt);

// The frame alone, kFrameWidth × kFrameHeight, RGB32: what "保存" writes.
QImage compose_frame(const FrameModel& model, std::optional<int> ticker_scrolled = std::nullopt);

// How many pixels the ticker moves from entering its label on the right to having left it on
// the left: the label's width plus the caption's on one line (and its shadow). 0 when it is not
// shown or empty.
int ticker_run(const FrameModel& model);
