#pragma once
// The frame's output on Windows: the frame data GDI composes, saved as the same BMP as on Linux
// and, by "另存为…", as PNG, JPEG or WebP, and "导出动态新闻…" through the same clip code.

#include "app/frame_output.h"
#include "frame/windows/gdi_frame.h"

class GdiFrameOutput final : public FrameOutput {
  public:
    // `frame` must outlive this.
    explicit GdiFrameOutput(const GdiFrame& frame) : frame_(frame) {}

    void save_and_show(Desktop& desktop, const Text& program_directory,
                       const DateTime& now) override;
    void save_as_chosen(Desktop& desktop, const DateTime& now) override;
    void export_clip_chosen(Desktop& desktop, const DateTime& now) override;

  private:
    const GdiFrame& frame_;
};
