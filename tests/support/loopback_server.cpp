#include "loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <stdexcept>

namespace {

std::string loopback_address(int port, const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

// A TCP socket bound to a free loopback port; listening when `backlog` is given.
int bound_loopback_socket(int& port, std::optional<int> backlog) {
    // SOCK_CLOEXEC keeps the descriptor out of any program started through exec.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        throw std::runtime_error("cannot make a socket");
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port stays 0 from zero-initialising, so the kernel chooses a free one; getsockname then
    // reads which one it chose.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Without a backlog the socket is bound but not listening, so connections to it are refused. A
    // failure at any step closes the descriptor before throwing.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        (backlog && ::listen(fd, *backlog) != 0) ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot bind a loopback socket");
    }
    port = ntohs(address.sin_port);
    return fd;
}

}  // namespace

std::string ReceivedRequest::header(const std::string& name) const {
    const auto found = headers.find(name);
    return found == headers.end() ? std::string() : found->second;
}

std::size_t ReceivedRequest::header_count(const std::string& name) const {
    return headers.count(name);
}

// Only GET and POST, with any target, are routed to answer; other methods are neither recorded nor
// passed to the handler.
LoopbackServer::LoopbackServer(Handler handler) : handler_(std::move(handler)) {
    auto answer = [this](const httplib::Request& request, httplib::Response& response) {
        this->answer(request, response);
    };
    server_.Get(".*", answer);
    server_.Post(".*", answer);
    // bind_to_any_port returns the chosen port, or a value of 0 or less on failure.
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        throw std::runtime_error("cannot bind the test server to loopback");
    }
    // The wait below polls every millisecond for up to 5 seconds until the server reports it is
    // running; the constructor returns even if it never does.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_.is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// stop makes listen_after_bind return, which lets the thread be joined.
LoopbackServer::~LoopbackServer() {
    server_.stop();
    thread_.join();
}

std::string LoopbackServer::address(const std::string& path) const {
    return loopback_address(port_, path);
}

std::vector<ReceivedRequest> LoopbackServer::requests() const {
    // Returns a copy, so the caller can read it while server threads keep appending.
    std::lock_guard lock(mutex_);
    return requests_;
}

// Runs on httplib's threads. The lock covers only the record, so the handler itself runs unlocked.
void LoopbackServer::answer(const httplib::Request& request, httplib::Response& response) {
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(
            {request.method, request.target, request.version, request.body, request.headers});
    }
    if (handler_) {
        handler_(request, response);
    }
}

RawCaptureServer::RawCaptureServer() {
    // A backlog of 16 queues connections while serve handles one at a time.
    socket_ = bound_loopback_socket(port_, 16);
    thread_ = std::thread([this] { serve(); });
}

RawCaptureServer::~RawCaptureServer() {
    // serve checks the flag when idle between its 20 ms polls and between connections; a
    // connection still being read can hold it up to that read's 5-second deadline. The socket is
    // closed only after the join, because serve uses it until then.
    stopping_ = true;
    thread_.join();
    ::close(socket_);
}

std::string RawCaptureServer::address(const std::string& path) const {
    return loopback_address(port_, path);
}

std::vector<RawCaptureServer::Capture> RawCaptureServer::captures() const {
    std::lock_guard lock(mutex_);
    return captures_;
}

namespace {

// Waits at most a short while for the socket to become readable, so the server notices when it
// is told to stop and a client that never sends cannot hold it.
bool readable(int fd, int timeout_ms) {
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, timeout_ms) == 1;
}

}  // namespace

