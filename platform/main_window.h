#pragma once
// The one window of the program, built from the control table. Standard controls are Qt
// widgets; the frame's controls (the canvas, the main picture box, the inset and the
// transparent labels) are records that the frame compositor draws into one image.

#include <QImage>
#include <QWidget>
#include <memory>
#include <unordered_map>

#include "editor/control_table.h"
#include "platform/built_in_picture_decoding.h"
#include "platform/frame_compositor.h"
#include "platform/picture_decoder.h"
#include "platform/window.h"
#include "platform/window_events.h"

class FrameView;
class TabControl;

class MainWindow final : public QWidget, public Window {
    Q_OBJECT
  public:
    explicit MainWindow(WindowEvents& events);
    // With the built-in pictures already being decoded, from before Qt started.
    MainWindow(WindowEvents& events, BuiltInPictureDecoding pictures);
    ~MainWindow() override;

    Text content(Control control) const override;
    void set_content(Control control, const Text& text) override;
    Text caption(Control control) const override;
    void set_caption(Control control, const Text& text) override;
    bool shown(Control control) const override;
    void set_shown(Control control, bool shown) override;
    bool enabled(Control control) const override;
    void set_enabled(Control control, bool enabled) override;
    bool checked(Control control) const override;
    void set_picture(Control control, ByteView bytes) override;
    bool has_picture(Control control) const override;
    void set_picture_from_file(Control control, const Text& path) override;

    void show_and_paint() override;
    void register_drop_target() override;
    FramePixels frame_pixels() override;

    // The widget that stands for a standard control; null for the frame's own controls.
    QWidget* widget_of(Control control) const;
    TabControl* tab_control() const { return tabs_; }
    FrameView* frame_view() const { return frame_view_; }
    // The frame plus the main picture's three rows above it, composed when something changed.
    const QImage& surface();

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    struct FrameControl {
        Text text;
        bool shown = true;
        std::unique_ptr<ShownPicture> picture;
        FrameLabel label;  // style and place of a transparent label
    };

    void build(const ControlSpec& row);
    void connect_events(const ControlSpec& row, QWidget* widget);
    void build_frame_control(const ControlSpec& row);
    void adopt_built_in_pictures(BuiltInPictureDecoding& pictures);
    void adopt_band_picture(std::unique_ptr<ShownPicture> picture);
    void adopt_frame_picture(Control control, std::unique_ptr<ShownPicture> picture);
    void set_tab_order();
    void show_in_frame_box(Control control,
                           const std::function<std::unique_ptr<ShownPicture>(QSize)>& decode);
    void frame_changed();
    FrameScene scene() const;
    QWidget* parent_widget_for(const ControlSpec& row) const;
    FrameControl& frame_control(Control control);
    const FrameControl& frame_control(Control control) const;

    WindowEvents& events_;
    TabControl* tabs_ = nullptr;
    FrameView* frame_view_ = nullptr;
    std::unordered_map<Control, QWidget*> widgets_;
    std::unordered_map<Control, FrameControl> frame_controls_;
    QImage band_;
    QRect band_rect_;
    QImage surface_;
    bool surface_stale_ = true;
    bool writing_content_ = false;
};
