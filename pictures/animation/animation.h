#pragma once
// An animation playing on the GUI thread's event loop. Each new frame goes to its sink at the
// size the file stores it; destroying the animation stops it, and the sink is never called after.

#include <QImage>
#include <functional>

using FrameSink = std::function<void(const QImage&)>;

class Animation {
  public:
    Animation() = default;
    virtual ~Animation() = default;
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;
};