void RawCaptureServer::serve() {
    while (!stopping_) {
        if (!readable(socket_, 20)) {
            continue;
        }
        const int connection = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            continue;
        }
        std::string received;
        std::size_t head_end = std::string::npos;
        std::size_t wanted = 0;
        char buffer[4096];
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Reads until the blank line ending the head has arrived and then Content-Length more
        // bytes, or until the peer closes or 5 seconds pass. Example: a 100-byte head with
        // Content-Length: 10 stops once 110 bytes are in. Without that header the wanted body
        // length stays 0.
        while (std::chrono::steady_clock::now() < deadline &&
               (head_end == std::string::npos || received.size() < head_end + wanted)) {
            if (!readable(connection, 50)) {
                continue;
            }
            const ssize_t count = ::recv(connection, buffer, sizeof buffer, 0);
            if (count <= 0) {
                break;
            }
            received.append(buffer, static_cast<std::size_t>(count));
            if (head_end == std::string::npos) {
                const std::size_t blank = received.find("\r\n\r\n");
                if (blank != std::string::npos) {
                    head_end = blank + 4;
                    const std::size_t length = received.find("\r\nContent-Length: ");
                    // The match must lie inside the head, so text in the body is never taken for
                    // the header. It matches only this exact spelling after a line break.
                    if (length != std::string::npos && length < head_end) {
                        // 18 is the length of "\r\nContent-Length: "; stoul reads the digits and
                        // stops at the line break after them.
                        wanted = std::stoul(received.substr(length + 18));
                    }
                }
            }
        }
        // A connection that closes or times out before its blank line leaves no capture but still
        // gets the answer.
        if (head_end != std::string::npos) {
            std::lock_guard lock(mutex_);
            captures_.push_back({received.substr(0, head_end), received.substr(head_end)});
        }
        // sizeof minus one leaves out the terminating zero. MSG_NOSIGNAL stops a client that has
        // already hung up from raising SIGPIPE, and the result is ignored.
        static const char kAnswer[] =
            "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        [[maybe_unused]] const ssize_t sent =
            ::send(connection, kAnswer, sizeof kAnswer - 1, MSG_NOSIGNAL);
        ::close(connection);
    }
}

// Listening with a backlog lets the kernel complete connections that nothing ever accepts.
SilentServer::SilentServer() {
    socket_ = bound_loopback_socket(port_, 16);
}
SilentServer::~SilentServer() {
    ::close(socket_);
}
std::string SilentServer::address(const std::string& path) const {
    return loopback_address(port_, path);
}

// Bound so that no other socket can take the port, but never listening, so connections are
// refused.
RefusingPort::RefusingPort() {
    socket_ = bound_loopback_socket(port_, std::nullopt);
}
RefusingPort::~RefusingPort() {
    ::close(socket_);
}
std::string RefusingPort::address(const std::string& path) const {
    return loopback_address(port_, path);
}

HostileServer::HostileServer(Behaviour behaviour) : behaviour_(std::move(behaviour)) {
    socket_ = bound_loopback_socket(port_, 16);
    thread_ = std::thread([this] { serve(); });
}

HostileServer::~HostileServer() {
    // As in RawCaptureServer. stopping_ is also passed to the behaviour, so a behaviour that keeps
    // writing can end when the server stops.
    stopping_ = true;
    thread_.join();
    ::close(socket_);
}

std::string HostileServer::address(const std::string& path) const {
    return loopback_address(port_, path);
}

void HostileServer::serve() {
    while (!stopping_) {
        if (!readable(socket_, 20)) {
            continue;
        }
        const int connection = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            continue;
        }
        std::string head;
        char buffer[4096];
        // Reads only up to the end of the head, for at most 2 seconds, or less if the server is
        // stopping or the peer closes; any body is left unread. The behaviour runs in every case,
        // even when no complete head arrived.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!stopping_ && head.find("\r\n\r\n") == std::string::npos &&
               std::chrono::steady_clock::now() < deadline) {
            if (!readable(connection, 20)) {
                continue;
            }
            const ssize_t count = ::recv(connection, buffer, sizeof buffer, 0);
            if (count <= 0) {
                break;
            }
            head.append(buffer, static_cast<std::size_t>(count));
        }
        // sent_ is atomic because bytes_sent reads it from the test's thread while this thread
        // adds to it.
        sent_ += behaviour_(connection, stopping_);
        ::close(connection);
    }
}
