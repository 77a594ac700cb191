#include "ui/main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDrag>
#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QWindow>
#include <stdexcept>

#include "assets/builtin_pictures.h"
#include "frame/accessible_names.h"
#include "frame/alt_text.h"
#include "frame/fonts.h"
#include "frame/frame_compositor.h"
#include "frame/frame_layout.h"
#include "platform/drag_files.h"
#include "platform/qt_text.h"
#include "text/date_time.h"
#include "ui/accessible_pictures.h"
#include "ui/clipboard_picture.h"
#include "ui/control_widgets.h"
#include "ui/frame_picture_data.h"
#include "ui/frame_view.h"
#include "ui/picture_box_widget.h"
#include "ui/tab_control.h"

namespace {

// The picture under the pointer while the frame is dragged.
constexpr int kDragPictureWidth = 150;

bool has_selected_text(QObject* editor) {
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        return line->hasSelectedText();
    }
    if (auto* text = qobject_cast<QPlainTextEdit*>(editor)) {
        return text->textCursor().hasSelection();
    }
    return false;
}

// Whether the clipboard holds a picture and nothing an editor could paste. Text wins: Qt offers
// copied files' addresses as text too, so an editor pastes a copied file's path as it would any
// text, and the frame takes the file once it has the focus.
bool clipboard_holds_only_a_picture() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data != nullptr && !data->hasText() && !clipboard_picture(data).picture.empty();
}

// Whether an editor leaves a key it would claim to the window's action of the same shortcut:
// Ctrl+C with nothing selected copies the frame, Ctrl+V with a picture and no text on the
// clipboard pastes the picture.
bool editor_leaves_key_to_window(QObject* editor, const QKeyEvent& key) {
    if (key.matches(QKeySequence::Copy)) {
        return !has_selected_text(editor);
    }
    if (key.matches(QKeySequence::Paste)) {
        return clipboard_holds_only_a_picture();
    }
    return false;
}

bool is_enter(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Names and descriptions as screen readers read them, from the control table's own words.
void name_for_screen_readers(QWidget* widget, Control control) {
    widget->setAccessibleName(qstring_from_text(accessible_name(control)));
    widget->setAccessibleDescription(qstring_from_text(accessible_description(control)));
}

}  // namespace

MainWindow::MainWindow(WindowEvents& events, FrameModel& frame, BuiltInPictureDecoding pictures)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      events_(events),
      frame_(frame) {
    frame_.on_changed([this] { frame_changed(); });
    install_accessible_pictures();
    register_font_substitutions();
    setWindowTitle(qstring_from_text(kWindowCaption));
    setWindowIcon(icon_from_ico(assets::window_icon()));
    setFixedSize(kClientWidth, kClientHeight);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setAcceptDrops(false);  // until the drop target is registered at start-up
    frame_.set_background(palette().color(QPalette::Button));
    // Pictures shown before the first paint are decoded for the screen the window will open on.
    frame_.set_screen_scale(devicePixelRatioF());

    for (const ControlSpec& row : control_table()) {
        build(row);
    }
    // Taken last, so the worker has had all the time the widgets took.
    adopt_built_in_pictures(pictures);
    // Rows earlier in the table lie above later rows with the same parent.
    const auto table = control_table();
    for (auto row = table.rbegin(); row != table.rend(); ++row) {
        if (QWidget* widget = widget_of(row->name)) {
            widget->raise();
        }
    }
    frame_view_->raise();
    tabs_->raise_headers();
    set_tab_order();
    add_frame_action(kCopyPictureEntry, QKeySequence::Copy, [this] { copy_frame_to_clipboard(); });
    add_frame_action(kPastePictureEntry, QKeySequence::Paste, [this] { paste_from_clipboard(); });
    // The button itself is pressed, so the key does whatever a click does, and nothing while
    // the button is disabled.
    add_frame_action(kSaveEntry, QKeySequence::Save, [this] {
        qobject_cast<QAbstractButton*>(widgets_.at(Control::按钮2))->click();
    });
    add_frame_action(kSaveAsEntry, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                     [this] { events_.save_as_requested(); });
    add_frame_action(kExportClipEntry, QKeySequence(Qt::CTRL | Qt::Key_E),
                     [this] { events_.export_clip_requested(); });
    frame_view_->on_drag_started([this] { drag_frame_out(); });
    name_for_screen_readers(frame_view_, Control::画板1);
    describe_frame();
}

MainWindow::~MainWindow() {
    frame_.on_changed(nullptr);
}

