#pragma once
// Work handed from any thread to the thread that made the queue (the GUI thread), run there by
// that thread's message loop in the order it was posted. Work still waiting when the queue is
// destroyed is dropped, never run, so a task may capture what lives exactly as long as the queue.

#include <functional>
#include <memory>

class GuiThreadQueue {
  public:
    GuiThreadQueue();
    ~GuiThreadQueue();
    GuiThreadQueue(const GuiThreadQueue&) = delete;
    GuiThreadQueue& operator=(const GuiThreadQueue&) = delete;

    // Any thread, while the queue lives.
    void post(std::function<void()> task);

  private:
    struct Receiver;
    std::unique_ptr<Receiver> receiver_;
};
