#pragma once
// HTTP servers on 127.0.0.1 for tests of the request routine and the update check: one that
// answers through a handler and records what it received, one that takes connections and never
// answers, and a port that refuses connections. Each picks a free port of its own.

#include <httplib.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct ReceivedRequest {
    std::string method;
    std::string target;   // as on the request line: a path, or an absolute address via a proxy
    std::string version;  // as on the request line: "HTTP/1.0" or "HTTP/1.1"
    std::string body;
    httplib::Headers headers;

    // The value of the first header of that name (names match in any letter case), or "".
    std::string header(const std::string& name) const;
    std::size_t header_count(const std::string& name) const;
};

class LoopbackServer {
  public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    // Every GET and POST, whatever its target, goes to `handler` after it has been recorded.
    explicit LoopbackServer(Handler handler = {});
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by `path`.
    std::string address(const std::string& path = "/") const;
    std::vector<ReceivedRequest> requests() const;

  private:
    void answer(const httplib::Request& request, httplib::Response& response);

    Handler handler_;
    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<ReceivedRequest> requests_;
};

// Records each request exactly as it arrived on the wire (request line, header lines in their
// order, body of its Content-Length, whatever the verb) and answers with an empty 200, closing
// the connection.
class RawCaptureServer {
  public:
    RawCaptureServer();
    ~RawCaptureServer();
    RawCaptureServer(const RawCaptureServer&) = delete;
    RawCaptureServer& operator=(const RawCaptureServer&) = delete;

    int port() const { return port_; }
    std::string address(const std::string& path = "/") const;

    struct Capture {
        std::string head;  // up to and including the empty line
        std::string body;
    };
    std::vector<Capture> captures() const;

  private:
    void serve();

    int socket_ = -1;
    int port_ = -1;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<Capture> captures_;
};

// A server that misbehaves on purpose: it reads each request's head, then hands the connection
// to `behaviour`, which writes what it likes (and may go on until the client hangs up or the
// server stops) and returns how many bytes it sent; the connection is closed after it.
class HostileServer {
  public:
    using Behaviour = std::function<std::size_t(int connection, const std::atomic<bool>& stopping)>;

    explicit HostileServer(Behaviour behaviour);
    ~HostileServer();
    HostileServer(const HostileServer&) = delete;
    HostileServer& operator=(const HostileServer&) = delete;

    std::string address(const std::string& path = "/") const;
    // The bytes sent on every connection so far.
    std::size_t bytes_sent() const { return sent_; }

  private:
    void serve();

    Behaviour behaviour_;
    int socket_ = -1;
    int port_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<std::size_t> sent_{0};
    std::thread thread_;
};

// Listens without ever accepting: the kernel completes the connection, the request is sent, and
// no answer ever comes.
class SilentServer {
  public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    int port() const { return port_; }
    std::string address(const std::string& path = "/") const;

  private:
    int socket_ = -1;
    int port_ = -1;
};

// A port bound on loopback but not listening: every connection to it is refused.
class RefusingPort {
  public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    int port() const { return port_; }
    std::string address(const std::string& path = "/") const;

  private:
    int socket_ = -1;
    int port_ = -1;
};