QWidget* MainWindow::parent_widget_for(const ControlSpec& row) const {
    if (row.parent == Control::main_window) {
        return const_cast<MainWindow*>(this);
    }
    if (row.parent == Control::选择夹1) {
        return tabs_->page(row.page - 1);
    }
    return widgets_.at(row.parent);
}

void MainWindow::build(const ControlSpec& row) {
    if (row.kind == ControlKind::tab_control) {
        if (tabs_ != nullptr) {
            return;
        }
        tabs_ =
            new TabControl(qstring_from_text(kPage1Title), qstring_from_text(kPage2Title), this);
        tabs_->setGeometry(qrect(row.geometry));
        widgets_[row.name] = tabs_;
        return;
    }
    if (is_frame_control(row.name)) {
        return;  // the frame model holds it
    }
    // The tab control is the last row but every other control lives on one of its pages.
    if (tabs_ == nullptr) {
        const ControlSpec& tab_spec = control_spec(Control::选择夹1);
        build(tab_spec);
        frame_view_ =
            new FrameView([this]() -> const QImage& { return surface(); }, tabs_->page(0));
        const Geometry main_box = control_spec(Control::图片框主图).geometry;
        frame_view_->setGeometry(main_box.x, main_box.y, kFrameWidth, kSurfaceHeight);
    }
    QWidget* parent = parent_widget_for(row);
    QWidget* widget = nullptr;
    switch (row.kind) {
        case ControlKind::edit_box:
            widget = make_edit_box(row, parent);
            break;
        case ControlKind::label:
            widget = make_label(row, parent);
            break;
        case ControlKind::button:
            widget = make_button(row, parent);
            break;
        case ControlKind::check_box:
            widget = make_check_box(row, parent);
            break;
        case ControlKind::group_box:
            widget = new QGroupBox(parent);
            break;
        case ControlKind::picture_box: {
            auto* box = new PictureBoxWidget(parent);
            box->setGeometry(qrect(row.geometry));
            const Control name = row.name;
            box->on_left_button_pressed([this, name] { events_.left_button_pressed(name); });
            widget = box;
            break;
        }
        case ControlKind::tab_control:
        case ControlKind::canvas:
        case ControlKind::transparent_label:
            throw std::logic_error("frame controls are not widgets");
    }
    widget->setObjectName(qstring_from_text(Text(control_name(row.name))));
    name_for_screen_readers(widget, row.name);
    widget->setGeometry(qrect(row.geometry));
    if (row.font) {
        widget->setFont(font_from_spec(*row.font));
    }
    widget->setFocusPolicy(is_tab_stop(row.kind) ? Qt::StrongFocus : Qt::NoFocus);
    widget->setVisible(row.shown_at_start);
    widgets_[row.name] = widget;
    connect_events(row, widget);
}

void MainWindow::connect_events(const ControlSpec& row, QWidget* widget) {
    const Control name = row.name;
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        connect(button, &QAbstractButton::clicked, this, [this, name] { events_.clicked(name); });
        button->installEventFilter(this);
    } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        connect(line, &QLineEdit::textChanged, this,
                [this, name] { events_.content_changed(name); });
        line->installEventFilter(this);
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(widget)) {
        connect(text, &QPlainTextEdit::textChanged, this,
                [this, name] { events_.content_changed(name); });
        text->installEventFilter(this);
    }
}

void MainWindow::adopt_built_in_pictures(BuiltInPictureDecoding& pictures) {
    show_built_in_pictures(frame_, pictures);
    for (const ControlSpec& row : control_table()) {
        if (row.picture == nullptr || is_frame_control(row.name)) {
            continue;
        }
        if (auto* box = qobject_cast<PictureBoxWidget*>(widget_of(row.name))) {
            box->show_picture(pictures.take(row.name));
        }
    }
}

void MainWindow::set_tab_order() {
    const std::span<const Control> order = tab_order();
    for (std::size_t i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(widgets_.at(order[i - 1]), widgets_.at(order[i]));
    }
    QWidget::setTabOrder(widgets_.at(order.back()), frame_view_);
}

QWidget* MainWindow::widget_of(Control control) const {
    if (control == Control::main_window) {
        return const_cast<MainWindow*>(this);
    }
    const auto found = widgets_.find(control);
    return found == widgets_.end() ? nullptr : found->second;
}

Text MainWindow::content(Control control) const {
    QWidget* widget = widget_of(control);
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        return text_from_qstring(line->text());
    }
    if (auto* text = qobject_cast<QPlainTextEdit*>(widget)) {
        return text_with_crlf(text->toPlainText());
    }
    return {};
}

