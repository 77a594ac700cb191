#include "platform/stoppable_transfer.h"

#include <memory>

#include "platform/curl_library.h"

namespace {

// What a failure of the multi interface itself (no memory, no wake-up socket) counts as: the
// transfer never ran.
constexpr CURLcode kInterfaceFailed = CURLE_FAILED_INIT;

struct MultiDeleter {
    void operator()(CURLM* multi) const { curl()->curl_multi_cleanup(multi); }
};
using MultiHandle = std::unique_ptr<CURLM, MultiDeleter>;

// The easy handle belongs to its multi handle only for the transfer: removed before either is
// cleaned up, as libcurl requires.
class AddedTransfer {
  public:
    AddedTransfer(CURLM* multi, CURL* easy)
        : multi_(multi),
          easy_(easy),
          added_(curl()->curl_multi_add_handle(multi, easy) == CURLM_OK) {}
    ~AddedTransfer() {
        if (added_) {
            curl()->curl_multi_remove_handle(multi_, easy_);
        }
    }
    AddedTransfer(const AddedTransfer&) = delete;
    AddedTransfer& operator=(const AddedTransfer&) = delete;

    bool added() const { return added_; }

  private:
    CURLM* multi_;
    CURL* easy_;
    bool added_;
};

// The result of the one transfer of `multi` once it is done.
CURLcode finished_result(CURLM* multi) {
    int left = 0;
    while (const CURLMsg* message = curl()->curl_multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE) {
            return message->data.result;
        }
    }
    return kInterfaceFailed;
}

}  // namespace

CURLcode perform_until_stopped(CURL* easy, const std::stop_token& stop) {
    const CurlFunctions& api = *curl();
    const MultiHandle multi(api.curl_multi_init());
    if (!multi) {
        return kInterfaceFailed;
    }
    const AddedTransfer transfer(multi.get(), easy);
    if (!transfer.added()) {
        return kInterfaceFailed;
    }
    // Declared after the handles, so it is gone (and no wake-up is under way) before they are.
    const std::stop_callback wake(stop,
                                  [&api, handle = multi.get()] { api.curl_multi_wakeup(handle); });
    // The longest sleep between two looks at the transfer; libcurl's own timers (the time-outs)
    // end a sleep earlier.
    constexpr int kLongestWaitMs = 1000;
    int running = 1;
    while (running > 0) {
        if (stop.stop_requested()) {
            return CURLE_ABORTED_BY_CALLBACK;
        }
        if (api.curl_multi_perform(multi.get(), &running) != CURLM_OK ||
            (running > 0 &&
             api.curl_multi_poll(multi.get(), nullptr, 0, kLongestWaitMs, nullptr) != CURLM_OK)) {
            return kInterfaceFailed;
        }
    }
    return finished_result(multi.get());
}
