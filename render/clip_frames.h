#pragma once
// A clip's frames as its encoders read them, whoever makes them: the frames are the project's own
// pixels, so writing a clip to a file needs no toolkit.

#include <string>

#include "pictures/pixel_view.h"

inline constexpr int kClipFramesPerSecond = 25;

class ClipFrames {
  public:
    virtual ~ClipFrames() = default;

    virtual int frame_count() const = 0;
    // Frame `index` (0 to frame_count() - 1), kFrameWidth × kFrameHeight, opaque. The pixels are
    // the clip's own and stay valid until the next frame is asked for or the clip ends, so an
    // encoder reads them in place and keeps a copy of what it needs later. A view without pixels
    // when the frame could not be made.
    virtual PixelView frame(int index) = 0;
    // What the clip shows, in words (UTF-8, frame/alt_text.h), for the formats whose files have a
    // place for it; empty when there is nothing to say.
    virtual std::string description() const = 0;
};
