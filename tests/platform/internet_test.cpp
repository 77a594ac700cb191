#include "platform/internet.h"

#include <gtest/gtest.h>
#include <link.h>

#include <chrono>
#include <cstdlib>
#include <stop_token>
#include <string_view>
#include <thread>

#include "loopback_server.h"
#include "support/row_name.h"

namespace {

using namespace std::chrono_literals;

struct Response {
    bool sent = false;
    std::string body;
    std::optional<Text> raw_headers;
};

// What is left of the response body, read in small chunks.
std::string read_to_end(InternetRequest& request) {
    std::string body;
    std::uint8_t chunk[7];
    while (const std::size_t count = request.read(chunk)) {
        body.append(reinterpret_cast<const char*>(chunk), count);
    }
    return body;
}

// One request on `internet`, to 127.0.0.1 on `port`, read to its end in small chunks.
Response exchange(const InternetHandle& internet, int port, const Text& verb, const Text& path,
                  const Text& headers = {}, const std::string& body = {}, RequestFlags flags = {}) {
    auto connection = InternetConnection::open(internet, "127.0.0.1", port);
    if (!connection) {
        ADD_FAILURE() << "no connection";
        return {};
    }
    auto request = InternetRequest::open(*connection, verb, path, "HTTP/1.1", flags);
    if (!request) {
        ADD_FAILURE() << "no request";
        return {};
    }
    Response response;
    const ByteBlock bytes(body.begin(), body.end());
    response.sent = request->send(headers, view_of(bytes));
    response.body = read_to_end(*request);
    response.raw_headers = request->raw_headers(5000);
    return response;
}

std::unique_ptr<InternetHandle> direct(const TransferLimits& limits = {}) {
    auto internet = InternetHandle::open("Probe/1.0", InternetAccess::direct, {}, limits);
    EXPECT_NE(internet, nullptr);
    return internet;
}

bool library_is_loaded(std::string_view name) {
    auto visit = [](dl_phdr_info* info, std::size_t, void* wanted) {
        const std::string_view path = info->dlpi_name != nullptr ? info->dlpi_name : "";
        return path.find(*static_cast<std::string_view*>(wanted)) != std::string_view::npos ? 1 : 0;
    };
    return dl_iterate_phdr(visit, &name) != 0;
}

// libcurl and everything it needs would lengthen every start; only going online loads it.
TEST(InternetLibrary, IsLoadedWhenTheFirstHandleOpensNotWhenTheProgramStarts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, nothing loaded yet
    EXPECT_EXIT(
        {
            const bool loaded_at_start = library_is_loaded("libcurl");
            const auto internet = InternetHandle::open("Probe/1.0", InternetAccess::direct, {});
            std::exit(!loaded_at_start && internet != nullptr && library_is_loaded("libcurl") ? 0
                                                                                              : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(Internet, SendsTheRequestAsGivenAndReadsTheWholeBody) {
    LoopbackServer server([](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::string(3000, 'x') + std::string(1, '\0') + "end", "text/plain");
    });
    const Response response =
        exchange(*direct(), server.port(), "GET", "/a/../b c?q=1", "X-One: 1\r\nX-Two: 2");

    EXPECT_TRUE(response.sent);
    EXPECT_EQ(response.body, std::string(3000, 'x') + std::string(1, '\0') + "end");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/a/../b%20c?q=1");
    EXPECT_EQ(requests[0].header("User-Agent"), "Probe/1.0");
    EXPECT_EQ(requests[0].header("X-One"), "1");
    EXPECT_EQ(requests[0].header("X-Two"), "2");
    EXPECT_EQ(requests[0].header_count("Accept-Encoding"), 0u);
    EXPECT_EQ(requests[0].header_count("Expect"), 0u);
    EXPECT_EQ(requests[0].header_count("Cookie"), 0u);
}

struct VersionCase {
    const char* name;
    Text version;  // as the request is opened with it
    std::string on_the_wire;
};

class RequestVersion : public testing::TestWithParam<VersionCase> {};

TEST_P(RequestVersion, GoesOutOnTheRequestLine) {
    LoopbackServer server([](const httplib::Request&, httplib::Response& response) {
        response.set_content("answered", "text/plain");
    });
    auto internet = direct();
    auto connection = InternetConnection::open(*internet, "127.0.0.1", server.port());
    ASSERT_NE(connection, nullptr);
    auto request = InternetRequest::open(*connection, "GET", "/v", GetParam().version, {});
    ASSERT_NE(request, nullptr);

    ASSERT_TRUE(request->send({}, {}));
    EXPECT_EQ(read_to_end(*request), "answered");

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].version, GetParam().on_the_wire);
    EXPECT_EQ(requests[0].target, "/v");
}

INSTANTIATE_TEST_SUITE_P(Rows, RequestVersion,
                         testing::Values(VersionCase{"http_1_0", "HTTP/1.0", "HTTP/1.0"},
                                         VersionCase{"http_1_1", "HTTP/1.1", "HTTP/1.1"},
                                         VersionCase{"any_other_text_is_1_1", "HTTP/2", "HTTP/1.1"},
                                         VersionCase{"none_is_1_1", "", "HTTP/1.1"}),
                         RowName());

TEST(Internet, ALoneLineBreakCannotSmuggleAHeaderValueOrBody) {
    LoopbackServer server;
    exchange(*direct(), server.port(), "GET", "/", "X-One: 1\nX-Two: 2\r\rX-Three: 3\r\n");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].header("X-One"), "1");
    EXPECT_EQ(requests[0].header("X-Two"), "2");
    EXPECT_EQ(requests[0].header("X-Three"), "3");
}

