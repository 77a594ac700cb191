// Keystroke to repainted frame: a key typed into the headline editor of the real window
// (offscreen) runs the program's own change handler, and the frame widget repaints before the
// clock stops. Goal: under 2 ms a keystroke.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "support/window_fixture.h"
#include "ui/frame_view.h"

namespace {

void type_key(QWidget* editor, char character) {
    const QString text(QLatin1Char{character});
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, text);
    QApplication::sendEvent(editor, &press);
    QApplication::sendEvent(editor, &release);
}

void KeystrokeToRepaintedFrame(benchmark::State& state) {
    WindowFixture fixture;
    MainWindow& window = *fixture.window;
    window.show();
    QWidget* headline = window.widget_of(Control::编辑框主标题);
    headline->setFocus();
    int typed = 0;
    for (auto _ : state) {
        type_key(headline, static_cast<char>('a' + typed % 26));
        window.frame_view()->repaint();
        // Composes now if the repaint did not (an unexposed offscreen window skips painting).
        benchmark::DoNotOptimize(window.surface().constBits());
        if (++typed % 40 == 0) {
            if (window.caption(Control::透明标签主标题).size() != 40) {
                state.SkipWithError("the keystrokes did not reach the headline");
                break;
            }
            state.PauseTiming();
            fixture.controls.set_content(Control::编辑框主标题, "");
            state.ResumeTiming();
        }
    }
}
BENCHMARK(KeystrokeToRepaintedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
