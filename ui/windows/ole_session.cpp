#include "ui/windows/ole_session.h"

#include <ole2.h>

#include <cstdint>
#include <string>

#include "platform/log.h"

OleSession::~OleSession() {
    if (SUCCEEDED(result_)) {
        OleUninitialize();
    }
}

bool OleSession::start() {
    if (!started_) {
        started_ = true;
        result_ = OleInitialize(nullptr);
        if (FAILED(result_)) {
            log_line(LogCategory::ui, "OLE could not start (" +
                                          std::to_string(std::uint32_t(result_)) +
                                          "): the frame cannot be dragged out");
        }
    }
    return SUCCEEDED(result_);
}
