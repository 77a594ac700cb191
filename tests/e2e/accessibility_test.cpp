// The real program as a screen reader meets it over AT-SPI, and used by keyboard alone. The
// screen reader's own library lists the window's accessible tree: every control of the table is
// there by its name and role, and the frame is a picture whose description reads what was typed.
// The whole typical use then runs on keys only, each step checked in that same tree, on disk and
// on the clipboard, and the message that follows "保存" is read too.

#include <gtest/gtest.h>

#include <QDate>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "e2e/accessibility_bus.h"
#include "e2e/program_under_test.h"
#include "frame/frame_layout.h"
#include "support/qt_encoded.h"
#include "support/row_name.h"
#include "support/test_files.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

struct AccessibleObject {
    QString role;
    QString name;
    QString description;
    std::optional<QString> text;
    QStringList states;
};

std::vector<AccessibleObject> objects_of(const std::string& lines) {
    std::vector<AccessibleObject> objects;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) {
        const QJsonObject entry = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
        AccessibleObject object{entry["role"].toString(),
                                entry["name"].toString(),
                                entry["description"].toString(),
                                std::nullopt,
                                {}};
        if (entry["text"].isString()) {
            object.text = entry["text"].toString();
        }
        for (const QJsonValue state : entry["states"].toArray()) {
            object.states.push_back(state.toString());
        }
        objects.push_back(object);
    }
    return objects;
}

QString q(std::u8string_view text) {
    return QString::fromUtf8(reinterpret_cast<const char*>(text.data()),
                             static_cast<qsizetype>(text.size()));
}

class ScreenReaderAndKeyboard : public testing::Test {
  protected:
    ScreenReaderAndKeyboard() : bus(x, directory.path()), program(x, directory) {
        for (const std::string& line : bus.program_environment()) {
            program.add_environment(line);
        }
    }

    std::vector<AccessibleObject> tree() const {
        return objects_of(bus.accessible_tree("orvanel"));
    }
    std::optional<AccessibleObject> find(const QString& role, const QString& name) const {
        for (const AccessibleObject& object : tree()) {
            if (object.role == role && object.name == name) {
                return object;
            }
        }
        return std::nullopt;
    }
    std::optional<AccessibleObject> frame() const { return find("image", q(u8"新闻画面")); }
    // Whether the object of that role and name holds the keyboard focus.
    bool focused(const QString& role, const QString& name) const {
        const std::optional<AccessibleObject> object = find(role, name);
        return object && object->states.contains("focused");
    }
    // What holds the focus, for a failure's message.
    std::string focus() const {
        std::string held;
        for (const AccessibleObject& object : tree()) {
            if (object.states.contains("focused")) {
                held += object.role.toStdString() + " " + object.name.toStdString() + "; ";
            }
        }
        return held.empty() ? "nothing" : held;
    }
    // A key to the window that has the keyboard, as a user presses it.
    void key(const std::string& keysym) { program.desktop().xdotool({"key", keysym}); }

    XSession x;
    TempProgramDir directory;
    AccessibilityBus bus;
    ProgramUnderTest program;
};

struct Expected {
    const char8_t* role;
    const char8_t* name;
};

constexpr Expected kTableControls[] = {
    {u8"text", u8"月"},
    {u8"text", u8"日"},
    {u8"text", u8"星期"},
    {u8"text", u8"主标题"},
    {u8"text", u8"滚动标题"},
    {u8"text", u8"图中图标题"},
    {u8"push button", u8"设定为当前时间"},
    {u8"push button", u8"上一张"},
    {u8"push button", u8"下一张"},
    {u8"push button", u8"保存"},
    {u8"check box", u8"图中图模式"},
    {u8"image", u8"新闻画面"},
    {u8"image", u8"广告"},
};

TEST_F(ScreenReaderAndKeyboard, ScreenReaderFindsEveryControlByNameAndRoleAndReadsTheFrame) {
    program.start_offline_and_wait_for_main_window();

    const std::vector<AccessibleObject> objects = tree();
    for (const Expected& expected : kTableControls) {
        const QString role = q(expected.role);
        const QString name = q(expected.name);
        EXPECT_TRUE(std::any_of(objects.begin(), objects.end(),
                                [&](const AccessibleObject& object) {
                                    return object.role == role && object.name == name;
                                }))
            << "no " << role.toStdString() << " called " << name.toStdString();
    }
    ASSERT_TRUE(frame().has_value());
    EXPECT_TRUE(frame()->description.startsWith(q(u8"新闻画面："))) << "no alt text";

    program.click(Control::编辑框主标题);
    program.type("Orvanel 42");
    EXPECT_TRUE(eventually([&] {
        const std::optional<AccessibleObject> described = frame();
        return described && described->description.contains(q(u8"主标题：Orvanel 42，"));
    })) << "the frame's description does not follow the headline";
}

