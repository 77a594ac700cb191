#pragma once
// Animated GIFs, played by Qt's movie reader with its own timing and loop count.

#include <QByteArray>
#include <memory>

#include "pictures/animation.h"

// Starts playing at once: the first frame reaches the sink before this returns. nullptr when no
// frame decodes.
std::unique_ptr<Animation> play_gif(const QByteArray& bytes, FrameSink sink);
