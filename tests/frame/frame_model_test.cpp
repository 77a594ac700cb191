// The frame model composed with no window at all: what it starts with, what each change repaints,
// what hidden parts leave behind, and when it tells its listener.

#include "frame/frame_model.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>

#include "frame/frame_compositor.h"
#include "frame/frame_layout.h"
#include "frame/qt_values.h"

namespace {

// The frame's own controls with their built-in pictures, as a renderer without a window has it.
struct HeadlessFrame : ::testing::Test {
    FrameModel model;
    HeadlessFrame() {
        BuiltInPictureDecoding pictures;
        show_built_in_pictures(model, pictures);
    }
};

// A control's rectangle in frame coordinates (the composed frame starts three surface rows down).
QRect frame_rect_of(Control control) {
    return qrect(surface_rect_of(control)).translated(0, -kMainPictureRowsAboveFrame);
}

// The smallest rectangle holding every pixel that differs; empty when none does.
QRect differing_area(const QImage& a, const QImage& b) {
    QRect area;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                area |= QRect(x, y, 1, 1);
            }
        }
    }
    return area;
}

TEST_F(HeadlessFrame, StartsAsTheControlTableStartsTheWindow) {
    for (const ControlSpec& row : control_table()) {
        if (!is_frame_control(row.name)) {
            continue;
        }
        EXPECT_EQ(model.caption(row.name), Text(row.text)) << control_name(row.name);
        EXPECT_EQ(model.shown(row.name), row.shown_at_start) << control_name(row.name);
        EXPECT_EQ(model.picture(row.name) != nullptr, row.picture != nullptr)
            << control_name(row.name);
    }
    const QImage frame = compose_frame(model);
    EXPECT_EQ(frame.size(), QSize(kFrameWidth, kFrameHeight));
    EXPECT_EQ(frame.format(), QImage::Format_RGB32);
}

TEST_F(HeadlessFrame, ACaptionRepaintsOnlyInsideItsLabel) {
    struct Row {
        const char* name;
        Control label;
        const char* text;
    };
    const Row rows[] = {
        {"month_day", Control::透明标签月日, "12月31日"},
        {"weekday", Control::透明标签星期, "星期一"},
        {"headline", Control::透明标签主标题, "头条"},
        {"ticker", Control::透明标签滚动标题, "滚动新闻"},
    };
    for (const Row& row : rows) {
        const QImage before = compose_frame(model);
        model.set_caption(row.label, row.text);
        const QRect changed = differing_area(before, compose_frame(model));
        EXPECT_FALSE(changed.isEmpty()) << row.name;
        EXPECT_TRUE(frame_rect_of(row.label).contains(changed)) << row.name;
    }
}

TEST_F(HeadlessFrame, HiddenPartsLeaveNoTrace) {
    // A hidden band caption draws exactly what an empty one draws.
    for (const Control label : {Control::透明标签月日, Control::透明标签星期,
                                Control::透明标签主标题, Control::透明标签滚动标题}) {
        const Text text = model.caption(label);
        model.set_caption(label, "");
        const QImage empty = compose_frame(model);
        model.set_caption(label, text);
        model.set_shown(label, false);
        EXPECT_EQ(compose_frame(model), empty) << control_name(label);
        model.set_shown(label, true);
    }
    // The inset and its title appear inside the main picture only when shown.
    const QImage without_inset = compose_frame(model);
    model.set_shown(Control::图片框图中图, true);
    model.set_shown(Control::透明标签图中图, true);
    const QRect changed = differing_area(without_inset, compose_frame(model));
    EXPECT_FALSE(changed.isEmpty());
    EXPECT_TRUE(frame_rect_of(Control::图片框主图).contains(changed));
}

