// The frame leaves the program by Ctrl+C, a drag, Ctrl+S, Ctrl+Shift+S and Ctrl+E as it does by
// the frame's context menu and the "保存" button: the same code paths, the frame's own pixels.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QUrl>
#include <cstdlib>

#include "frame/alt_text.h"
#include "frame/frame_compositor.h"
#include "library/save_frame.h"
#include "platform/codepage.h"
#include "support/app_fixture.h"
#include "support/described_file.h"
#include "support/library_decoded.h"
#include "support/row_name.h"
#include "ui/frame_view.h"

namespace fs = std::filesystem;

namespace {

// The real window up front over the application, with a headline of its own and text on the
// clipboard.
struct ShownApp : AppFixture {
    // Sets the headline, puts "earlier" on the clipboard, then shows and activates the window. It
    // waits for activation because, as noted further down, a key goes to the active window's
    // shortcuts. Throwing when activation never comes fails the test at once instead of letting
    // later keys reach no shortcut.
    ShownApp() {
        controls.set_content(Control::编辑框主标题, "分享测试");
        // Starting with unrelated text means a PNG found later can only have come from the key
        // under test, and the selected-text test sees its copy replace this text.
        QGuiApplication::clipboard()->setText(QStringLiteral("earlier"));
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get())) {
            throw std::runtime_error("the window never became active");
        }
    }
    // Clearing on the way out keeps one test's PNG from being found by the next test's clipboard
    // checks.
    ~ShownApp() { QGuiApplication::clipboard()->clear(); }

    // Focus is set before the key, so the focused widget decides who handles it. An editor with a
    // selection copies its own text, while anything else leaves Ctrl+C to the window's shortcut.
    void key_into(Control control, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QWidget* target = window->widget_of(control);
        target->setFocus();
        QTest::keyClick(target, key, modifiers);
    }
    // The clipboard's PNG, decoded by libpng.
    static QImage clipboard_png() {
        // A clipboard with no data or no image/png yields a null image, which the callers' isNull
        // assertion reports as a failure instead of reading absent bytes.
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        if (data == nullptr || !data->hasFormat(QStringLiteral("image/png"))) {
            return {};
        }
        // The ByteView only points into png, which lives until the function returns, so the decode
        // reads valid memory.
        const QByteArray png = data->data(QStringLiteral("image/png"));
        return png_decoded_by_libpng(
            ByteView(reinterpret_cast<const std::uint8_t*>(png.constData()),
                     static_cast<std::size_t>(png.size())));
    }
    // The action is matched by its exact text after converting the UTF-8 literal. Returns nullptr
    // when no action matches, which each caller asserts against before triggering it.
    QAction* frame_action(const char8_t* text) const {
        for (QAction* action : window->frame_view()->actions()) {
            if (action->text() == QString::fromUtf8(reinterpret_cast<const char*>(text))) {
                return action;
            }
        }
        return nullptr;
    }
};

// One row per focused widget. PrintTo gives gtest the row's name for the test's name and failure
// output.
struct FocusCase {
    const char* name;
    Control focus;
    friend void PrintTo(const FocusCase& row, std::ostream* out) { *out << row.name; }
};

class CtrlCWithNothingSelected : public testing::TestWithParam<FocusCase> {};

