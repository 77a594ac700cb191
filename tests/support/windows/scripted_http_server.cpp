#include "support/windows/scripted_http_server.h"

#include <winsock2.h>

#include <stdexcept>

namespace {

struct WinsockStarted {
    WinsockStarted() {
        WSADATA data{};
        if (WSAStartup(MAKEWORD(2, 2), &data) != 0) {
            throw std::runtime_error("Winsock does not start");
        }
    }
    ~WinsockStarted() { WSACleanup(); }
};

}  // namespace

ScriptedHttpServer::ScriptedHttpServer(std::string answer) : answer_(std::move(answer)) {
    static const WinsockStarted winsock;
    const SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    if (listener == INVALID_SOCKET ||
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 4) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("cannot listen on loopback");
    }
    listener_ = listener;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

ScriptedHttpServer::~ScriptedHttpServer() {
    stopping_ = true;
    closesocket(static_cast<SOCKET>(listener_));
    thread_.join();
}

std::vector<std::string> ScriptedHttpServer::requests() const {
    const std::lock_guard lock(mutex_);
    return requests_;
}

void ScriptedHttpServer::serve() {
    while (!stopping_) {
        const SOCKET client = accept(static_cast<SOCKET>(listener_), nullptr, nullptr);
        if (client == INVALID_SOCKET) {
            return;
        }
        std::string head;
        char chunk[4096];
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
            const int got = recv(client, chunk, sizeof chunk, 0);
            if (got <= 0) {
                break;
            }
            head.append(chunk, static_cast<std::size_t>(got));
        }
        {
            const std::lock_guard lock(mutex_);
            requests_.push_back(head);
        }
        if (!answer_.empty()) {
            send(client, answer_.data(), static_cast<int>(answer_.size()), 0);
        } else {
            // Silent: hold the connection until the client gives up or the server stops.
            const DWORD wait_ms = 100;
            setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&wait_ms),
                       sizeof wait_ms);
            while (!stopping_) {
                const int got = recv(client, chunk, sizeof chunk, 0);
                if (got == 0 || (got < 0 && WSAGetLastError() != WSAETIMEDOUT)) {
                    break;
                }
            }
        }
        closesocket(client);
    }
}
