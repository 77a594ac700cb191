// The internet client over WinINet against a real server on loopback (in the test program, see
// ScriptedHttpServer): a request and its answer, the body cap, a closed port, and a silent
// server that neither a time limit nor a stop request lets hold the caller.

#include "platform/internet.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "support/windows/scripted_http_server.h"

using namespace std::chrono_literals;

namespace {

struct Answer {
    bool sent = false;
    std::optional<Text> headers;
    std::string body;
};

Answer get(int port, const TransferLimits& limits, const Text& path = "/update.txt") {
    Answer answer;
    const auto internet = InternetHandle::open("Orvanel test", InternetAccess::direct, {}, limits);
    if (!internet) {
        return answer;
    }
    const auto connection = InternetConnection::open(*internet, "127.0.0.1", port);
    const auto request = InternetRequest::open(*connection, "GET", path, "HTTP/1.1", {});
    answer.sent = request->send("X-Test: 1\r\n", {});
    answer.headers = request->raw_headers(4096);
    std::array<std::uint8_t, 7> chunk{};
    for (std::size_t got; (got = request->read(chunk)) > 0;) {
        answer.body.append(reinterpret_cast<const char*>(chunk.data()), got);
    }
    return answer;
}

TEST(WinInet, ARequestGetsItsAnswer) {
    const ScriptedHttpServer server(
        "HTTP/1.1 200 OK\r\nContent-Length: 11\r\nSet-Cookie: a=1\r\n\r\nversion 2.0");
    const Answer answer = get(server.port(), {});
    ASSERT_TRUE(answer.sent);
    EXPECT_EQ(answer.body, "version 2.0");
    ASSERT_TRUE(answer.headers);
    EXPECT_TRUE(answer.headers->starts_with("HTTP/1.1 200 OK\r\n")) << *answer.headers;
    EXPECT_NE(answer.headers->find("Set-Cookie: a=1\r\n"), Text::npos);
    EXPECT_TRUE(answer.headers->ends_with("\r\n\r\n"));
    const std::vector<std::string> requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string& request = requests.front();
    EXPECT_TRUE(request.starts_with("GET /update.txt HTTP/1.1\r\n")) << request;
    EXPECT_NE(request.find("User-Agent: Orvanel test\r\n"), std::string::npos);
    EXPECT_NE(request.find("X-Test: 1\r\n"), std::string::npos);
}

TEST(WinInet, TheBodyIsCutAtItsCap) {
    const ScriptedHttpServer server(
        "HTTP/1.1 200 OK\r\nContent-Length: 26\r\n\r\n"
        "abcdefghijklmnopqrstuvwxyz");
    TransferLimits limits;
    limits.max_body_bytes = 10;
    const Answer answer = get(server.port(), limits);
    EXPECT_TRUE(answer.sent);
    EXPECT_EQ(answer.body, "abcdefghij");
}

TEST(WinInet, AClosedPortGivesNoAnswer) {
    int port = 0;
    {
        const ScriptedHttpServer gone("HTTP/1.1 200 OK\r\n\r\n");
        port = gone.port();
    }
    const Answer answer = get(port, {});
    EXPECT_FALSE(answer.sent);
    EXPECT_FALSE(answer.headers);
}

TEST(WinInet, ASilentServerIsLeftWhenTheTimeIsUp) {
    const ScriptedHttpServer silent("");
    TransferLimits limits;
    limits.total_timeout = 500ms;
    const Answer answer = get(silent.port(), limits);
    EXPECT_FALSE(answer.sent);
    EXPECT_FALSE(answer.headers);
    EXPECT_EQ(silent.requests().size(), 1u);
}

TEST(WinInet, ASilentServerIsLeftWhenAskedToStop) {
    const ScriptedHttpServer silent("");
    std::stop_source stop;
    TransferLimits limits;
    limits.stop = stop.get_token();
    std::jthread asker([&] {
        while (silent.requests().empty()) {
            std::this_thread::sleep_for(10ms);
        }
        stop.request_stop();
    });
    const Answer answer = get(silent.port(), limits);
    EXPECT_FALSE(answer.sent);
}

}  // namespace