TEST_F(ScreenReaderAndKeyboard, TheWholeTypicalUseByKeyboardAlone) {
    program.seed_library();
    program.start_offline_and_wait_for_main_window();
    // What a window manager does for a window that opens; none runs on the test's display.
    program.desktop().xdotool({"windowfocus", "--sync", program.main_window()});
    ASSERT_TRUE(eventually([&] { return focused("text", q(u8"月")); }))
        << "the month editor has no focus at start";

    // The date: Tab past the day and weekday to 设定为当前时间, then Enter.
    for (int stop = 0; stop < 3; ++stop) {
        key("Tab");
    }
    ASSERT_TRUE(eventually([&] { return focused("push button", q(u8"设定为当前时间")); }))
        << focus();
    key("Return");
    const QString month = QString::number(QDate::currentDate().month());
    EXPECT_TRUE(eventually([&] {
        const std::optional<AccessibleObject> editor = find("text", q(u8"月"));
        return editor && editor->text == month;
    })) << "Enter on the button did not fill the date";

    key("Tab");
    program.type("Orvanel 42");
    key("Tab");
    program.type("ticker by keys");
    EXPECT_TRUE(eventually([&] {
        const std::optional<AccessibleObject> described = frame();
        return described &&
               described->description.contains(q(u8"主标题：Orvanel 42，滚动：ticker by keys"));
    })) << "typed captions did not reach the frame";

    // Picture-in-picture on and off with Space (its title editor is hidden, so no stop).
    key("Tab");
    ASSERT_TRUE(eventually([&] { return focused("check box", q(u8"图中图模式")); })) << focus();
    key("space");
    EXPECT_TRUE(eventually([&] {
        const std::optional<AccessibleObject> box = find("check box", q(u8"图中图模式"));
        return box && box->states.contains("checked");
    })) << "Space did not turn picture-in-picture on";
    key("space");
    EXPECT_TRUE(eventually([&] {
        const std::optional<AccessibleObject> box = find("check box", q(u8"图中图模式"));
        return box && !box->states.contains("checked");
    })) << "Space did not turn picture-in-picture off";

    // A default picture from the library with Enter on 下一张.
    key("Tab");
    key("Tab");
    ASSERT_TRUE(eventually([&] { return focused("push button", q(u8"下一张")); })) << focus();
    const QImage before_browsing = program.frame_on_screen();
    key("Return");
    EXPECT_TRUE(eventually([&] { return program.frame_on_screen() != before_browsing; }))
        << "Enter on 下一张 showed no other picture";

    // Saved with Enter on 保存; the message is answered with Enter too.
    key("Tab");
    ASSERT_TRUE(eventually([&] { return focused("push button", q(u8"保存")); })) << focus();
    key("Return");
    const std::string box = program.desktop().find_window(utf8(u8"信息："), 30s);
    ASSERT_FALSE(box.empty()) << "no message after saving";
    const std::vector<AccessibleObject> with_message = tree();
    EXPECT_TRUE(std::any_of(
        with_message.begin(), with_message.end(),
        [](const AccessibleObject& object) { return object.name.contains(q(u8"已经以时间为名")); }))
        << "a screen reader cannot read the message";
    program.desktop().xdotool({"windowfocus", "--sync", box});
    key("Return");
    EXPECT_TRUE(eventually([&] { return !program.opened().empty(); })) << "the save not opened";
    EXPECT_EQ(names_in(directory.path() / u8"保存图片").size(), 1u);
    // A window manager gives the window back its focus when the message closes; none runs here.
    program.desktop().xdotool({"windowfocus", "--sync", program.main_window()});
    ASSERT_TRUE(eventually([&] { return focused("push button", q(u8"保存")); })) << focus();

    // The frame is the next stop: another program's picture is pasted onto it, and the frame is
    // copied for a chat.
    key("Tab");
    ASSERT_TRUE(eventually([&] { return focused("image", q(u8"新闻画面")); })) << focus();
    const ByteBlock png = encoded_with_qt("PNG", QColor(30, 140, 200), 320, 200);
    const fs::path copied = directory.path() / "copied.png";
    write_bytes(copied, view_of(png));
    ChildProcess clipboard_owner(
        {"xclip", "-quiet", "-selection", "clipboard", "-t", "image/png", "-i", copied.string()},
        x.environment());
    ASSERT_TRUE(eventually([&] {
        try {
            return run_command({"xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"},
                               x.environment())
                       .find("image/png") != std::string::npos;
        } catch (const std::runtime_error&) {
            return false;  // the other program does not own the clipboard yet
        }
    })) << "the other program never offered its PNG";
    key("ctrl+v");
    const fs::path pasted = program.directory() / u8"默认主图" / "7.jpg";
    EXPECT_TRUE(eventually([&] { return fs::exists(pasted) && read_bytes(pasted) == png; }))
        << "the pasted picture was not filed";

    key("ctrl+c");
    QImage on_clipboard;
    EXPECT_TRUE(eventually([&] {
        try {
            const std::string bytes = run_command(
                {"xclip", "-selection", "clipboard", "-t", "image/png", "-o"}, x.environment());
            on_clipboard = QImage::fromData(QByteArray::fromStdString(bytes), "PNG");
        } catch (const std::runtime_error&) {
            return false;
        }
        return on_clipboard.size() == QSize(kFrameWidth, kFrameHeight);
    })) << "Ctrl+C on the frame put no frame on the clipboard";
}

}  // namespace
