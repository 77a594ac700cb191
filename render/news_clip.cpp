/*
 * Plays a still copy of a frame model as a clip. frame() first sets each animated box to its
 * timeline's picture at that frame's time, then composes the frame with the ticker scrolled for
 * that index.
 */
#include "render/news_clip.h"

#include "frame/alt_text.h"
#include "frame/frame_compositor.h"
#include "frame/frame_layout.h"
#include "pictures/qt_pixels.h"

std::string NewsClip::description() const {
    return frame_alt_text(frame_->captions());
}

NewsClip::NewsClip(const FrameModel& frame, double seconds)
    : frame_(frame.still_copy()), timing_(ticker_run(*frame_), seconds) {
    // A box gets a timeline only when the frame can replay its picture. Boxes without one keep the
    // picture they were copied with.
    for (const ControlSpec& row : control_table()) {
        if (row.kind == ControlKind::picture_box && is_frame_control(row.name)) {
            if (std::unique_ptr<FrameSequence> frames = frame.replay_picture(row.name)) {
                playing_.push_back({row.name, AnimationTimeline(std::move(frames))});
            }
        }
    }
}

PixelView NewsClip::frame(int index) {
    const std::int64_t ms = ClipTiming::milliseconds_at(index);
    for (PlayingBox& playing : playing_) {
        // A frame that does not decode keeps the one shown before it.
        if (const Pixels* shown = playing.timeline.at(ms)) {
            frame_->set_picture(playing.box, show_frame(qimage_view_of(*shown).copy()));
        }
    }
    // shown_ is replaced on every call, so a view returned earlier is good only until the next
    // frame().
    shown_ = compose_frame(*frame_, timing_.ticker_scrolled(index));
    return pixel_view_of(shown_);
}
