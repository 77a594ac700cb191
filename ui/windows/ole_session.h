#pragma once
// OLE for the GUI thread, started the first time something needs it (dragging the frame out)
// rather than at start: under it come COM, RPC and their libraries, none of which the first
// window needs. It ends with its owner, on the thread that started it.

#include <windows.h>

class OleSession {
  public:
    OleSession() = default;
    ~OleSession();
    OleSession(const OleSession&) = delete;
    OleSession& operator=(const OleSession&) = delete;

    // Starts OLE on this thread unless it is on; false (and logged) when it cannot start.
    bool start();

  private:
    bool started_ = false;
    HRESULT result_ = E_FAIL;
};
