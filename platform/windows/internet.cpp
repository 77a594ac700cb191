// The internet client layer over WinINet, the Windows interface it was modelled on. A request is
// sent and its whole body (up to the cap) read in send(), as on Linux, so the transfer's time
// limit and the stop token cover all of it.

#include "platform/internet.h"

#include <windows.h>

#include <wininet.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>

#include "platform/windows/wide_text.h"

namespace {

struct InternetCloser {
    void operator()(void* handle) const {
        if (handle != nullptr) {
            InternetCloseHandle(handle);
        }
    }
};
using InternetHandleOwner = std::unique_ptr<void, InternetCloser>;

DWORD milliseconds_of(std::chrono::milliseconds duration) {
    return static_cast<DWORD>(std::min<std::chrono::milliseconds::rep>(duration.count(), MAXDWORD));
}

}  // namespace

namespace internet_detail {

struct Session {
    InternetHandleOwner internet;
    TransferLimits limits;
};

}  // namespace internet_detail

using internet_detail::Session;

InternetHandle::InternetHandle(std::shared_ptr<Session> session) : session_(std::move(session)) {}
InternetHandle::~InternetHandle() = default;

std::unique_ptr<InternetHandle> InternetHandle::open(const Text& agent, InternetAccess access,
                                                     const Text& proxy_list,
                                                     const TransferLimits& limits) {
    const bool proxy = access == InternetAccess::proxy;
    const std::wstring proxies = wide_from_text(proxy_list);
    auto session = std::make_shared<Session>();
    session->internet.reset(InternetOpenW(
        wide_from_text(agent).c_str(), proxy ? INTERNET_OPEN_TYPE_PROXY : INTERNET_OPEN_TYPE_DIRECT,
        proxy ? proxies.c_str() : nullptr, nullptr, 0));
    if (!session->internet) {
        return nullptr;
    }
    session->limits = limits;
    // WinINet's own time-outs bound each step of a transfer's thread, so that a thread the
    // caller has left ends too; the caller's wait bounds the whole.
    const auto set_timeout = [&](DWORD option, std::chrono::milliseconds limit) {
        DWORD milliseconds = milliseconds_of(limit);
        return limit.count() <= 0 || InternetSetOptionW(session->internet.get(), option,
                                                        &milliseconds, sizeof milliseconds) != 0;
    };
    if (!set_timeout(INTERNET_OPTION_CONNECT_TIMEOUT, limits.connect_timeout) ||
        !set_timeout(INTERNET_OPTION_RECEIVE_TIMEOUT, limits.total_timeout) ||
        !set_timeout(INTERNET_OPTION_SEND_TIMEOUT, limits.total_timeout)) {
        return nullptr;
    }
    return std::unique_ptr<InternetHandle>(new InternetHandle(std::move(session)));
}

struct InternetRequest::State {
    std::shared_ptr<Session> session;
    Text host;
    int port = 0;
    Text verb;
    Text path;
    Text version;
    RequestFlags flags;

    ByteBlock body;
    std::size_t read_at = 0;
    std::optional<Text> headers;  // the final response's, once one has arrived
};

namespace {

using State = InternetRequest::State;

DWORD flags_of(const RequestFlags& flags) {
    DWORD bits = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_UI;
    bits |= flags.no_cookies ? INTERNET_FLAG_NO_COOKIES : 0;
    bits |= flags.no_auto_redirect ? INTERNET_FLAG_NO_AUTO_REDIRECT : 0;
    bits |= flags.secure ? INTERNET_FLAG_SECURE : 0;
    bits |= flags.ignore_redirect_to_https ? INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS : 0;
    return bits;
}

std::optional<Text> raw_headers_of(HINTERNET request) {
    DWORD size = 0;
    HttpQueryInfoW(request, HTTP_QUERY_RAW_HEADERS_CRLF, nullptr, &size, nullptr);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) {
        return std::nullopt;
    }
    std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
    if (HttpQueryInfoW(request, HTTP_QUERY_RAW_HEADERS_CRLF, text.data(), &size, nullptr) == 0) {
        return std::nullopt;
    }
    text.resize(size / sizeof(wchar_t));
    return text_from_wide(text);
}

// The body, up to the cap; false when reading failed before its end.
bool read_body(HINTERNET request, const std::optional<std::size_t>& cap, ByteBlock& body) {
    std::uint8_t chunk[16384];
    for (;;) {
        DWORD wanted = sizeof chunk;
        if (cap) {
            if (body.size() >= *cap) {
                return true;  // the rest is never read
            }
            wanted = static_cast<DWORD>(std::min<std::size_t>(wanted, *cap - body.size()));
        }
        DWORD got = 0;
        if (InternetReadFile(request, chunk, wanted, &got) == 0) {
            return false;
        }
        if (got == 0) {
            return true;
        }
        body.insert(body.end(), chunk, chunk + got);
    }
}

}  // namespace

