#pragma once
// The real Application on the real main window (offscreen) in a fresh program directory, with a
// scripted desktop and a fixed clock. Presses go through the real widgets, so a disabled button
// ignores them and the check box toggles itself before its handler runs, as for a user.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/frame_model_output.h"
#include "frame/controls_with_events.h"
#include "frame/frame_model.h"
#include "support/scripted_desktop.h"
#include "support/temp_program_dir.h"
#include "support/test_files.h"
#include "text/date_time.h"
#include "ui/main_window.h"

struct AppFixture {
    TempProgramDir directory;
    ScriptedDesktop desktop;
    DateTime now = DateTime::from_parts(2014, 7, 4, 13, 5, 9);
    Application application{directory.text(), desktop, [this] { return now; }};
    FrameModel frame;
    FrameModelOutput output{frame};
    std::unique_ptr<MainWindow> window = std::make_unique<MainWindow>(application, frame);
    // The window's controls as the application's handlers change them.
    ControlsWithEvents controls{*window, application};

    AppFixture();

    // A click on the control's widget, as the user's would be.
    void press(Control control);
    void drop(const std::vector<std::filesystem::path>& files);

    std::filesystem::path library_folder() const { return directory.path() / u8"默认主图"; }
    std::filesystem::path save_folder() const { return directory.path() / u8"保存图片"; }
    // The library folder holding the six built-in pictures as 1.jpg to 6.jpg.
    void seed_library() const;
    // The update check counts as declined on the fixture's day, so no step reaches for the
    // network.
    void decline_update_check_today() const;

    // Whether the main picture box shows exactly these bytes' picture: the frame does not change
    // when the box is given them. Leaves the frame as it was when it does.
    bool main_picture_is(ByteView bytes);
    bool inset_picture_is(ByteView bytes);
};

// A path as the program's Text (GB18030).
Text text_of(const std::filesystem::path& path);
ByteBlock block_of(ByteView bytes);
