// Ctrl+V pastes a picture from the clipboard wherever the focus is, except in an editor while the
// clipboard has text, which the editor pastes itself; the frame's context menu offers the same
// paste.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <memory>

#include "assets/builtin_pictures.h"
#include "support/app_fixture.h"
#include "support/qt_encoded.h"
#include "support/row_name.h"
#include "ui/frame_view.h"

namespace fs = std::filesystem;

namespace {

QByteArray bytes_of(ByteView bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

// A JPEG the frame shows (not the one it starts with), as another program copies a picture.
std::unique_ptr<QMimeData> copied_picture() {
    auto data = std::make_unique<QMimeData>();
    data->setData("image/jpeg", bytes_of(assets::advert_picture()));
    return data;
}

void offer(std::unique_ptr<QMimeData> data) {
    QGuiApplication::clipboard()->setMimeData(data.release());
}

// The real window, seeded and up front, with that JPEG and some text on the clipboard.
struct ShownApp : AppFixture {
    ShownApp() {
        seed_library();
        std::unique_ptr<QMimeData> data = copied_picture();
        data->setText("typed");
        offer(std::move(data));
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

// What Ctrl+V does in an editor, by what the clipboard holds at the moment of the key.
enum class EditorPaste { picture_into_frame, text_into_editor, nothing };

struct ClipboardCase {
    const char* name;
    // What another program copied; `file` is a JPEG on disk, for a copied file.
    std::unique_ptr<QMimeData> (*copied)(const fs::path& file);
    Control editor;
    EditorPaste expected;
    friend void PrintTo(const ClipboardCase& row, std::ostream* out) { *out << row.name; }
};

std::unique_ptr<QMimeData> picture_alone(const fs::path&) {
    return copied_picture();
}

// As file managers copy a file: its address, and its path as plain text.
std::unique_ptr<QMimeData> file_with_its_path(const fs::path& file) {
    auto data = std::make_unique<QMimeData>();
    data->setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
    data->setText(QString::fromStdString(file.string()));
    return data;
}

std::unique_ptr<QMimeData> file_address_alone(const fs::path& file) {
    auto data = std::make_unique<QMimeData>();
    data->setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
    return data;
}

std::unique_ptr<QMimeData> neither_picture_nor_text(const fs::path&) {
    auto data = std::make_unique<QMimeData>();
    data->setData("application/x-orvanel-test", "data");
    return data;
}

class CtrlVInAnEditorWith : public testing::TestWithParam<ClipboardCase> {};

TEST_P(CtrlVInAnEditorWith, PastesTextThereAndAPictureWithoutTextIntoTheFrame) {
    ShownApp app;
    const fs::path file = app.directory.path() / "copied.jpg";
    write_bytes(file, assets::advert_picture());
    offer(GetParam().copied(file));
    QWidget* editor = app.window->widget_of(GetParam().editor);
    const QString before = editor_text(editor);

    app.ctrl_v_into(GetParam().editor);

    EXPECT_EQ(app.pasted_the_picture(), GetParam().expected == EditorPaste::picture_into_frame);
    if (GetParam().expected == EditorPaste::text_into_editor) {
        EXPECT_TRUE(editor_text(editor).contains("copied.jpg"))
            << editor_text(editor).toStdString();
    } else {
        EXPECT_EQ(editor_text(editor), before);
    }
    EXPECT_TRUE(app.desktop.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    PasteShortcut, CtrlVInAnEditorWith,
    testing::Values(ClipboardCase{"PictureIntoLineEditor", picture_alone, Control::编辑框月,
                                  EditorPaste::picture_into_frame},
                    ClipboardCase{"PictureIntoMultiLineEditor", picture_alone,
                                  Control::编辑框滚动标题, EditorPaste::picture_into_frame},
                    ClipboardCase{"CopiedFileWithItsPath", file_with_its_path,
                                  Control::编辑框主标题, EditorPaste::text_into_editor},
                    ClipboardCase{"CopiedFileAddressAlone", file_address_alone,
                                  Control::编辑框主标题, EditorPaste::text_into_editor},
                    ClipboardCase{"NeitherPictureNorText", neither_picture_nor_text,
                                  Control::编辑框主标题, EditorPaste::nothing}),
    RowName());

TEST(PasteShortcut, CtrlVOnTheClickedFramePastesTheClipboardPicture) {
    ShownApp app;
    FrameView* frame = app.window->frame_view();
    QTest::mouseClick(frame, Qt::LeftButton, {}, frame->rect().center());
    ASSERT_TRUE(frame->hasFocus());

    QTest::keyClick(frame, Qt::Key_V, Qt::ControlModifier);

    EXPECT_TRUE(app.pasted_the_picture());
}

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
