// A connection names its host and port only: the client library of each system reaches them
// when a request is sent. The host is checked here, the same on both systems.

#include <algorithm>

#include "platform/internet.h"

namespace {

// Hosts are names or addresses; anything that would change the meaning of the address built
// from them (a "/", "?", "@", a space) is refused instead of being sent somewhere unexpected.
bool is_acceptable_host(const Text& host) {
    return !host.empty() && std::all_of(host.begin(), host.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
    });
}

}  // namespace

InternetConnection::InternetConnection(std::shared_ptr<internet_detail::Session> session, Text host,
                                       int port)
    : session_(std::move(session)), host_(std::move(host)), port_(port) {}

std::unique_ptr<InternetConnection> InternetConnection::open(const InternetHandle& internet,
                                                             const Text& host, int port) {
    if (!is_acceptable_host(host) || port < 0 || port > 65535) {
        return nullptr;
    }
    return std::unique_ptr<InternetConnection>(
        new InternetConnection(internet.session(), host, port));
}