void MainWindow::set_content(Control control, const Text& text) {
    QWidget* widget = widget_of(control);
    // The editor's own signal stands for typing only: the control layer above raises the event
    // of a write by the program.
    const QSignalBlocker quiet(widget);
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        line->setText(text_without_crlf(text));
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        plain->setPlainText(text_without_crlf(text));
    }
}

Text MainWindow::caption(Control control) const {
    if (is_frame_control(control)) {
        return frame_.caption(control);
    }
    QWidget* widget = widget_of(control);
    if (control == Control::main_window) {
        return text_from_qstring(windowTitle());
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        return text_from_qstring(button->text());
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        return text_from_qstring(label->text());
    }
    if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        return text_from_qstring(group->title());
    }
    return {};
}

void MainWindow::set_caption(Control control, const Text& text) {
    if (is_frame_control(control)) {
        frame_.set_caption(control, text);
        return;
    }
    QWidget* widget = widget_of(control);
    const QString value = qstring_from_text(text);
    if (control == Control::main_window) {
        setWindowTitle(value);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(value);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(value);
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(value);
    }
}

bool MainWindow::shown(Control control) const {
    if (is_frame_control(control)) {
        return frame_.shown(control);
    }
    return !widget_of(control)->isHidden();
}

void MainWindow::set_shown(Control control, bool shown) {
    if (is_frame_control(control)) {
        frame_.set_shown(control, shown);
        return;
    }
    widget_of(control)->setVisible(shown);
}

bool MainWindow::enabled(Control control) const {
    if (is_frame_control(control)) {
        return true;
    }
    return !widget_of(control)->testAttribute(Qt::WA_Disabled);
}

void MainWindow::set_enabled(Control control, bool enabled) {
    if (QWidget* widget = widget_of(control); widget != nullptr) {
        widget->setEnabled(enabled);
    }
}

bool MainWindow::checked(Control control) const {
    auto* box = qobject_cast<QCheckBox*>(widget_of(control));
    return box != nullptr && box->isChecked();
}

void MainWindow::set_picture(Control control, ByteView bytes) {
    if (auto* box = qobject_cast<PictureBoxWidget*>(widget_of(control))) {
        box->set_picture(bytes);
        return;
    }
    if (!is_frame_control(control)) {
        return;
    }
    show_in_frame_box(frame_, control, [&](QSize box) { return show_picture(bytes, box); });
}

void MainWindow::set_picture_from_opened_file(Control control, const ReadableFile& file) {
    if (!is_frame_control(control)) {
        Controls::set_picture_from_opened_file(control, file);
        return;
    }
    show_in_frame_box(frame_, control, [&](QSize box) { return show_picture_file(file, box); });
}

bool MainWindow::has_picture(Control control) const {
    if (auto* box = qobject_cast<PictureBoxWidget*>(widget_of(control))) {
        return box->has_picture();
    }
    if (is_frame_control(control)) {
        return frame_.picture(control) != nullptr;
    }
    return false;
}

void MainWindow::frame_changed() {
    surface_stale_ = true;
    if (frame_view_ != nullptr) {
        frame_view_->update();
        describe_frame();
    }
}

void MainWindow::describe_frame() {
    // Animation frames change the frame too: a screen reader hears of a new description only
    // when the words change.
    const QString description = QString::fromStdString(frame_alt_text(frame_.captions()));
    if (frame_view_->accessibleDescription() != description) {
        frame_view_->setAccessibleDescription(description);
    }
}

const QImage& MainWindow::surface() {
    // The frame is composed in the screen's own pixels, so its captions and pictures stay sharp
    // on a screen that scales; it follows the window to a screen of another scale.
    const qreal ratio = devicePixelRatioF();
    if (surface_.isNull() || surface_.devicePixelRatio() != ratio) {
        frame_.set_screen_scale(ratio);
        surface_ =
            QImage(screen_size(QSize(kFrameWidth, kSurfaceHeight), ratio), QImage::Format_RGB32);
        surface_.setDevicePixelRatio(ratio);
        surface_stale_ = true;
    }
    if (surface_stale_) {
        compose_surface(frame_, surface_);
        surface_stale_ = false;
    }
    return surface_;
}

