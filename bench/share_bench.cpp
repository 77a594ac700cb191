// The frame leaving the program, on the real window: Ctrl+C until the clipboard offers the
// frame, a drag's start until its data is ready to hand to the drag, and the PNG encoding of the
// 600 × 433 frame at the chosen zlib level against Qt's default level. The PNG is encoded when
// a receiver first asks, so the copy and the drag offer the frame without it. Goal: copy and
// drag start under 20 ms. Offscreen by default; QT_QPA_PLATFORM=xcb under Xvfb takes the real
// X clipboard.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QTest>
#include <stdexcept>

#include "frame/frame_compositor.h"
#include "pictures/picture_encoding.h"
#include "support/window_fixture.h"

namespace {

const QString kPng = QStringLiteral("image/png");

struct ShownWindow : WindowFixture {
    ShownWindow() {
        controls.set_content(Control::编辑框主标题, "分享的速度");
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get())) {
            throw std::runtime_error("the window never became active");
        }
        window->widget_of(Control::按钮现在)->setFocus();
    }
};

void CtrlCToFrameOnClipboard(benchmark::State& state) {
    ShownWindow fixture;
    QWidget* focus = fixture.window->widget_of(Control::按钮现在);
    for (auto _ : state) {
        QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier);
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        if (data == nullptr || !data->hasFormat(kPng)) {
            state.SkipWithError("the frame did not reach the clipboard");
            break;
        }
        state.PauseTiming();
        QGuiApplication::clipboard()->clear();
        state.ResumeTiming();
    }
}
BENCHMARK(CtrlCToFrameOnClipboard)->Unit(benchmark::kMillisecond);

// What a receiver waits for after the copy: the first request of the PNG encodes it.
void CopiedFramesFirstPngRequest(benchmark::State& state) {
    ShownWindow fixture;
    QWidget* focus = fixture.window->widget_of(Control::按钮现在);
    for (auto _ : state) {
        state.PauseTiming();
        QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier);
        state.ResumeTiming();
        benchmark::DoNotOptimize(QGuiApplication::clipboard()->mimeData()->data(kPng).size());
    }
}
BENCHMARK(CopiedFramesFirstPngRequest)->Unit(benchmark::kMillisecond);

void DragStartToDataReady(benchmark::State& state) {
    ShownWindow fixture;
    for (auto _ : state) {
        const std::unique_ptr<QMimeData> data = fixture.window->frame_drag_data();
        benchmark::DoNotOptimize(data.get());
    }
}
BENCHMARK(DragStartToDataReady)->Unit(benchmark::kMillisecond);

void PngOfTheFrameAtLevel1(benchmark::State& state) {
    ShownWindow fixture;
    const QImage frame = compose_frame(fixture.model);
    std::size_t size = 0;
    for (auto _ : state) {
        size = encode_picture(frame, PictureEncoding::png).size();
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(PngOfTheFrameAtLevel1)->Unit(benchmark::kMillisecond);

// The yardstick: Qt's PNG writer at its default (zlib's level 6).
void PngOfTheFrameAtQtsDefault(benchmark::State& state) {
    ShownWindow fixture;
    const QImage frame = compose_frame(fixture.model);
    qsizetype size = 0;
    for (auto _ : state) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        frame.save(&buffer, "PNG");
        size = bytes.size();
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(PngOfTheFrameAtQtsDefault)->Unit(benchmark::kMillisecond);

}  // namespace
