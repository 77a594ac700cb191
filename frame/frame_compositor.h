#pragma once
// Composes the news frame off screen from the frame model, layer by layer: the canvas with its
// band picture, the band captions, the main picture box, then in picture-in-picture mode the
// inset and its title. The window shows exactly this image and "保存" writes it.

#include <QImage>

#include "frame/frame_model.h"

// Draws the frame plus the main picture's rows above it into `surface`, which must be
// kFrameWidth × kSurfaceHeight.
void compose_surface(const FrameModel& model, QImage& surface);

// The frame alone, kFrameWidth × kFrameHeight, RGB32: what "保存" writes.
QImage compose_frame(const FrameModel& model);
