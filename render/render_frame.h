#pragma once
// A frame made with no window: the window's own controls without widgets, driven by the same
// handlers the window's buttons and editors call, composed by the one compositor. So for the same
// inputs the pixels are the window's, and "保存"'s BMP bytes come out the same.

#include <memory>

#include "platform/result.h"
#include "render/frame_request.h"
#include "render/made_frame.h"
#include "text/date_time.h"

// The frame set up as the window would be for the request, or why it could not be made: a
// failure about the picture file that cannot be shown (not found, unreadable or not a picture),
// its detail the message the renderer prints, word for word.
using RenderedFrame = Result<std::unique_ptr<MadeFrame>>;

// `background` is the window's button face (what empty and transparent parts of the boxes show);
// `now` is the one clock reading a request for today's date uses. Callable on any thread.
RenderedFrame render_frame(const FrameRequest& request, Rgb background, const DateTime& now);
