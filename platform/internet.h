#pragma once
// The internet client layer: an internet handle, a connection to a host and port, and requests
// on it, each an object that closes itself. The calls follow the usual sequence of a blocking
// client: open, connect, open request, send, read in chunks, query the raw response headers.
// The library follows redirects (http to https included) unless told not to, keeps its own
// cookie store per internet handle unless a request asks for none, speaks HTTPS to https
// addresses, never asks for compressed encodings and sends the request path as given.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>

#include "text/text.h"

enum class InternetAccess {
    direct,  // no proxy at all, whatever the environment says
    proxy,   // through the proxies of the proxy list
};

// Bounds on every request of an internet handle. A zero duration means none.
struct TransferLimits {
    std::chrono::milliseconds connect_timeout{0};
    std::chrono::milliseconds total_timeout{0};
    // Body bytes kept; a longer body is cut there and the rest is never read.
    std::optional<std::size_t> max_body_bytes;
    // A request under way ends at once, unanswered, when this is asked to stop: a program that
    // closes must not wait for a silent server's time-out.
    std::stop_token stop;
};

struct RequestFlags {
    bool reload = false;  // never answer from a cache; this client has none, so always true
    bool no_cookies = false;
    bool no_auto_redirect = false;
    bool secure = false;                    // HTTPS on the connection's host and port
    bool ignore_redirect_to_https = false;  // an http request may be redirected to https
};

namespace internet_detail {
struct Session;
}

class InternetHandle {
  public:
    // `proxy_list` holds entries "scheme=host:port" (or "host:port" for every scheme) separated
    // by spaces or ";"; it is only used with InternetAccess::proxy. Empty when the client library
    // cannot start.
    static std::unique_ptr<InternetHandle> open(const Text& agent, InternetAccess access,
                                                const Text& proxy_list = {},
                                                const TransferLimits& limits = {});
    ~InternetHandle();
    InternetHandle(const InternetHandle&) = delete;
    InternetHandle& operator=(const InternetHandle&) = delete;

    const std::shared_ptr<internet_detail::Session>& session() const { return session_; }

  private:
    explicit InternetHandle(std::shared_ptr<internet_detail::Session> session);
    std::shared_ptr<internet_detail::Session> session_;
};

class InternetConnection {
  public:
    // Nothing is sent yet; the host is reached when a request is sent. Port 0 stands for the
    // scheme's default port. Empty for an empty host or a port outside 0 to 65535.
    static std::unique_ptr<InternetConnection> open(const InternetHandle& internet,
                                                    const Text& host, int port);

    const std::shared_ptr<internet_detail::Session>& session() const { return session_; }
    const Text& host() const { return host_; }
    int port() const { return port_; }

  private:
    InternetConnection(std::shared_ptr<internet_detail::Session> session, Text host, int port);
    std::shared_ptr<internet_detail::Session> session_;
    Text host_;
    int port_;
};

class InternetRequest {
  public:
    // `version` is "HTTP/1.0" or "HTTP/1.1" (anything else counts as 1.1). Empty when the
    // client library cannot make a request handle or the verb is empty.
    static std::unique_ptr<InternetRequest> open(const InternetConnection& connection,
                                                 const Text& verb, const Text& path,
                                                 const Text& version, const RequestFlags& flags);
    ~InternetRequest();
    InternetRequest(const InternetRequest&) = delete;
    InternetRequest& operator=(const InternetRequest&) = delete;

    // Sends the request with the extra header lines (separated by CR LF) and the body, and
    // waits for the response; false when no response arrived. A GET with an empty body sends
    // no body; a POST always sends its length.
    bool send(const Text& headers, ByteView body);

    // Up to buffer.size() bytes of the response body; 0 at its end.
    std::size_t read(std::span<std::uint8_t> buffer);

    // The final response's status line and header lines, each ending in CR LF, then an empty
    // line; nullopt when there was no response or the text with its terminating zero byte does
    // not fit a buffer of `buffer_size` bytes.
    std::optional<Text> raw_headers(std::size_t buffer_size) const;

    struct State;  // the transfer's handles and what has arrived; defined with the client code

  private:
    explicit InternetRequest(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};