namespace {

// One request on its own thread: everything it needs is its own, so the caller may leave it.
struct Transfer {
    std::shared_ptr<Session> session;
    std::wstring host;
    INTERNET_PORT port = 0;
    std::wstring verb;
    std::wstring path;
    std::wstring version;
    DWORD flags = 0;
    std::wstring headers;
    ByteBlock body;
    std::optional<std::size_t> cap;

    std::mutex mutex;
    std::condition_variable wake;
    bool done = false;
    bool complete = false;
    ByteBlock received;
    std::optional<Text> raw_headers;

    void run() {
        ByteBlock got;
        std::optional<Text> raw;
        const bool ok = perform(got, raw);
        const std::lock_guard lock(mutex);
        received = std::move(got);
        raw_headers = std::move(raw);
        complete = ok;
        done = true;
        wake.notify_all();
    }

    bool perform(ByteBlock& got, std::optional<Text>& raw) {
        const InternetHandleOwner connection(InternetConnectW(session->internet.get(), host.c_str(),
                                                              port, nullptr, nullptr,
                                                              INTERNET_SERVICE_HTTP, 0, 0));
        if (!connection) {
            return false;
        }
        const InternetHandleOwner request(HttpOpenRequestW(connection.get(), verb.c_str(),
                                                           path.c_str(), version.c_str(), nullptr,
                                                           nullptr, flags, 0));
        if (!request) {
            return false;
        }
        const bool sent =
            HttpSendRequestW(request.get(), headers.empty() ? nullptr : headers.c_str(),
                             static_cast<DWORD>(headers.size()),
                             body.empty() ? nullptr : body.data(),
                             static_cast<DWORD>(body.size())) != 0;
        if (!sent) {
            return false;
        }
        const bool whole = read_body(request.get(), cap, got);
        raw = raw_headers_of(request.get());
        return whole;
    }
};

}  // namespace

InternetRequest::InternetRequest(std::unique_ptr<State> state) : state_(std::move(state)) {}
InternetRequest::~InternetRequest() = default;

std::unique_ptr<InternetRequest> InternetRequest::open(const InternetConnection& connection,
                                                       const Text& verb, const Text& path,
                                                       const Text& version,
                                                       const RequestFlags& flags) {
    if (verb.empty()) {
        return nullptr;
    }
    auto state = std::make_unique<State>();
    state->session = connection.session();
    state->host = connection.host();
    state->port = connection.port();
    state->verb = verb;
    state->path = path.empty() || path.front() != '/' ? "/" + path : path;
    state->version = version == "HTTP/1.0" ? "HTTP/1.0" : "HTTP/1.1";
    state->flags = flags;
    return std::unique_ptr<InternetRequest>(new InternetRequest(std::move(state)));
}

bool InternetRequest::send(const Text& headers, ByteView body) {
    State& state = *state_;
    state.body.clear();
    state.read_at = 0;
    state.headers.reset();
    const TransferLimits& limits = state.session->limits;
    if (limits.stop.stop_requested()) {
        return false;
    }
    auto transfer = std::make_shared<Transfer>();
    transfer->session = state.session;
    transfer->host = wide_from_text(state.host);
    transfer->port = static_cast<INTERNET_PORT>(
        state.port != 0
            ? state.port
            : (state.flags.secure ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT));
    transfer->verb = wide_from_text(state.verb);
    transfer->path = wide_from_text(state.path);
    transfer->version = wide_from_text(state.version);
    transfer->flags = flags_of(state.flags);
    transfer->headers = wide_from_text(headers);
    transfer->body.assign(body.begin(), body.end());
    transfer->cap = limits.max_body_bytes;

    // WinINet's blocking calls cannot be relied on to end when their handle is closed from
    // another thread (Wine's do not), so the transfer runs on a thread of its own, bounded by
    // WinINet's own time-outs, and the caller leaves it when the time is up or it is asked to
    // stop; the thread then finishes and closes its handles by itself.
    std::thread(&Transfer::run, transfer).detach();
    std::unique_lock lock(transfer->mutex);
    const std::stop_callback on_stop(limits.stop, [&] {
        const std::lock_guard notify_lock(transfer->mutex);
        transfer->wake.notify_all();
    });
    const auto over = [&] { return transfer->done || limits.stop.stop_requested(); };
    if (limits.total_timeout.count() > 0) {
        transfer->wake.wait_for(lock, limits.total_timeout, over);
    } else {
        transfer->wake.wait(lock, over);
    }
    if (!transfer->done) {
        return false;
    }
    state.body = std::move(transfer->received);
    state.headers = std::move(transfer->raw_headers);
    return transfer->complete && state.headers.has_value();
}

std::size_t InternetRequest::read(std::span<std::uint8_t> buffer) {
    State& state = *state_;
    const std::size_t count = std::min(buffer.size(), state.body.size() - state.read_at);
    std::copy_n(state.body.begin() + static_cast<std::ptrdiff_t>(state.read_at), count,
                buffer.begin());
    state.read_at += count;
    return count;
}

std::optional<Text> InternetRequest::raw_headers(std::size_t buffer_size) const {
    if (!state_->headers || state_->headers->size() + 1 > buffer_size) {
        return std::nullopt;
    }
    return state_->headers;
}
