#include "support/app_fixture.h"

#include <QAbstractButton>

#include "assets/builtin_pictures.h"
#include "frame/frame_compositor.h"
#include "platform/codepage.h"
#include "support/declined_update_check.h"

namespace fs = std::filesystem;

AppFixture::AppFixture() {
    application.attach(*window, output);
}

void AppFixture::press(Control control) {
    auto* button = qobject_cast<QAbstractButton*>(window->widget_of(control));
    if (button == nullptr) {
        throw std::logic_error("not a button: " + std::string(control_name(control)));
    }
    button->click();
}

void AppFixture::drop(const std::vector<fs::path>& files) {
    TextList paths;
    for (const fs::path& file : files) {
        paths.push_back(text_of(file));
    }
    application.files_dropped(paths);
}

void AppFixture::seed_library() const {
    fs::create_directory(library_folder());
    const std::span<const std::uint8_t> pictures[] = {
        assets::default_picture_1(), assets::default_picture_2(), assets::default_picture_3(),
        assets::default_picture_4(), assets::default_picture_5(), assets::default_picture_6(),
    };
    for (int i = 0; i < 6; ++i) {
        write_bytes(library_folder() / (std::to_string(i + 1) + ".jpg"), pictures[i]);
    }
}

void AppFixture::decline_update_check_today() const {
    write_declined_update_check(directory.path(), now);
}

namespace {

bool box_shows(MainWindow& window, const FrameModel& frame, Control box, ByteView bytes) {
    const QImage before = compose_frame(frame);
    window.set_picture(box, bytes);
    return compose_frame(frame) == before;
}

}  // namespace

bool AppFixture::main_picture_is(ByteView bytes) {
    return window->has_picture(Control::图片框主图) &&
           box_shows(*window, frame, Control::图片框主图, bytes);
}

bool AppFixture::inset_picture_is(ByteView bytes) {
    return window->has_picture(Control::图片框图中图) &&
           box_shows(*window, frame, Control::图片框图中图, bytes);
}

Text text_of(const fs::path& path) {
    return text_from_utf8(path.string());
}

ByteBlock block_of(ByteView bytes) {
    return ByteBlock(bytes.begin(), bytes.end());
}
