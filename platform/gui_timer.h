#pragma once
// A one-shot timer of the thread that made it (the GUI thread): started, it calls its function
// once on that thread's message loop after the time given. Destroying it stops it; the function
// is never called after.

#include <functional>
#include <memory>

class GuiTimer {
  public:
    explicit GuiTimer(std::function<void()> fired);
    ~GuiTimer();
    GuiTimer(const GuiTimer&) = delete;
    GuiTimer& operator=(const GuiTimer&) = delete;

    // Starts the timer again from now, whether or not it was running.
    void start(int milliseconds);

  private:
    struct Clock;
    std::unique_ptr<Clock> clock_;
};
