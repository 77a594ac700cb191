// A click on the frame gives it the keyboard focus, marked by a ring in the highlight colour on the
// page around the frame while it lasts and never on the frame's own pixels; Tab keeps the
// window's own order, the frame its last stop.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <array>
#include <vector>

#include "support/active_window.h"
#include "support/window_fixture.h"
#include "ui/frame_view.h"

namespace {

struct Strip {
    const char* side;
    QRect rect;
};

// The real window up front, the focus where the program puts it at start.
struct ShownWindow : WindowFixture {
    ShownWindow() { show_active(*window); }

    FrameView* frame_view() const { return window->frame_view(); }
    // The window as the screen shows it.
    QImage grab() const { return window->grab().toImage(); }
    // The frame's own pixels in window coordinates.
    QRect frame_rect() const {
        return QRect(frame_view()->mapTo(window.get(), QPoint(0, 0)), frame_view()->size());
    }
    // The four strips of the page that touch the frame from outside, as wide as the ring.
    std::array<Strip, 4> ring_sides() const {
        const QRect frame = frame_rect();
        const int width = kFrameFocusRingWidth;
        const int across = frame.width() + 2 * width;
        return {Strip{"above", QRect(frame.left() - width, frame.top() - width, across, width)},
                Strip{"below", QRect(frame.left() - width, frame.bottom() + 1, across, width)},
                Strip{"left", QRect(frame.left() - width, frame.top(), width, frame.height())},
                Strip{"right", QRect(frame.right() + 1, frame.top(), width, frame.height())}};
    }
    void click(QWidget* widget) const {
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
};

bool all_of_colour(const QImage& image, const QColor& colour) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != colour) {
                return false;
            }
        }
    }
    return true;
}

TEST(FrameFocus, ClickRingsTheFrameInTheHighlightColourAndLeavesItsPixelsAlone) {
    ShownWindow shown;
    const QImage before = shown.grab();

    shown.click(shown.frame_view());

    ASSERT_TRUE(shown.frame_view()->hasFocus());
    const QImage focused = shown.grab();
    const QColor highlight = shown.window->palette().color(QPalette::Active, QPalette::Highlight);
    for (const Strip& strip : shown.ring_sides()) {
        EXPECT_TRUE(focused.copy(strip.rect) != before.copy(strip.rect))
            << "no mark " << strip.side;
        EXPECT_TRUE(all_of_colour(focused.copy(strip.rect), highlight))
            << "not the highlight colour " << strip.side;
    }
    EXPECT_TRUE(focused.copy(shown.frame_rect()) == before.copy(shown.frame_rect()))
        << "the focus changed the frame's own pixels";
}

TEST(FrameFocus, RingGoesWhenAnotherControlTakesTheFocus) {
    ShownWindow shown;
    const QImage before = shown.grab();
    shown.click(shown.frame_view());
    ASSERT_TRUE(shown.frame_view()->hasFocus());

    QWidget* headline = shown.window->widget_of(Control::编辑框主标题);
    shown.click(headline);

    ASSERT_TRUE(headline->hasFocus());
    const QImage after = shown.grab();
    for (const Strip& strip : shown.ring_sides()) {
        EXPECT_TRUE(after.copy(strip.rect) == before.copy(strip.rect))
            << "the mark stayed " << strip.side;
    }
}

TEST(FrameFocus, TabFollowsTheWindowsOrderFromTheMonthEditorWithTheFrameLast) {
    ShownWindow shown;
    std::vector<QWidget*> expected;
    for (Control control : tab_order()) {
        if (QWidget* widget = shown.window->widget_of(control); widget->isVisible()) {
            expected.push_back(widget);
        }
    }
    expected.push_back(shown.frame_view());
    ASSERT_EQ(QApplication::focusWidget(), expected.front()) << "not the month editor at start";

    std::vector<QWidget*> visited{QApplication::focusWidget()};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget());
    }

    expected.push_back(expected.front());  // round again
    EXPECT_EQ(visited, expected);
}

}  // namespace
