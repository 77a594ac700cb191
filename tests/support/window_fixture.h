#pragma once
// The real main window, offscreen, over its frame model, with the program's overlay handler
// wired the way the program wires it, so tests and benchmarks act on it as typing and the
// handlers would, and read its composed frame.

#include <QImage>
#include <memory>
#include <vector>

#include "editor/overlay.h"
#include "frame/controls_with_events.h"
#include "frame/frame_compositor.h"
#include "frame/frame_model.h"
#include "frame/window_events.h"
#include "ui/main_window.h"

class RecordingEvents final : public WindowEvents {
  public:
    Controls* controls = nullptr;
    std::vector<Control> changed;
    void clicked(Control) override {}
    void content_changed(Control control) override {
        changed.push_back(control);
        if (controls != nullptr && is_caption_editor(control)) {
            refresh_overlay(*controls);
        }
    }
    void left_button_pressed(Control) override {}
    void files_dropped(const TextList&) override {}
    void picture_pasted(const ClipboardPicture&) override {}
    void save_as_requested() override {}
    void export_clip_requested() override {}
};

struct WindowFixture {
    RecordingEvents events;
    FrameModel model;
    std::unique_ptr<MainWindow> window = std::make_unique<MainWindow>(events, model);
    // The window's controls as the handlers see them.
    ControlsWithEvents controls{*window, events};
    WindowFixture() { events.controls = &controls; }

    QImage frame() const { return compose_frame(model); }
};