TEST_F(HeadlessFrame, EmptyBoxesAndTheCanvasEdgeShowTheBackground) {
    // The band is one pixel narrower than the canvas on each side, below the main picture.
    const QPoint canvas_edge(0, 400);
    const QColor background = QGuiApplication::palette().color(QPalette::Button);
    EXPECT_EQ(compose_frame(model).pixelColor(canvas_edge), background);

    model.set_background(QColor(12, 34, 56));
    model.set_picture(Control::图片框主图, nullptr);
    const QImage frame = compose_frame(model);
    EXPECT_EQ(frame.pixelColor(canvas_edge), QColor(12, 34, 56));
    EXPECT_EQ(frame.pixelColor(300, 150), QColor(12, 34, 56));
}

TEST_F(HeadlessFrame, AStillCopyShowsTheSameAndKeepsItWhileTheOriginalChanges) {
    model.set_caption(Control::透明标签主标题, "原来的标题");
    model.set_shown(Control::透明标签月日, false);
    model.set_background(QColor(12, 34, 56));
    const std::unique_ptr<FrameModel> copy = model.still_copy();
    const QImage before = compose_frame(model);
    EXPECT_EQ(compose_frame(*copy), before);
    EXPECT_EQ(copy->band_rect(), model.band_rect());

    model.set_caption(Control::透明标签主标题, "后来的标题");
    model.set_picture(Control::图片框主图, nullptr);
    EXPECT_EQ(compose_frame(*copy), before);
}

TEST_F(HeadlessFrame, TellsItsListenerOfEveryChangeAndOfNothingElse) {
    int changes = 0;
    model.on_changed([&] { ++changes; });
    model.set_caption(Control::透明标签主标题, "a");
    model.set_shown(Control::透明标签主标题, false);
    model.set_picture(Control::图片框图中图, nullptr);
    EXPECT_EQ(changes, 3);
    model.set_background(model.background());
    EXPECT_EQ(changes, 3);
    model.set_background(QColor(1, 2, 3));
    EXPECT_EQ(changes, 4);
    model.on_changed(nullptr);
    model.set_caption(Control::透明标签主标题, "b");
    EXPECT_EQ(changes, 4);
}

}  // namespace

// The ticker of a news clip runs as on television: it enters on the right, moves left a pixel a
// step, and has left when it has run its course; nothing else of the frame moves.
struct RunningTicker : HeadlessFrame {
    RunningTicker() { model.set_caption(Control::透明标签滚动标题, "滚动新闻：今晚有雪"); }
    QRect label() const {
        return frame_rect_of(Control::透明标签滚动标题)
            .intersected(frame_rect_of(control_spec(Control::透明标签滚动标题).parent));
    }
};

TEST_F(RunningTicker, IsOutOfSightBeforeItEntersAndAfterItHasLeft) {
    const int run = ticker_run(model);
    const QImage entering = compose_frame(model, 0);
    const QImage halfway = compose_frame(model, run / 2);
    const QImage gone = compose_frame(model, run);
    model.set_caption(Control::透明标签滚动标题, "");
    const QImage empty = compose_frame(model);
    EXPECT_EQ(entering, empty);
    EXPECT_NE(halfway, empty);
    EXPECT_EQ(gone, empty);
    EXPECT_EQ(ticker_run(model), 0) << "an empty ticker has no run";
}

TEST_F(RunningTicker, ChangesOnlyItsOwnLabel) {
    const int run = ticker_run(model);
    const QImage first = compose_frame(model, run / 3);
    const QImage later = compose_frame(model, 2 * run / 3);
    const QRect changed = differing_area(first, later);
    EXPECT_FALSE(changed.isEmpty());
    EXPECT_TRUE(label().contains(changed)) << "changed " << changed.x() << "," << changed.y();
}

TEST_F(RunningTicker, MovesByTheSameStepEveryTime) {
    // Without the band's picture under it the label is one flat colour, so a step is a shift.
    model.set_picture(Control::画板1, nullptr);
    const QRect area = label();
    constexpr int kStep = 4;
    for (const int scrolled : {40, 41, 200}) {
        const QImage now = compose_frame(model, scrolled);
        const QImage next = compose_frame(model, scrolled + kStep);
        int differing = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right() - kStep; ++x) {
                differing += next.pixel(x, y) != now.pixel(x + kStep, y);
            }
        }
        EXPECT_EQ(differing, 0) << "at " << scrolled;
    }
}
