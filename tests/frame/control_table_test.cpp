// The window built from the control table: every control where the table puts it, with its
// kind, start settings, font and colours, checked against the real widgets.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "frame/frame_layout.h"
#include "platform/codepage.h"
#include "platform/qt_text.h"
#include "support/window_fixture.h"
#include "ui/frame_view.h"
#include "ui/tab_control.h"

// A row prints as its control's name. gtest looks for the printer beside the row's type, which
// lives outside this file's unnamed namespace, so the printer does too.
static void PrintTo(const ControlSpec& row, std::ostream* out) {
    *out << utf8_from_text(Text(control_name(row.name)));
}

namespace {

class ControlTableRow : public ::testing::TestWithParam<ControlSpec> {
  protected:
    WindowFixture fixture;
};

std::string row_name(const ::testing::TestParamInfo<ControlSpec>& info) {
    return "row" + std::to_string(info.index);
}

bool kind_matches(ControlKind kind, QWidget* widget) {
    switch (kind) {
        case ControlKind::edit_box:
            return qobject_cast<QLineEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget);
        case ControlKind::label:
            return qobject_cast<QLabel*>(widget) != nullptr;
        case ControlKind::button:
            return qobject_cast<QPushButton*>(widget) != nullptr;
        case ControlKind::check_box:
            return qobject_cast<QCheckBox*>(widget) != nullptr;
        case ControlKind::group_box:
            return qobject_cast<QGroupBox*>(widget) != nullptr;
        default:
            return widget != nullptr;
    }
}

TEST_P(ControlTableRow, StandsWhereTheTablePutsItWithItsStartSettings) {
    const ControlSpec& row = GetParam();
    MainWindow& window = *fixture.window;
    EXPECT_EQ(window.shown(row.name), row.shown_at_start);
    EXPECT_TRUE(window.enabled(row.name));
    if (row.kind == ControlKind::picture_box) {
        EXPECT_EQ(window.has_picture(row.name), row.picture != nullptr);
    }
    if (is_frame_control(row.name)) {
        // Drawn by the compositor: its text is the label's, its place the surface's.
        if (row.kind == ControlKind::transparent_label) {
            EXPECT_FALSE(window.caption(row.name).empty());
        }
        return;
    }
    QWidget* widget = window.widget_of(row.name);
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(kind_matches(row.kind, widget));
    EXPECT_EQ(widget->geometry(),
              QRect(row.geometry.x, row.geometry.y, row.geometry.width, row.geometry.height));
    if (row.kind != ControlKind::tab_control) {
        QWidget* expected_parent = row.parent == Control::选择夹1
                                       ? window.tab_control()->page(row.page - 1)
                                       : window.widget_of(row.parent);
        EXPECT_EQ(widget->parentWidget(), expected_parent);
    }
    const bool tab_stop = widget->focusPolicy() & Qt::TabFocus;
    EXPECT_EQ(tab_stop, is_tab_stop(row.kind));
    if (row.font) {
        EXPECT_EQ(widget->font().pixelSize(), row.font->pixel_height);
        EXPECT_TRUE(widget->font().bold());
        // "微软雅黑" and "黑体" are drawn with the installed faces that stand for them.
        EXPECT_TRUE(QFont::substitutes(qstring_from_text(row.font->family))
                        .contains(widget->font().family()))
            << widget->font().family().toStdString();
    }
    if (row.kind == ControlKind::edit_box) {
        EXPECT_EQ(window.content(row.name), Text(row.text));
        const QPalette palette = widget->palette();
        EXPECT_EQ(palette.color(QPalette::Text),
                  QColor(row.text_colour->red, row.text_colour->green, row.text_colour->blue));
        EXPECT_EQ(palette.color(QPalette::Base),
                  QColor(row.background->red, row.background->green, row.background->blue));
        EXPECT_FALSE(widget->acceptDrops());
    } else if (row.kind == ControlKind::button || row.kind == ControlKind::check_box ||
               row.kind == ControlKind::label) {
        EXPECT_EQ(window.caption(row.name), Text(row.text));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryControl, ControlTableRow, ::testing::ValuesIn(control_table()),
                         row_name);

}  // namespace

