// The window by keyboard alone: Enter presses a button or the check box as Space does, and the
// frame's menu opens from the Menu key and Shift+F10 at the frame, wherever the pointer is.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "support/active_window.h"
#include "support/row_name.h"
#include "support/window_fixture.h"
#include "ui/frame_view.h"

namespace {

struct ShownWindow : WindowFixture {
    ShownWindow() { show_active(*window); }
};

struct PressCase {
    const char* name;
    Control control;
    Qt::Key key;
};

class KeyboardPress : public testing::TestWithParam<PressCase> {};

TEST_P(KeyboardPress, PressesTheFocusedControlOnce) {
    ShownWindow shown;
    auto* button = qobject_cast<QAbstractButton*>(shown.window->widget_of(GetParam().control));
    ASSERT_NE(button, nullptr);
    button->setFocus();
    QSignalSpy clicked(button, &QAbstractButton::clicked);

    QTest::keyClick(button, GetParam().key);

    EXPECT_EQ(clicked.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Window, KeyboardPress,
    testing::Values(PressCase{"SpaceOnSave", Control::按钮2, Qt::Key_Space},
                    PressCase{"EnterOnSave", Control::按钮2, Qt::Key_Return},
                    PressCase{"KeypadEnterOnNext", Control::按钮下一张, Qt::Key_Enter},
                    PressCase{"EnterOnNow", Control::按钮现在, Qt::Key_Return},
                    PressCase{"SpaceOnTheCheckBox", Control::选择框图中图, Qt::Key_Space},
                    PressCase{"EnterOnTheCheckBox", Control::选择框图中图, Qt::Key_Return}),
    RowName());

TEST(KeyboardPress, EnterOnTheCheckBoxTogglesItOnAndOff) {
    ShownWindow shown;
    auto* box = qobject_cast<QAbstractButton*>(shown.window->widget_of(Control::选择框图中图));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(box->isChecked());
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_FALSE(box->isChecked());
}

struct MenuKeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

class FrameMenuByKey : public testing::TestWithParam<MenuKeyCase> {};

TEST_P(FrameMenuByKey, OpensTheFramesActionsAtTheFrame) {
    ShownWindow shown;
    FrameView* frame = shown.window->frame_view();
    frame->setFocus();
    QStringList entries;
    QRect menu_place;
    // The menu runs its own loop: it is read and closed from inside it.
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (const QAction* action : menu->actions()) {
                entries.push_back(action->text());
            }
            menu_place = menu->geometry();
            menu->close();
        }
    });

    QTest::keyClick(frame, GetParam().key, GetParam().modifiers);

    QStringList expected;
    for (const QAction* action : frame->actions()) {
        expected.push_back(action->text());
    }
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(entries, expected);
    const QRect frame_on_screen(frame->mapToGlobal(QPoint(0, 0)), frame->size());
    EXPECT_TRUE(frame_on_screen.contains(menu_place.topLeft()))
        << "menu at " << menu_place.x() << "," << menu_place.y();
}

INSTANTIATE_TEST_SUITE_P(Window, FrameMenuByKey,
                         testing::Values(MenuKeyCase{"MenuKey", Qt::Key_Menu, Qt::NoModifier},
                                         MenuKeyCase{"ShiftF10", Qt::Key_F10, Qt::ShiftModifier}),
                         RowName());

TEST(FrameMenuByKey, F10AloneOpensNothing) {
    ShownWindow shown;
    FrameView* frame = shown.window->frame_view();
    frame->setFocus();
    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            opened = true;
            popup->close();
        }
    });
    QTest::keyClick(frame, Qt::Key_F10);
    QApplication::processEvents();
    EXPECT_FALSE(opened);
}

}  // namespace
