#pragma once
// The real main window, offscreen, with the program's overlay handler wired the way the program
// wires it, so tests and benchmarks act on it as typing would, and read its composed frame.

#include <QImage>
#include <memory>
#include <vector>

#include "editor/overlay.h"
#include "platform/main_window.h"
#include "platform/window_events.h"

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
};

struct WindowFixture {
    RecordingEvents events;
    std::unique_ptr<MainWindow> window = std::make_unique<MainWindow>(events);
    WindowFixture() { events.controls = window.get(); }

    QImage frame() {
        const FramePixels pixels = window->frame_pixels();
        return QImage(reinterpret_cast<const uchar*>(pixels.pixels.data()), pixels.width,
                      pixels.height, QImage::Format_RGB32)
            .copy();
    }
};
