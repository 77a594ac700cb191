// Qt's event loop carries the timer: a precise single-shot QTimer, since an animation's frames
// are tens of milliseconds apart and a coarse timer would let them drift by 5 %.

#include "platform/gui_timer.h"

#include <QTimer>

struct GuiTimer::Clock {
    QTimer timer;
};

GuiTimer::GuiTimer(std::function<void()> fired) : clock_(std::make_unique<Clock>()) {
    clock_->timer.setSingleShot(true);
    clock_->timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&clock_->timer, &QTimer::timeout, &clock_->timer, std::move(fired));
}

GuiTimer::~GuiTimer() = default;

void GuiTimer::start(int milliseconds) {
    clock_->timer.start(milliseconds);
}
