#pragma once
// The one window of the program, built from the control table. Standard controls are Qt
// widgets; the frame's controls (the canvas, the main picture box, the inset and the
// transparent labels) live in the frame model, which the window writes and shows composed.

#include <QImage>
#include <QKeySequence>
#include <QMimeData>
#include <QWidget>
#include <functional>
#include <memory>
#include <unordered_map>

#include "frame/built_in_picture_decoding.h"
#include "frame/control_table.h"
#include "frame/frame_menu.h"
#include "frame/frame_model.h"
#include "frame/window.h"
#include "frame/window_events.h"
#include "pictures/picture_decoder.h"

class FrameView;
class TabControl;

class MainWindow final : public QWidget, public Window {
    Q_OBJECT
  public:
    // Writes the frame's controls into `frame`, which must outlive the window; the built-in
    // pictures may already be being decoded, from before Qt started.
    MainWindow(WindowEvents& events, FrameModel& frame,
               BuiltInPictureDecoding pictures = BuiltInPictureDecoding());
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
    void set_picture_from_opened_file(Control control, const ReadableFile& file) override;

    void show_and_paint() override;
    void register_drop_target() override;

    // The widget that stands for a standard control; null for the frame's own controls.
    QWidget* widget_of(Control control) const;
    TabControl* tab_control() const { return tabs_; }
    FrameView* frame_view() const { return frame_view_; }
    // The frame plus the main picture's three rows above it, composed when something changed.
    const QImage& surface();
    // The frame as a drag offers it: the picture, its PNG and a PNG file in the user's cache.
    std::unique_ptr<QMimeData> frame_drag_data() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

  protected:
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void build(const ControlSpec& row);
    void connect_events(const ControlSpec& row, QWidget* widget);
    void adopt_built_in_pictures(BuiltInPictureDecoding& pictures);
    void set_tab_order();
    // A new entry at the end of the frame's context menu.
    void add_frame_action(const char* text, const QKeySequence& shortcut,
                          std::function<void()> act);
    void paste_from_clipboard();
    void copy_frame_to_clipboard();
    void drag_frame_out();
    void frame_changed();
    // The frame's accessible description follows its captions.
    void describe_frame();
    QWidget* parent_widget_for(const ControlSpec& row) const;

    WindowEvents& events_;
    FrameModel& frame_;
    TabControl* tabs_ = nullptr;
    FrameView* frame_view_ = nullptr;
    std::unordered_map<Control, QWidget*> widgets_;
    QImage surface_;
    bool surface_stale_ = true;
    // The files of the drag over the window, as read when it entered or moved. A drop asks the
    // source for them once more, and a source on a loaded machine may not answer in time; the
    // drop then takes these rather than being lost.
    QStringList dragged_files_;
};
