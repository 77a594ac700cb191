#pragma once
// An animation playing on the GUI thread's event loop. Each new frame goes to its sink as the
// sequence gives it; destroying the animation stops it, and the sink is never called after.

#include <functional>

#include "pictures/pixels.h"

using FrameSink = std::function<void(Pixels)>;

class Animation {
  public:
    Animation() = default;
    virtual ~Animation() = default;
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;
};