// With nothing selected, Ctrl+C copies the frame whichever widget has focus: the window, a button
// or either editor. compose_frame(app.frame) is the reference, and QImage equality demands the
// same size, format and every pixel.
TEST_P(CtrlCWithNothingSelected, PutsTheFramesExactPixelsOnTheClipboardAsPng) {
    ShownApp app;
    app.key_into(GetParam().focus, Qt::Key_C, Qt::ControlModifier);
    const QImage copied = ShownApp::clipboard_png();
    ASSERT_FALSE(copied.isNull()) << "no PNG on the clipboard";
    EXPECT_EQ(copied, compose_frame(app.frame));
    // Qt offers the other image types from the same picture.
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasImage());
    // The copy must leave desktop.boxes empty.
    EXPECT_TRUE(app.desktop.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(ShareShortcuts, CtrlCWithNothingSelected,
                         testing::Values(FocusCase{"Window", Control::main_window},
                                         FocusCase{"Button", Control::按钮现在},
                                         FocusCase{"LineEditor", Control::编辑框主标题},
                                         FocusCase{"MultiLineEditor", Control::编辑框滚动标题}),
                         RowName());

// An editor with a selection keeps Ctrl+C for itself. setSelection(0, 2) on "分享测试" selects "分享",
// that text replaces "earlier", and no PNG is added beside it.
TEST(ShareShortcuts, CtrlCInAnEditorWithASelectionCopiesTheSelectedText) {
    ShownApp app;
    auto* headline = qobject_cast<QLineEdit*>(app.window->widget_of(Control::编辑框主标题));
    headline->setFocus();
    headline->setSelection(0, 2);
    QTest::keyClick(headline, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(u8"分享"));
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/png")));
}

TEST(ShareShortcuts, TheFramesMenuListsEachEntryWithItsShortcut) {
    ShownApp app;
    const struct {
        const char8_t* text;
        QKeySequence shortcut;
    } entries[] = {
        {u8"复制图片", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {u8"粘贴图片", QKeySequence(Qt::CTRL | Qt::Key_V)},
        {u8"保存", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {u8"另存为…", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {u8"导出动态新闻…", QKeySequence(Qt::CTRL | Qt::Key_E)},
    };
    const QList<QAction*> actions = app.window->frame_view()->actions();
    // The count is asserted first so that indexing actions[i] below cannot run past the list. The
    // order of the actions must match the table, entry for entry.
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(std::size(entries)));
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        const QAction* action = actions[static_cast<qsizetype>(i)];
        EXPECT_EQ(action->text(),
                  QString::fromUtf8(reinterpret_cast<const char*>(entries[i].text)));
        EXPECT_EQ(action->shortcut(), entries[i].shortcut) << i;
        // Each entry must also show its shortcut beside its text in the frame's context menu.
        EXPECT_TRUE(action->isShortcutVisibleInContextMenu()) << i;
    }
}

// Saving by the key and saving by the button must give byte-identical files under the same name,
// identical to frame_as_bmp of the frame. They must also make the same sequence of desktop calls
// and open the saved file exactly once.
TEST(ShareShortcuts, CtrlSInAnEditorPressesSaveAsTheButtonDoes) {
    ShownApp by_key;
    // Not shown: a key goes to the active window's shortcuts, which must stay by_key's.
    AppFixture by_button;
    by_button.controls.set_content(Control::编辑框主标题, "分享测试");
    by_key.key_into(Control::编辑框主标题, Qt::Key_S, Qt::ControlModifier);
    by_button.press(Control::按钮2);
    const fs::path name = u8"2014年7月4日13时5分9秒.jpg";
    const ByteBlock saved = read_bytes(by_key.save_folder() / name);
    EXPECT_EQ(saved.size(), 779454u);
    EXPECT_EQ(saved, read_bytes(by_button.save_folder() / name));
    EXPECT_EQ(saved, frame_as_bmp(by_key.frame));
    EXPECT_EQ(by_key.desktop.order, by_button.desktop.order);
    EXPECT_EQ(by_key.desktop.opened, std::vector<Text>{text_of(by_key.save_folder() / name)});
}

// With 按钮2 disabled, Ctrl+S writes nothing: the save folder is not even created, and no desktop
// call is recorded.
TEST(ShareShortcuts, CtrlSDoesNothingWhileSaveIsDisabled) {
    ShownApp app;
    app.window->set_enabled(Control::按钮2, false);
    app.key_into(Control::按钮现在, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(fs::exists(app.save_folder()));
    EXPECT_TRUE(app.desktop.order.empty());
}

// Chosen files are taken in queue order: the key's dialog gets "by key", the menu's dialog gets
// "by menu". The names are queued without an extension and read back with ".png", so the file
// lands under the chosen name plus ".png". Both must decode to the composed frame.
TEST(ShareShortcuts, CtrlShiftSAndTheMenusSaveAsAskForAFileAndWriteTheFrame) {
    ShownApp app;
    app.desktop.chosen_files.push_back({text_of(app.directory / "by key"), 0});
    app.desktop.chosen_files.push_back({text_of(app.directory / "by menu"), 0});

    app.key_into(Control::编辑框滚动标题, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QAction* save_as = app.frame_action(u8"另存为…");
    ASSERT_NE(save_as, nullptr);
    save_as->trigger();

    EXPECT_EQ(app.desktop.save_dialogs.size(), 2u);
    for (const char* name : {"by key.png", "by menu.png"}) {
        EXPECT_EQ(png_decoded_by_libpng(read_bytes(app.directory / name)), compose_frame(app.frame))
            << name;
    }
}

TEST(ShareShortcuts, CtrlEAndTheMenusExportAskForAFileAndWriteAClipWithProgress) {
    ShownApp app;
    app.desktop.chosen_files.push_back({text_of(app.directory / "by key.gif"), 0});
    app.desktop.chosen_files.push_back({text_of(app.directory / "by menu.mp4"), 0});

    app.key_into(Control::编辑框主标题, Qt::Key_E, Qt::ControlModifier);
    QAction* export_clip = app.frame_action(u8"导出动态新闻…");
    ASSERT_NE(export_clip, nullptr);
    export_clip->trigger();

    EXPECT_EQ(app.desktop.save_dialogs.size(), 2u);
    EXPECT_EQ(app.desktop.progress_windows.size(), 2u);
    for (const char* name : {"by key.gif", "by menu.mp4"}) {
        EXPECT_TRUE(fs::exists(app.directory / name)) << name;
    }
    EXPECT_TRUE(app.desktop.boxes.empty());
}

// A cache folder of the test's own while it lives.
class CacheHome {
  public:
    // Points XDG_CACHE_HOME at the given folder for the object's lifetime. The earlier value is
    // copied into a string because setenv may invalidate the pointer getenv returned.
    explicit CacheHome(const fs::path& folder) {
        if (const char* old = std::getenv("XDG_CACHE_HOME")) {
            old_ = old;
        }
        setenv("XDG_CACHE_HOME", folder.c_str(), 1);
    }
    // Restores the earlier value, or unsets the variable when there was none, so later tests see
    // the environment they started with.
    ~CacheHome() {
        if (old_) {
            setenv("XDG_CACHE_HOME", old_->c_str(), 1);
        } else {
            unsetenv("XDG_CACHE_HOME");
        }
    }

  private:
    // Empty when XDG_CACHE_HOME was unset, not when it was set to an empty value.
    std::optional<std::string> old_;
};

// The drag offers PNG, image and URL data, but the cache folder must stay absent until urls() is
// asked for. Only then is the file written under cache/orvanel/拖出的画面, as a single .png whose
// pixels, like the in-memory PNG's, match the frame. Neither the save folder nor the library
// folder may appear.
TEST(DragOut, OffersThePngAndWritesItsFileInTheCacheOnlyWhenAsked) {
    ShownApp app;
    // Constructed before frame_drag_data so the program resolves its cache under this test's
    // folder.
    const CacheHome cache(app.directory / "cache");
    const fs::path folder = app.directory / "cache" / "orvanel" / u8"拖出的画面";

    const std::unique_ptr<QMimeData> data = app.window->frame_drag_data();
    EXPECT_TRUE(data->hasFormat(QStringLiteral("image/png")));
    EXPECT_TRUE(data->hasImage());
    EXPECT_TRUE(data->hasUrls());
    EXPECT_FALSE(fs::exists(folder)) << "written before anyone asked";

    const QList<QUrl> urls = data->urls();
    ASSERT_EQ(urls.size(), 1);
    const fs::path file = urls[0].toLocalFile().toStdString();
    EXPECT_EQ(file.parent_path(), folder);
    EXPECT_EQ(file.extension(), ".png");
    const QImage frame = compose_frame(app.frame);
    EXPECT_EQ(png_decoded_by_libpng(read_bytes(file)), frame);
    const QByteArray png = data->data(QStringLiteral("image/png"));
    EXPECT_EQ(png_decoded_by_libpng(ByteView(reinterpret_cast<const std::uint8_t*>(png.data()),
                                             static_cast<std::size_t>(png.size()))),
              frame);
    EXPECT_FALSE(fs::exists(app.save_folder()));
    EXPECT_FALSE(fs::exists(app.library_folder()));
}

// The description a screen reader reads travels with every file the frame leaves in; the
// clipboard still offers the picture alone, with no text beside it that a paste would take.
TEST(FrameDescription, TravelsInTheCopiedAndDraggedPngAndInEveryFormatSavedAs) {
    // The expected alt text is built from the frame's captions and must contain the headline, so a
    // description missing the headline cannot pass. The copied and dragged PNGs must carry it with
    // no text/plain beside them. Each Save As format must carry it too.
    ShownApp app;
    const CacheHome cache(app.directory / "cache");
    const std::string expected = frame_alt_text(app.frame.captions());
    ASSERT_NE(expected.find(utf8_from_text("分享测试")), std::string::npos);
    const QString folder = QString::fromStdString(app.directory.path().string());

    app.key_into(Control::按钮现在, Qt::Key_C, Qt::ControlModifier);
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_FALSE(copied->hasFormat(QStringLiteral("text/plain")));
    const QByteArray png = copied->data(QStringLiteral("image/png"));
    expect_described_bytes(ByteView(reinterpret_cast<const std::uint8_t*>(png.constData()),
                                    static_cast<std::size_t>(png.size())),
                           folder, PictureEncoding::png, expected);

    const std::unique_ptr<QMimeData> dragged = app.window->frame_drag_data();
    EXPECT_FALSE(dragged->hasFormat(QStringLiteral("text/plain")));
    ASSERT_EQ(dragged->urls().size(), 1);
    expect_described_file(dragged->urls()[0].toLocalFile(), PictureEncoding::png, expected);

    struct SavedAs {
        const char* name;
        PictureEncoding encoding;
    };
    const SavedAs saved[] = {{"saved.png", PictureEncoding::png},
                             {"saved.jpg", PictureEncoding::jpeg},
                             {"saved.webp", PictureEncoding::webp}};
    for (const SavedAs& file : saved) {
        // One chosen file is queued before each Ctrl+Shift+S, so every dialog receives its own
        // name. Here the extension is part of the name, and the expected encoding follows it.
        app.desktop.chosen_files.push_back({text_of(app.directory / file.name), 0});
        app.key_into(Control::按钮现在, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        expect_described_file(folder + "/" + file.name, file.encoding, expected);
    }
}

}  // namespace
