#pragma once
// Animated GIFs as a sequence of frames, each composed on the full canvas by Qt's GIF reader
// (which applies each frame's disposal), with the file's delays and loop count.

#include <QByteArray>
#include <memory>

#include "pictures/animation/frame_sequence.h"

// Reads `bytes` (implicitly shared, kept for as long as the sequence lives); nullptr when the
// reader does not take them.
std::unique_ptr<FrameSequence> open_gif_frames(QByteArray bytes);
