#pragma once
// The events a window reports, recorded in order as "clicked 按钮2" and the like, with what was
// dropped and pasted kept whole.

#include <string>
#include <vector>

#include "frame/window_events.h"

class RecordedEvents final : public WindowEvents {
  public:
    void clicked(Control control) override { add("clicked", control); }
    void content_changed(Control control) override { add("changed", control); }
    void left_button_pressed(Control control) override { add("pressed", control); }
    void files_dropped(const TextList& paths) override { dropped.push_back(paths); }
    void picture_pasted(const ClipboardPicture& clipboard) override {
        add("pasted", Control::main_window);
        pasted.push_back(clipboard);
    }
    void save_as_requested() override { add("save as", Control::main_window); }
    void export_clip_requested() override { add("export", Control::main_window); }

    std::vector<std::string> events;
    std::vector<TextList> dropped;
    std::vector<ClipboardPicture> pasted;

  private:
    void add(const char* what, Control control) {
        events.push_back(std::string(what) + " " + std::string(control_name(control)));
    }
};