TEST(Internet, BodiesByVerb) {
    RawCaptureServer server;
    auto internet = direct();
    exchange(*internet, server.port(), "POST", "/post", {}, "a=1&b=2");
    exchange(*internet, server.port(), "POST", "/empty-post");
    exchange(*internet, server.port(), "GET", "/get-with-body", {}, "q=1");
    exchange(*internet, server.port(), "GET", "/plain-get");
    exchange(*internet, server.port(), "POST", "/big", {}, std::string(5000, 'b'));

    const auto captures = server.captures();
    ASSERT_EQ(captures.size(), 5u);
    EXPECT_EQ(captures[0].head.rfind("POST /post HTTP/1.1\r\n", 0), 0u) << captures[0].head;
    EXPECT_EQ(captures[0].body, "a=1&b=2");
    EXPECT_EQ(captures[1].head.rfind("POST /empty-post HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(captures[1].head.find("\r\nContent-Length: 0\r\n"), std::string::npos);
    EXPECT_EQ(captures[2].head.rfind("GET /get-with-body HTTP/1.1\r\n", 0), 0u);
    EXPECT_EQ(captures[2].body, "q=1");
    EXPECT_EQ(captures[3].head.find("Content-Length"), std::string::npos);
    EXPECT_EQ(captures[4].body, std::string(5000, 'b'));
    EXPECT_EQ(captures[4].head.find("Expect"), std::string::npos);
}

TEST(Internet, RawHeadersAreTheFinalResponsesAfterARedirect) {
    LoopbackServer server([](const httplib::Request& request, httplib::Response& response) {
        if (request.path == "/from") {
            response.set_header("X-Hop", "first");
            response.set_redirect("/to");
        } else {
            response.set_header("X-Hop", "final");
            response.set_content("arrived", "text/plain");
        }
    });
    const Response followed = exchange(*direct(), server.port(), "GET", "/from");
    EXPECT_EQ(followed.body, "arrived");
    ASSERT_TRUE(followed.raw_headers);
    EXPECT_EQ(followed.raw_headers->rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << *followed.raw_headers;
    EXPECT_NE(followed.raw_headers->find("\r\nX-Hop: final\r\n"), Text::npos);
    EXPECT_EQ(followed.raw_headers->find("first"), Text::npos);
    EXPECT_EQ(followed.raw_headers->find("Location"), Text::npos);
    EXPECT_EQ(followed.raw_headers->substr(followed.raw_headers->size() - 4), "\r\n\r\n");

    RequestFlags no_redirect;
    no_redirect.no_auto_redirect = true;
    const Response stopped =
        exchange(*direct(), server.port(), "GET", "/from", {}, {}, no_redirect);
    ASSERT_TRUE(stopped.raw_headers);
    EXPECT_EQ(stopped.raw_headers->rfind("HTTP/1.1 302", 0), 0u);
    EXPECT_NE(stopped.raw_headers->find("\r\nLocation: /to\r\n"), Text::npos);
}

TEST(Internet, TheHandleKeepsCookiesAcrossRequestsUnlessARequestRefusesThem) {
    LoopbackServer server([](const httplib::Request& request, httplib::Response& response) {
        if (request.path == "/set") {
            response.set_header("Set-Cookie", "sid=abc; Path=/");
        } else if (request.path == "/set-and-go") {
            response.set_header("Set-Cookie", "hop=1; Path=/");
            response.set_redirect("/check");
        }
    });
    auto internet = direct();
    RequestFlags no_cookies;
    no_cookies.no_cookies = true;
    exchange(*internet, server.port(), "GET", "/set");
    exchange(*internet, server.port(), "GET", "/check");
    exchange(*internet, server.port(), "GET", "/check", {}, {}, no_cookies);
    exchange(*direct(), server.port(), "GET", "/check");
    exchange(*direct(), server.port(), "GET", "/set-and-go");

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 6u);
    EXPECT_EQ(requests[1].header("Cookie"), "sid=abc");
    EXPECT_EQ(requests[2].header_count("Cookie"), 0u) << "a request without cookies";
    EXPECT_EQ(requests[3].header_count("Cookie"), 0u) << "another internet handle";
    EXPECT_EQ(requests[5].header("Cookie"), "hop=1") << "set on the way through a redirect";
}

TEST(Internet, BodyCapKeepsTheFirstBytesAndEndsTheTransfer) {
    LoopbackServer server([](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::string(100000, 'z') + "tail", "text/plain");
    });
    TransferLimits limits;
    limits.max_body_bytes = 3000;
    const Response response = exchange(*direct(limits), server.port(), "GET", "/");
    EXPECT_TRUE(response.sent);
    EXPECT_EQ(response.body, std::string(3000, 'z'));
    EXPECT_TRUE(response.raw_headers);
}

TEST(Internet, RawHeadersThatDoNotFitTheBufferAreNotDelivered) {
    LoopbackServer server([](const httplib::Request&, httplib::Response& response) {
        response.set_header("X-Long", std::string(200, 'h'));
    });
    auto connection = InternetConnection::open(*direct(), "127.0.0.1", server.port());
    auto request = InternetRequest::open(*connection, "GET", "/", "HTTP/1.1", {});
    ASSERT_TRUE(request->send({}, {}));
    const auto whole = request->raw_headers(100000);
    ASSERT_TRUE(whole);
    EXPECT_EQ(request->raw_headers(whole->size() + 1), whole);
    EXPECT_EQ(request->raw_headers(whole->size()), std::nullopt) << "no room for the zero byte";
}

TEST(Internet, ARefusedConnectionGivesNoResponse) {
    RefusingPort refusing;
    const Response response = exchange(*direct(), refusing.port(), "GET", "/");
    EXPECT_FALSE(response.sent);
    EXPECT_EQ(response.body, "");
    EXPECT_EQ(response.raw_headers, std::nullopt);
}

TEST(Internet, AServerThatNeverAnswersIsLeftAfterTheTimeOut) {
    SilentServer silent;
    TransferLimits limits{200ms, 400ms, std::nullopt, {}};
    const Response response = exchange(*direct(limits), silent.port(), "GET", "/");
    EXPECT_FALSE(response.sent);
    EXPECT_EQ(response.body, "");
}

// A program that closes while its server is silent must not wait for the request's time-out.
TEST(Internet, ARequestAskedToStopWhileTheServerIsSilentEndsBeforeItsTimeOut) {
    SilentServer silent;
    std::stop_source stop;
    const TransferLimits limits{0ms, 20s, std::nullopt, stop.get_token()};
    const std::jthread asker([&] {
        std::this_thread::sleep_for(200ms);
        stop.request_stop();
    });
    const auto started = std::chrono::steady_clock::now();
    const Response response = exchange(*direct(limits), silent.port(), "GET", "/");
    EXPECT_LT(std::chrono::steady_clock::now() - started, limits.total_timeout);
    EXPECT_FALSE(response.sent);
    EXPECT_EQ(response.raw_headers, std::nullopt);
}

TEST(Internet, ARequestAskedToStopBeforeItIsSentNeverReachesTheServer) {
    LoopbackServer server;
    std::stop_source stop;
    stop.request_stop();
    const Response response =
        exchange(*direct({0ms, 0ms, std::nullopt, stop.get_token()}), server.port(), "GET", "/");
    EXPECT_FALSE(response.sent);
    EXPECT_TRUE(server.requests().empty());
}

TEST(Internet, ConnectionsRefuseHostsAndPortsThatCannotBeMeant) {
    auto internet = direct();
    for (const char* host : {"", "a/b", "a b", "user@host", "host?x=1", "host#x", "a\r\nb"}) {
        EXPECT_EQ(InternetConnection::open(*internet, host, 80), nullptr) << host;
    }
    EXPECT_EQ(InternetConnection::open(*internet, "example.com", -1), nullptr);
    EXPECT_EQ(InternetConnection::open(*internet, "example.com", 65536), nullptr);
    EXPECT_NE(InternetConnection::open(*internet, "www.example-1_a.com", 0), nullptr);
}

class ProxyEnvironment : public testing::Test {
  protected:
    void TearDown() override {
        unsetenv("http_proxy");
        unsetenv("no_proxy");
    }
};

TEST_F(ProxyEnvironment, ADirectHandleIgnoresTheEnvironmentsProxy) {
    LoopbackServer proxy;
    LoopbackServer target;
    setenv("http_proxy", proxy.address("").c_str(), 1);
    exchange(*direct(), target.port(), "GET", "/direct");
    EXPECT_EQ(target.requests().size(), 1u);
    EXPECT_TRUE(proxy.requests().empty());
}

TEST_F(ProxyEnvironment, AProxyListEntryForHttpCarriesHttpRequests) {
    LoopbackServer proxy;
    LoopbackServer target;
    const Text port = std::to_string(proxy.port());
    // The environment cannot exempt the host from a proxy given here.
    setenv("no_proxy", "127.0.0.1", 1);
    for (const Text& list : {"http=127.0.0.1:" + port, "https=127.0.0.1:1 http=127.0.0.1:" + port,
                             "127.0.0.1:" + port, "ftp=127.0.0.1:1;127.0.0.1:" + port}) {
        auto internet = InternetHandle::open("Probe/1.0", InternetAccess::proxy, list);
        exchange(*internet, target.port(), "GET", "/via?x=1");
    }
    const auto requests = proxy.requests();
    ASSERT_EQ(requests.size(), 4u);
    for (const auto& request : requests) {
        EXPECT_EQ(request.target, target.address("/via?x=1"));
    }
    EXPECT_TRUE(target.requests().empty());
}

TEST_F(ProxyEnvironment, AListWithoutAnEntryForHttpGoesDirect) {
    LoopbackServer proxy;
    LoopbackServer target;
    auto internet = InternetHandle::open("Probe/1.0", InternetAccess::proxy,
                                         "https=127.0.0.1:" + std::to_string(proxy.port()));
    exchange(*internet, target.port(), "GET", "/");
    EXPECT_EQ(target.requests().size(), 1u);
    EXPECT_TRUE(proxy.requests().empty());
}

}  // namespace