void MainWindow::show_and_paint() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Centre the whole window, frame and title bar included, on the screen.
        constexpr int kOuterWidth = 1097;
        constexpr int kOuterHeight = 502;
        const QRect available = screen->availableGeometry();
        move(available.x() + (available.width() - kOuterWidth) / 2,
             available.y() + (available.height() - kOuterHeight) / 2);
    }
    show();
    // Let the window system map and expose the window: Qt paints and flushes a window the
    // moment it is first exposed, so the first paint happens now, before the rest of start-up;
    // user input waits for the message loop.
    QElapsedTimer waited;
    waited.start();
    while (windowHandle() != nullptr && !windowHandle()->isExposed() && waited.elapsed() < 1000) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    }
}

void MainWindow::register_drop_target() {
    setAcceptDrops(true);
}

void MainWindow::add_frame_action(const char* text, const QKeySequence& shortcut,
                                  std::function<void()> act) {
    auto* action = new QAction(qstring_from_text(Text(text)), this);
    action->setShortcut(shortcut);
    // Anywhere in the window, whichever page is up; an editor that uses the key itself (Ctrl+V
    // pastes text there) claims it first.
    action->setShortcutContext(Qt::WindowShortcut);
    action->setShortcutVisibleInContextMenu(true);
    connect(action, &QAction::triggered, this, std::move(act));
    addAction(action);
    frame_view_->addAction(action);
}

void MainWindow::paste_from_clipboard() {
    events_.picture_pasted(clipboard_picture(QGuiApplication::clipboard()->mimeData()));
}

void MainWindow::copy_frame_to_clipboard() {
    // The clipboard owns the data. Where the desktop runs a clipboard manager, Qt hands it the
    // picture when the program exits; where none runs, the copy ends with the program.
    QGuiApplication::clipboard()->setMimeData(
        new FramePictureData(compose_frame(frame_), frame_alt_text(frame_.captions())));
}

std::unique_ptr<QMimeData> MainWindow::frame_drag_data() const {
    return std::make_unique<FramePictureData>(
        compose_frame(frame_), frame_alt_text(frame_.captions()),
        [now = current_date_time()](ByteView png) {
            return write_drag_file(drag_file_folder(), date_time_to_text(now), "png", png);
        });
}

void MainWindow::drag_frame_out() {
    auto* drag = new QDrag(frame_view_);
    std::unique_ptr<QMimeData> data = frame_drag_data();
    const QImage picture = qvariant_cast<QImage>(data->imageData());
    drag->setPixmap(
        QPixmap::fromImage(picture.scaledToWidth(kDragPictureWidth, Qt::SmoothTransformation)));
    drag->setHotSpot(QPoint(kDragPictureWidth / 2, drag->pixmap().height() / 2));
    drag->setMimeData(data.release());
    drag->exec(Qt::CopyAction);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // Enter presses a button or the check box as Space does, as on Windows: the window is no
    // dialog, so Qt's buttons would leave Enter alone.
    if (auto* button = qobject_cast<QAbstractButton*>(watched);
        button != nullptr && event->type() == QEvent::KeyPress &&
        is_enter(*static_cast<QKeyEvent*>(event))) {
        button->click();
        return true;
    }
    // An editor claims Ctrl+C and Ctrl+V whatever it holds and whatever the clipboard holds; the
    // window's action gets the key where the editor would do nothing with it.
    if (event->type() == QEvent::ShortcutOverride &&
        editor_leaves_key_to_window(watched, *static_cast<QKeyEvent*>(event))) {
        event->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::changeEvent(QEvent* event) {
    // A skin changes the button face, which the frame's empty boxes and canvas show.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        frame_.set_background(palette().color(QPalette::Button));
    }
    QWidget::changeEvent(event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // A drag of our own frame that comes back to the window is no import.
    dragged_files_ = event->source() == nullptr ? local_files_in(event->mimeData()) : QStringList();
    if (!dragged_files_.isEmpty()) {
        event->acceptProposedAction();
    }
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (event->source() == nullptr && dragged_files_.isEmpty()) {
        dragged_files_ = local_files_in(event->mimeData());
    }
    if (event->source() == nullptr && !dragged_files_.isEmpty()) {
        event->acceptProposedAction();
    }
}

void MainWindow::dragLeaveEvent(QDragLeaveEvent* event) {
    dragged_files_.clear();
    QWidget::dragLeaveEvent(event);
}

void MainWindow::dropEvent(QDropEvent* event) {
    QStringList files = local_files_in(event->mimeData());
    if (files.isEmpty()) {
        files = dragged_files_;
    }
    dragged_files_.clear();
    if (event->source() != nullptr || files.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    TextList paths;
    for (const QString& file : files) {
        paths.push_back(text_from_qstring(file));
    }
    events_.files_dropped(paths);
}
