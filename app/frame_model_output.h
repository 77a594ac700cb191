#pragma once
// The frame's output on Linux: the frame model, composed by the one Qt compositor.

#include "app/frame_output.h"
#include "frame/frame_model.h"

class FrameModelOutput final : public FrameOutput {
  public:
    // `frame` must outlive this.
    explicit FrameModelOutput(const FrameModel& frame) : frame_(frame) {}

    void save_and_show(Desktop& desktop, const Text& program_directory,
                       const DateTime& now) override;
    void save_as_chosen(Desktop& desktop, const DateTime& now) override;
    void export_clip_chosen(Desktop& desktop, const DateTime& now) override;

  private:
    const FrameModel& frame_;
};
