// The update check against servers that misbehave on purpose: each ends the check quietly
// within the request's time-out, with no offer, and a body that never ends is cut at the cap
// instead of being read whole.

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <chrono>
#include <string>
#include <thread>

#include "loopback_server.h"
#include "support/row_name.h"
#include "support/temp_program_dir.h"
#include "update/check_for_update.h"
#include "update_desktop.h"

namespace {

using namespace std::chrono_literals;

// Sends all of `bytes` unless the client has gone; the bytes sent.
std::size_t send_text(int connection, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t count =
            ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count <= 0) {
            break;
        }
        sent += std::size_t(count);
    }
    return sent;
}

// Sends `piece` again and again until the client hangs up or the server stops.
std::size_t send_for_ever(int connection, const std::atomic<bool>& stopping,
                          const std::string& piece, std::chrono::milliseconds pause = 0ms) {
    std::size_t sent = 0;
    while (!stopping) {
        const std::size_t now = send_text(connection, piece);
        sent += now;
        if (now < piece.size()) {
            break;
        }
        std::this_thread::sleep_for(pause);
    }
    return sent;
}

struct HostileCase {
    const char* name;
    HostileServer::Behaviour behaviour;
    friend void PrintTo(const HostileCase& row, std::ostream* out) { *out << row.name; }
};

const std::string kMarkedPage = "Tavrin Orvanel表情制作软件D9.9";

const HostileCase kHostile[] = {
    {"TricklesAByteAtATime",
     [](int connection, const std::atomic<bool>& stopping) {
         return send_text(connection, "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n") +
                send_for_ever(connection, stopping, "T", 100ms);
     }},
    {"EndlessHeaders",
     [](int connection, const std::atomic<bool>& stopping) {
         return send_text(connection, "HTTP/1.1 200 OK\r\n") +
                send_for_ever(connection, stopping, "X-Filler: " + std::string(1000, 'a') + "\r\n");
     }},
    {"AGigabyteBody",
     [](int connection, const std::atomic<bool>& stopping) {
         return send_text(connection, "HTTP/1.1 200 OK\r\nContent-Length: 1073741824\r\n\r\n") +
                send_for_ever(connection, stopping, std::string(64 * 1024, 'x'));
     }},
    {"RedirectsToItself",
     [](int connection, const std::atomic<bool>&) {
         return send_text(connection,
                          "HTTP/1.1 302 Found\r\nLocation: /gx/orvanel.htm\r\n"
                          "Content-Length: 0\r\nConnection: close\r\n\r\n");
     }},
    {"ClosesHalfWayThroughTheBody",
     [](int connection, const std::atomic<bool>&) {
         return send_text(connection, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" +
                                          kMarkedPage + std::string(400, ' '));
     }},
    {"GarbageInsteadOfHttp",
     [](int connection, const std::atomic<bool>&) {
         std::string garbage;
         for (int i = 0; i < 4096; ++i) {
             garbage.push_back(char((i * 7919 + 13) & 0xFF));
         }
         return send_text(connection, garbage);
     }},
};

class HostileUpdateServer : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileUpdateServer, EndsTheCheckQuietlyWithoutAnOffer) {
    TempProgramDir directory;
    HostileServer server(GetParam().behaviour);
    UpdateCheckOptions options;
    options.update_page_address = server.address("/gx/orvanel.htm");
    options.site_address = "http://127.0.0.1:9/";
    options.limits.connect_timeout = 1000ms;
    options.limits.total_timeout = 2000ms;
    // Any box fails the test.
    ScriptedDesktop desktop = update_desktop();
    check_for_update(
        directory.text(), "Orvanel表情制作软件D1.0——Tavrin软件出品", desktop,
        [] { return DateTime::from_parts(2014, 7, 4, 9, 30, 0); }, options);
    EXPECT_TRUE(desktop.boxes.empty());
    // The body is given up at the cap (or the time-out), never read whole.
    EXPECT_LT(server.bytes_sent(), std::size_t(256) * 1024 * 1024);
}

INSTANTIATE_TEST_SUITE_P(Servers, HostileUpdateServer, testing::ValuesIn(kHostile), RowName());

}  // namespace