TEST(MainWindowShape, FixedClientAreaCaptionAndNoMaximiseBox) {
    WindowFixture fixture;
    MainWindow& window = *fixture.window;
    EXPECT_EQ(window.size(), QSize(1094, 476));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(window.caption(Control::main_window), Text(kWindowCaption));
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_EQ(window.windowIcon().availableSizes().size(), 3);
}

TEST(MainWindowShape, FrameTopLeftCornerLiesAt15By30OfTheClientArea) {
    WindowFixture fixture;
    const QPoint frame_origin = fixture.window->frame_view()->mapTo(
        fixture.window.get(), QPoint(0, kMainPictureRowsAboveFrame));
    EXPECT_EQ(frame_origin, QPoint(15, 30));
}

TEST(MainWindowShape, HelpTextEndsWithTwoEmptyLinesBeforeTheThanks) {
    WindowFixture fixture;
    const Text help = fixture.window->content(Control::编辑框1);
    EXPECT_EQ(help, Text(control_spec(Control::编辑框1).text));
    EXPECT_NE(help.find("\r\n\r\n\r\n最后再次感谢您使用Tavrin软件"), Text::npos);
}

TEST(Pages, SwitchingPagesKeepsEachControlsOwnShownSetting) {
    WindowFixture fixture;
    MainWindow& window = *fixture.window;
    window.show();
    window.set_shown(Control::标签图中图, true);
    window.tab_control()->select_page(1);
    EXPECT_FALSE(window.widget_of(Control::标签图中图)->isVisible());
    EXPECT_TRUE(window.shown(Control::标签图中图));  // its own setting, not the page's
    EXPECT_TRUE(window.widget_of(Control::编辑框1)->isVisible());
    window.tab_control()->select_page(0);
    EXPECT_TRUE(window.widget_of(Control::标签图中图)->isVisible());
    EXPECT_FALSE(window.widget_of(Control::编辑框图中图标题)->isVisible());
}

TEST(Editors, WritingContentRaisesTheChangeEventOnceEvenForTheSameText) {
    WindowFixture fixture;
    fixture.events.changed.clear();
    fixture.controls.set_content(Control::编辑框月, "2");  // its text already
    fixture.controls.set_content(Control::编辑框滚动标题, "a\r\nb");
    EXPECT_EQ(fixture.events.changed,
              (std::vector<Control>{Control::编辑框月, Control::编辑框滚动标题}));
    EXPECT_EQ(fixture.window->content(Control::编辑框滚动标题), "a\r\nb");
}

TEST(Editors, TheWindowReportsTypingButNotAWriteByTheProgram) {
    WindowFixture fixture;
    fixture.events.changed.clear();
    fixture.window->set_content(Control::编辑框主标题, "程序写的");
    fixture.window->set_content(Control::编辑框滚动标题, "a\r\nb");
    EXPECT_TRUE(fixture.events.changed.empty());

    auto* headline = qobject_cast<QLineEdit*>(fixture.window->widget_of(Control::编辑框主标题));
    auto* ticker =
        qobject_cast<QPlainTextEdit*>(fixture.window->widget_of(Control::编辑框滚动标题));
    ASSERT_NE(headline, nullptr);
    ASSERT_NE(ticker, nullptr);
    headline->insert(QStringLiteral("x"));
    ticker->insertPlainText(QStringLiteral("y"));
    EXPECT_EQ(fixture.events.changed,
              (std::vector<Control>{Control::编辑框主标题, Control::编辑框滚动标题}));
}

TEST(Editors, TabMovesTheFocusOutOfTheMultiLineEditors) {
    WindowFixture fixture;
    auto* ticker =
        qobject_cast<QPlainTextEdit*>(fixture.window->widget_of(Control::编辑框滚动标题));
    ASSERT_NE(ticker, nullptr);
    EXPECT_TRUE(ticker->tabChangesFocus());
}
