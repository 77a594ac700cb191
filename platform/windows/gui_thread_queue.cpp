// The making thread's message loop carries the work: a message-only window of that thread is
// posted one message per task, the task itself in the message. Windows drops the messages still
// queued for a window when it is destroyed, so the tasks they hold are freed here first.

#include "platform/gui_thread_queue.h"

#include <windows.h>

namespace {

constexpr UINT kRunTask = WM_APP + 1;
constexpr const wchar_t* kQueueClass = L"OrvanelGuiThreadQueue";

using Task = std::function<void()>;

LRESULT CALLBACK queue_procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == kRunTask) {
        const std::unique_ptr<Task> task(reinterpret_cast<Task*>(l));
        (*task)();
        return 0;
    }
    return DefWindowProcW(window, message, w, l);
}

bool register_queue_class() {
    static const bool registered = [] {
        WNDCLASSEXW queue{};
        queue.cbSize = sizeof queue;
        queue.lpfnWndProc = queue_procedure;
        queue.hInstance = GetModuleHandleW(nullptr);
        queue.lpszClassName = kQueueClass;
        return RegisterClassExW(&queue) != 0;
    }();
    return registered;
}

}  // namespace

struct GuiThreadQueue::Receiver {
    HWND window = nullptr;
};

GuiThreadQueue::GuiThreadQueue() : receiver_(std::make_unique<Receiver>()) {
    if (register_queue_class()) {
        receiver_->window = CreateWindowExW(0, kQueueClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                            nullptr, GetModuleHandleW(nullptr), nullptr);
    }
}

GuiThreadQueue::~GuiThreadQueue() {
    if (receiver_->window == nullptr) {
        return;
    }
    MSG waiting{};
    while (PeekMessageW(&waiting, receiver_->window, kRunTask, kRunTask, PM_REMOVE)) {
        delete reinterpret_cast<Task*>(waiting.lParam);
    }
    DestroyWindow(receiver_->window);
}

void GuiThreadQueue::post(std::function<void()> task) {
    auto held = std::make_unique<Task>(std::move(task));
    // Without the window (Windows could not make it) or a place in the queue, the task is
    // dropped, as one still waiting at the end would be.
    if (receiver_->window != nullptr &&
        PostMessageW(receiver_->window, kRunTask, 0, reinterpret_cast<LPARAM>(held.get()))) {
        static_cast<void>(held.release());  // now the message's, freed where it is taken
    }
}
