// Qt's event loop carries the work: a queued call to an object of the making thread, which Qt
// drops once the object is gone.

#include "platform/gui_thread_queue.h"

#include <QMetaObject>
#include <QObject>

struct GuiThreadQueue::Receiver {
    QObject object;
};

GuiThreadQueue::GuiThreadQueue() : receiver_(std::make_unique<Receiver>()) {}

GuiThreadQueue::~GuiThreadQueue() = default;

void GuiThreadQueue::post(std::function<void()> task) {
    QMetaObject::invokeMethod(&receiver_->object, std::move(task), Qt::QueuedConnection);
}
