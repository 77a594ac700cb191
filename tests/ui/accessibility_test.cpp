// What a screen reader is told about the window: every control of the table by its name and a
// role that says what it is, and the frame as a picture whose description reads the frame and
// follows what is typed.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLineEdit>
#include <QTest>

#include "frame/accessible_names.h"
#include "frame/alt_text.h"
#include "platform/qt_text.h"
#include "support/row_name.h"
#include "support/window_fixture.h"
#include "ui/frame_view.h"

namespace {

QAccessibleInterface* accessible(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget);
}

struct ControlCase {
    const char* name;
    Control control;
    QAccessible::Role role;
};

class ScreenReader : public testing::TestWithParam<ControlCase> {};

TEST_P(ScreenReader, HearsTheControlsNameFromTheTableAndWhatItIs) {
    WindowFixture fixture;
    QWidget* widget = GetParam().control == Control::画板1
                          ? fixture.window->frame_view()
                          : fixture.window->widget_of(GetParam().control);
    ASSERT_NE(widget, nullptr);
    QAccessibleInterface* interface = accessible(widget);
    ASSERT_NE(interface, nullptr);
    EXPECT_EQ(interface->text(QAccessible::Name),
              qstring_from_text(accessible_name(GetParam().control)));
    EXPECT_FALSE(interface->text(QAccessible::Name).isEmpty());
    EXPECT_EQ(interface->role(), GetParam().role);
}

INSTANTIATE_TEST_SUITE_P(
    Window, ScreenReader,
    testing::Values(ControlCase{"Month", Control::编辑框月, QAccessible::EditableText},
                    ControlCase{"Day", Control::编辑框日, QAccessible::EditableText},
                    ControlCase{"Weekday", Control::编辑框星期, QAccessible::EditableText},
                    ControlCase{"Headline", Control::编辑框主标题, QAccessible::EditableText},
                    ControlCase{"Ticker", Control::编辑框滚动标题, QAccessible::EditableText},
                    ControlCase{"InsetTitle", Control::编辑框图中图标题, QAccessible::EditableText},
                    ControlCase{"Now", Control::按钮现在, QAccessible::Button},
                    ControlCase{"Previous", Control::按钮上一张, QAccessible::Button},
                    ControlCase{"Next", Control::按钮下一张, QAccessible::Button},
                    ControlCase{"Save", Control::按钮2, QAccessible::Button},
                    ControlCase{"PictureInPicture", Control::选择框图中图, QAccessible::CheckBox},
                    ControlCase{"Advert", Control::图片框广告, QAccessible::Graphic},
                    ControlCase{"Frame", Control::画板1, QAccessible::Graphic}),
    RowName());

TEST(ScreenReader, HearsTheDateEditorsAsPartsOfTheDate) {
    WindowFixture fixture;
    QAccessibleInterface* day = accessible(fixture.window->widget_of(Control::编辑框日));
    EXPECT_EQ(day->text(QAccessible::Description), QString::fromUtf8(u8"日期时间"));
}

TEST(ScreenReader, HearsTheFrameDescribedAsTypedIntoItsEditors) {
    WindowFixture fixture;
    fixture.window->show();
    FrameView* frame = fixture.window->frame_view();
    const QString before = accessible(frame)->text(QAccessible::Description);
    EXPECT_EQ(before, QString::fromStdString(frame_alt_text(fixture.model.captions())));

    auto* headline = qobject_cast<QLineEdit*>(fixture.window->widget_of(Control::编辑框主标题));
    headline->setFocus();
    QTest::keyClicks(headline, QStringLiteral("Cat of the year"));

    const QString after = accessible(frame)->text(QAccessible::Description);
    EXPECT_TRUE(after.startsWith(QString::fromUtf8(u8"新闻画面："))) << after.toStdString();
    EXPECT_TRUE(after.contains(QString::fromUtf8(u8"主标题：Cat of the year，")))
        << after.toStdString();
}

}  // namespace
