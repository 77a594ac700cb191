#pragma once
// What the handlers make of the frame as it is now: a saved file, a file of the user's choice, a
// news clip. Each platform composes its own frame behind this.

#include "platform/desktop.h"
#include "text/date_time.h"

class FrameOutput {
  public:
    virtual ~FrameOutput() = default;
    // "保存": saves, then tells the user and opens the file, or says why it could not be saved.
    virtual void save_and_show(Desktop& desktop, const Text& program_directory,
                               const DateTime& now) = 0;
    // "另存为…"
    virtual void save_as_chosen(Desktop& desktop, const DateTime& now) = 0;
    // "导出动态新闻…"
    virtual void export_clip_chosen(Desktop& desktop, const DateTime& now) = 0;
};
