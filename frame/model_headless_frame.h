#pragma once
// The frame model (Linux) written by the controls without a window: its pictures decoded by the
// same decoders, for the same box sizes, as the window's frame view decodes them.

#include "frame/frame_model.h"
#include "frame/headless_frame.h"

class ModelHeadlessFrame final : public HeadlessFrame {
  public:
    // `frame` must outlive this.
    explicit ModelHeadlessFrame(FrameModel& frame) : frame_(frame) {}

    Text caption(Control control) const override { return frame_.caption(control); }
    void set_caption(Control control, const Text& text) override {
        frame_.set_caption(control, text);
    }
    bool shown(Control control) const override { return frame_.shown(control); }
    void set_shown(Control control, bool shown) override { frame_.set_shown(control, shown); }

    void set_picture(Control control, ByteView bytes) override;
    void set_picture_from_opened_file(Control control, const ReadableFile& file) override;
    bool has_picture(Control control) const override { return frame_.picture(control) != nullptr; }

  private:
    FrameModel& frame_;
};
