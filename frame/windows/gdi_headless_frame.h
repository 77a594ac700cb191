#pragma once
// The GDI frame (Windows) written by the controls without a window: its pictures decoded by the
// same decoders, for the same box sizes and over the same face colour, as the window decodes them.
// A still of an animation is its first frame, the one the window shows as it starts playing.

#include "frame/headless_frame.h"
#include "frame/windows/gdi_frame.h"

class GdiHeadlessFrame final : public HeadlessFrame {
  public:
    // `frame` must outlive this.
    explicit GdiHeadlessFrame(GdiFrame& frame) : frame_(frame) {}

    Text caption(Control control) const override { return frame_.caption(control); }
    void set_caption(Control control, const Text& text) override {
        frame_.set_caption(control, text);
    }
    bool shown(Control control) const override { return frame_.shown(control); }
    void set_shown(Control control, bool shown) override { frame_.set_shown(control, shown); }

    void set_picture(Control control, ByteView bytes) override;
    void set_picture_from_opened_file(Control control, const ReadableFile& file) override;
    bool has_picture(Control control) const override { return frame_.has_picture(control); }

  private:
    GdiFrame& frame_;
};
