#pragma once
// The start-up update check with its network exchange on a thread of its own, so the window keeps
// painting and taking input while a server is slow, silent or hostile. "更新.ini" is read, the
// offer shown and its answer written on the thread that starts the check (the GUI thread), when
// the page has arrived through that thread's event loop.

#include <thread>

#include "platform/gui_thread_queue.h"
#include "update/check_for_update.h"

class BackgroundUpdateCheck {
  public:
    BackgroundUpdateCheck(Text program_directory, Text running_version, Desktop& desktop,
                          Clock clock, UpdateCheckOptions options = {});
    // Ends an exchange still going on at once, without waiting for a silent server; a page that
    // has arrived but not been answered yet is dropped.
    ~BackgroundUpdateCheck();
    BackgroundUpdateCheck(const BackgroundUpdateCheck&) = delete;
    BackgroundUpdateCheck& operator=(const BackgroundUpdateCheck&) = delete;

    // Returns at once; nothing happens when the user declined the offer today. Once only.
    void start();

  private:
    Text program_directory_;
    Text running_version_;
    Desktop& desktop_;
    Clock clock_;
    UpdateCheckOptions options_;
    // Made on the starting thread: the page is handed to it through that thread's message loop,
    // and is dropped when it has not been answered by the time the check is destroyed.
    GuiThreadQueue receiver_;
    // Declared last: asked to stop and joined before the receiver goes.
    std::jthread exchange_;
};
