#pragma once
// The frame's output on Windows: the frame data GDI composes, saved as the same BMP as on Linux
// and, by "另存为…", as PNG, JPEG or WebP. The Windows window makes no clip: the clip encoders
// (FFmpeg's libraries) are not built for Windows, so it says so instead of failing half-way.

#include "app/frame_output.h"
#include "frame/windows/gdi_frame.h"
#include "render/clip_run.h"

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
