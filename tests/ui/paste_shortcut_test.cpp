// Ctrl+V pastes a picture from the clipboard wherever the focus is, except in an editor, which
// pastes the clipboard's text itself; the frame's context menu offers the same paste.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>

#include "assets/builtin_pictures.h"
#include "support/app_fixture.h"
#include "support/qt_encoded.h"
#include "support/row_name.h"
#include "ui/frame_view.h"

namespace {

QByteArray bytes_of(ByteView bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

// The real window, seeded and up front, with a JPEG the frame shows (not the one it starts with)
// and some text on the clipboard.
struct ShownApp : AppFixture {
    ShownApp() {
        seed_library();
        auto* data = new QMimeData;
        data->setData("image/jpeg", bytes_of(assets::advert_picture()));
        data->setText("typed");
        QGuiApplication::clipboard()->setMimeData(data);
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get())) {
            throw std::runtime_error("the window never became active");
        }
    }
    ~ShownApp() { QGuiApplication::clipboard()->clear(); }

    void ctrl_v_into(Control control) {
        QWidget* target = window->widget_of(control);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    }
    bool pasted_the_picture() {
        return read_bytes(library_folder() / "7.jpg") == block_of(assets::advert_picture()) &&
               main_picture_is(assets::advert_picture());
    }
};

struct FocusCase {
    const char* name;
    Control focus;
    friend void PrintTo(const FocusCase& row, std::ostream* out) { *out << row.name; }
};

class CtrlVOutsideAnEditor : public testing::TestWithParam<FocusCase> {};

TEST_P(CtrlVOutsideAnEditor, ShowsAndFilesTheClipboardPicture) {
    ShownApp app;
    app.ctrl_v_into(GetParam().focus);
    EXPECT_TRUE(app.pasted_the_picture());
    EXPECT_TRUE(app.desktop.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(PasteShortcut, CtrlVOutsideAnEditor,
                         testing::Values(FocusCase{"Window", Control::main_window},
                                         FocusCase{"Button", Control::按钮现在},
                                         FocusCase{"CheckBox", Control::选择框图中图}),
                         RowName());

QString editor_text(QWidget* editor) {
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        return line->text();
    }
    return qobject_cast<QPlainTextEdit*>(editor)->toPlainText();
}

class CtrlVInAnEditor : public testing::TestWithParam<FocusCase> {};

TEST_P(CtrlVInAnEditor, PastesTheTextAndImportsNothing) {
    ShownApp app;
    app.ctrl_v_into(GetParam().focus);
    EXPECT_TRUE(editor_text(app.window->widget_of(GetParam().focus)).contains("typed"));
    EXPECT_EQ(names_in(app.library_folder()).size(), 6u);
    EXPECT_FALSE(app.main_picture_is(assets::advert_picture()));
    EXPECT_TRUE(app.desktop.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(PasteShortcut, CtrlVInAnEditor,
                         testing::Values(FocusCase{"LineEditor", Control::编辑框主标题},
                                         FocusCase{"MultiLineEditor", Control::编辑框滚动标题}),
                         RowName());

TEST(PasteShortcut, FrameMenuOffersPasteWithItsShortcutAndItPastes) {
    ShownApp app;
    FrameView* frame = app.window->frame_view();
    ASSERT_EQ(frame->contextMenuPolicy(), Qt::ActionsContextMenu);
    QAction* paste = nullptr;
    for (QAction* action : frame->actions()) {
        if (action->text() == QString::fromUtf8(u8"粘贴图片")) {
            paste = action;
        }
    }
    ASSERT_NE(paste, nullptr);
    EXPECT_EQ(paste->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));

    paste->trigger();

    EXPECT_TRUE(app.pasted_the_picture());
}

}  // namespace
